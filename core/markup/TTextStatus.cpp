/*
 * Turns the layout state into a fixed 96-byte record and back, independent of the host's byte
 * order and struct padding. WriteToStream sends what ToBytes builds; ReadFromStream hands the
 * bytes it gets to FromBytes, which checks the length. Writer and reader take their positions from
 * the same Offset table, so a field added or moved must be changed there and in both field lists.
 * Moving an offset changes the format of records already stored.
 */
#include "core/markup/TTextStatus.h"

#include "core/files/TypedStream.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// The byte offset of every field in the streamed record.
namespace Offset {
constexpr int PosLastSchr = 0;
constexpr int PosBerSchr = 4;
constexpr int ActPos = 8;
constexpr int Kapitel1 = 12;
constexpr int Kapitel2 = 16;
constexpr int YZeile = 20;
constexpr int MaxUmbruch = 24;
constexpr int MaxUmbruchWidth = 28;
constexpr int MrgI = 32;  // Y, ShiftLine, 3 bytes padding
constexpr int MrgO = 40;
constexpr int DropCap = 48;  // x, y
constexpr int nDropCapLines = 56;
constexpr int nPZeile = 60;
constexpr int nSZeile = 64;
constexpr int nKZeile = 68;
constexpr int Flg = 72;
constexpr int Absatz = 76;
// The two booleans take one byte each, which puts the 16-bit Flags at 78 and the chapter at 80
// without padding.
constexpr int Abschnitt = 77;
constexpr int Flags = 78;
constexpr int Chapter = 80;  // LineNumber, ChapterAndLine, PageInitial, NrTyp
constexpr int End = 96;
}  // namespace Offset

// Four bytes Y, one byte ShiftLine and three of padding.
constexpr int MarginStatusSize = 8;
constexpr int ChapterSize = 16;

// These checks stop the build when a group changes size but the offsets after it stay put: with a
// margin of 12 bytes, MrgO would have to be 44.
static_assert(Offset::MrgO == Offset::MrgI + MarginStatusSize);
static_assert(Offset::DropCap == Offset::MrgO + MarginStatusSize);
static_assert(Offset::nDropCapLines == Offset::DropCap + 8);
static_assert(Offset::Flg == Offset::nKZeile + 4);
static_assert(Offset::Absatz == Offset::Flg + 4);
static_assert(Offset::Flags == Offset::Abschnitt + 1);
static_assert(Offset::Chapter == Offset::Flags + 2);
static_assert(Offset::End == Offset::Chapter + ChapterSize);
static_assert(Offset::End == TTextStatus::StreamSize);

// Writes into an array the caller has already sized and keeps alive; offsets are not checked here,
// and the array never grows.
class TRecordWriter {
public:
    explicit TRecordWriter(QByteArray& bytes) : FBytes(bytes) {}
    void Integer(int offset, int32_t value) { qToLittleEndian(value, At(offset)); }
    void Cardinal(int offset, uint32_t value) { qToLittleEndian(value, At(offset)); }
    void Word(int offset, uint16_t value) { qToLittleEndian(value, At(offset)); }
    void Boolean(int offset, bool value) { FBytes[offset] = value ? 1 : 0; }
    // Sets five of the eight bytes; the other three keep the zeros that ToBytes filled in.
    void Margin(int offset, const TMarginStatus& margin)
    {
        Integer(offset, margin.Y);
        Boolean(offset + 4, margin.ShiftLine);
    }

private:
    char* At(int offset) { return FBytes.data() + offset; }
    QByteArray& FBytes;
};

// Holds only a reference, so the array must outlive the reader, and its length must be checked
// before the first read.
class TRecordReader {
public:
    explicit TRecordReader(const QByteArray& bytes) : FBytes(bytes) {}
    int32_t Integer(int offset) const { return qFromLittleEndian<int32_t>(At(offset)); }
    uint32_t Cardinal(int offset) const { return qFromLittleEndian<uint32_t>(At(offset)); }
    uint16_t Word(int offset) const { return qFromLittleEndian<uint16_t>(At(offset)); }
    // Any non-zero byte counts as true, though the writer stores only 0 or 1.
    bool Boolean(int offset) const { return FBytes[offset] != 0; }
    TMarginStatus Margin(int offset) const { return {Integer(offset), Boolean(offset + 4)}; }

private:
    const char* At(int offset) const { return FBytes.constData() + offset; }
    const QByteArray& FBytes;
};

}  // namespace

QByteArray TTextStatus::ToBytes() const
{
    // Filling with zeros first gives the padding at 37..39 and 45..47 a fixed value, so equal
    // states produce equal bytes.
    QByteArray bytes(StreamSize, '\0');
    TRecordWriter w(bytes);
    w.Integer(Offset::PosLastSchr, PosLastSchr);
    w.Integer(Offset::PosBerSchr, PosBerSchr);
    w.Integer(Offset::ActPos, ActPos);
    w.Integer(Offset::Kapitel1, Kapitel1);
    w.Integer(Offset::Kapitel2, Kapitel2);
    w.Integer(Offset::YZeile, YZeile);
    w.Integer(Offset::MaxUmbruch, MaxUmbruch);
    w.Integer(Offset::MaxUmbruchWidth, MaxUmbruchWidth);
    w.Margin(Offset::MrgI, MrgI);
    w.Margin(Offset::MrgO, MrgO);
    w.Integer(Offset::DropCap, DropCap.x());
    w.Integer(Offset::DropCap + 4, DropCap.y());
    w.Integer(Offset::nDropCapLines, nDropCapLines);
    w.Integer(Offset::nPZeile, nPZeile);
    w.Integer(Offset::nSZeile, nSZeile);
    w.Integer(Offset::nKZeile, nKZeile);
    // Stored unsigned, since an eighth markup level can occupy the top bits of the word.
    w.Cardinal(Offset::Flg, Flg.FF);
    w.Boolean(Offset::Absatz, Absatz);
    w.Boolean(Offset::Abschnitt, Abschnitt);
    w.Word(Offset::Flags, Flags);
    w.Integer(Offset::Chapter, Chapter.LineNumber);
    w.Integer(Offset::Chapter + 4, Chapter.ChapterAndLine);
    w.Integer(Offset::Chapter + 8, Chapter.PageInitial);
    w.Integer(Offset::Chapter + 12, Chapter.NrTyp);
    return bytes;
}

void TTextStatus::FromBytes(const QByteArray& bytes)
{
    // Checked before the first assignment, so a short record leaves the object as it was. Bytes
    // beyond the 96 are ignored.
    if (bytes.size() < StreamSize)
        throw EStreamReadError();
    const TRecordReader r(bytes);
    PosLastSchr = r.Integer(Offset::PosLastSchr);
    PosBerSchr = r.Integer(Offset::PosBerSchr);
    ActPos = r.Integer(Offset::ActPos);
    Kapitel1 = r.Integer(Offset::Kapitel1);
    Kapitel2 = r.Integer(Offset::Kapitel2);
    YZeile = r.Integer(Offset::YZeile);
    MaxUmbruch = r.Integer(Offset::MaxUmbruch);
    MaxUmbruchWidth = r.Integer(Offset::MaxUmbruchWidth);
    MrgI = r.Margin(Offset::MrgI);
    MrgO = r.Margin(Offset::MrgO);
    DropCap = QPoint(r.Integer(Offset::DropCap), r.Integer(Offset::DropCap + 4));
    nDropCapLines = r.Integer(Offset::nDropCapLines);
    nPZeile = r.Integer(Offset::nPZeile);
    nSZeile = r.Integer(Offset::nSZeile);
    nKZeile = r.Integer(Offset::nKZeile);
    // Set directly and not through AddEnd, which would stop at seven levels; the stack returns
    // exactly as it was saved.
    Flg.FF = r.Cardinal(Offset::Flg);
    Absatz = r.Boolean(Offset::Absatz);
    Abschnitt = r.Boolean(Offset::Abschnitt);
    Flags = r.Word(Offset::Flags);
    Chapter.LineNumber = r.Integer(Offset::Chapter);
    Chapter.ChapterAndLine = r.Integer(Offset::Chapter + 4);
    Chapter.PageInitial = r.Integer(Offset::Chapter + 8);
    Chapter.NrTyp = r.Integer(Offset::Chapter + 12);
}

void TTextStatus::WriteToStream(QIODevice& s) const
{
    // QIODevice::write returns -1 on an error and may accept fewer bytes, so one comparison covers
    // both. Bytes accepted before a failure stay in the stream.
    if (s.write(ToBytes()) != StreamSize)
        throw EStreamWriteError();
}

void TTextStatus::ReadFromStream(QIODevice& s)
{
    // At the end of the stream read returns a shorter array, which FromBytes rejects by throwing.
    // The bytes taken by then are not put back.
    FromBytes(s.read(StreamSize));
}
