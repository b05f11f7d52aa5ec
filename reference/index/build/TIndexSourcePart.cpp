/*
 * Reads an apparatus or notes part entry by entry and hands out its notes as plain-text pieces
 * with their positions. Open comes first: it makes the altered copy if the record asks for one,
 * returns paragraphs that stand before the first "{W" tag and leaves FRec.ActPos at that tag. Next
 * then moves ActPos on from tag to tag and stops at an entry beyond UpTo, to offer it again on a
 * later call. Positions refer to Text(), so the copy has to be made before anything is read.
 */
#include "reference/index/build/TIndexSourcePart.h"

#include "core/markup/MarkupConversion.h"
#include "core/text/PlainText.h"
#include "core/text/TTextFile.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"
#include "platform/Errors.h"
#include "reference/index/TIndexTeil.h"
#include "resources/StringTable.h"

#include <QFileInfo>

namespace {

constexpr int32_t SourcePartPreparing = 523;
// The framing after a part's last character.
constexpr int32_t SourcePartEndFraming = 5;
// Lists longer than this are no replacement lists.
constexpr qint64 SourcePartMaxListBytes = 16 * 1024 * 1024;

// A is the first position and B the one after the last, as with the ends used further down;
// GetAnsiString is given the last position itself, hence B - 1.
QByteArray SourcePartPlain(TDCFile& Text, int32_t A, int32_t B)
{
    return B > A ? MarkupToPlain(Text.GetAnsiString(A, B - 1), mpKeepCodes) : QByteArray();
}

// The replacement list as RegExReplace takes it: its lines, read in the
// list's own encoding; nothing when it cannot be read.
QString SourcePartPatterns(const QString& File)
{
    if (QFileInfo(File).size() > SourcePartMaxListBytes)
        return QString();
    try {
        const std::unique_ptr<TTextFile> file = TTextFile::Create(File);
        file->SetConvertAnsi(true);
        QStringList lines;
        while (!file->Eof())
            lines.append(file->ReadLine());
        return lines.join(u'\n');
    } catch (const ESilentAbort&) {
        return QString();
    } catch (const EFileError&) {
        return QString();
    }
}

// The copy a source part is read from: it gives the main-text words of its
// entries as the part does, but belongs to no document's parts, so that
// changing it tells nobody and leaves the layout alone.
class TIndexSourcePartCopy final : public TDCFile {
public:
    explicit TIndexSourcePartCopy(TDateiBasic* ADatei) : TDCFile(TVirtualStore{}) { InitVirtual(ADatei, nullptr); }

    void GetSynchronize(int32_t N, int32_t, int32_t& W1, int32_t& W2) override
    {
        // The words come from the "{W" tag found by searching backwards from N; both are -1 when
        // there is none or it cannot be read.
        const int32_t tag = SearchBack(std::max(N, 0) + 1, "{W");
        TAppEintrag e;
        if (tag < 0 || !ReadEintrag(tag, e, nullptr)) {
            W1 = W2 = -1;
            return;
        }
        W1 = e.W1;
        W2 = e.W2;
    }
};

}  // namespace

TIndexSourcePart::TIndexSourcePart(TDCFile& Part, TIndexTeil& Rec) : FPart(Part), FRec(Rec) {}

TIndexSourcePart::~TIndexSourcePart()
{
    // FCopy is destroyed right after this body, so the record would otherwise keep a dangling
    // pointer. An AN that points elsewhere is left alone.
    if (FCopy && FRec.AN == FCopy.get())
        FRec.AN = nullptr;
}

TDCFile& TIndexSourcePart::Text() const
{
    return FCopy ? *FCopy : FPart;
}

int32_t TIndexSourcePart::TextEnd() const
{
    return Text().PosLast() - SourcePartEndFraming;
}

bool TIndexSourcePart::CitesStartLines() const
{
    // FPart is asked and not Text(): the copy is no TAppNotFile, so the cast would fail on it.
    const auto* part = dynamic_cast<const TAppNotFile*>(&FPart);
    return part != nullptr && part->GetRefStartLineWord2() != 0;
}

std::vector<TIndexSourcePart::TPiece> TIndexSourcePart::Open(const QString& RegExFile)
{
    FOpened = true;
    if (FRec.RegEx == 1 && !RegExFile.isEmpty() && QFileInfo::exists(RegExFile))
        MakeCopy(RegExFile);
    return LeadingParagraphs();
}

void TIndexSourcePart::MakeCopy(const QString& RegExFile)
{
    DateiShell().SetStatusLine(LoadStr(SourcePartPreparing));
    const QString patterns = SourcePartPatterns(RegExFile);
    auto copy = std::make_unique<TIndexSourcePartCopy>(FPart.Datei());
    copy->AssignFrom(FPart);
    // On failure FCopy stays empty, and Text() goes on giving the part itself.
    if (copy->AppendFrom(FPart, 0, -1) < 0)
        return;
    if (!patterns.isEmpty())
        copy->RegExReplace(1, -1, patterns);
    FCopy = std::move(copy);
    FRec.AN = FCopy.get();
}

std::vector<TIndexSourcePart::TPiece> TIndexSourcePart::LeadingParagraphs()
{
    TDCFile& text = Text();
    const int32_t end = TextEnd();
    int32_t first = end > 1 ? text.SearchUntil(1, end - 1, "{W") : -1;
    if (first < 0)
        first = std::max(end, 1);
    std::vector<TPiece> pieces;
    for (int32_t a = 1; a < first;) {
        const int32_t cr = text.SearchUntil(a, first - 1, "\r");
        const int32_t b = cr < 0 ? first : cr;
        const QByteArray plain = SourcePartPlain(text, a, b);
        if (plain.contains(';'))
            pieces.push_back({plain, a, b - 1});
        // A CR at 20 followed by an LF makes the next paragraph start at 22, a CR alone at 21.
        a = cr < 0 ? first : cr + (text.GetChar(cr + 1) == '\n' ? 2 : 1);
    }
    FRec.ActPos = first;
    return pieces;
}

bool TIndexSourcePart::Next(int32_t UpTo, const QString& Separator, TNote& N)
{
    TDCFile& text = Text();
    const int32_t end = TextEnd();
    while (!FDone) {
        const int32_t from = std::max(FRec.ActPos, 1);
        const int32_t q = from < end ? text.SearchUntil(from, end - 1, "{W") : -1;
        const int32_t close = q >= 0 ? text.SearchUntil(q, end - 1, "\\W}") : -1;
        // This covers a missing tag as well, since close is -1 whenever q is.
        if (close < 0) {
            FDone = true;
            break;
        }
        TAppEintrag e;
        if (!text.ReadEintrag(q, e, nullptr)) {
            FRec.ActPos = close + 3;
            continue;
        }
        if (e.W1 > UpTo) {
            // The tag stays the reading position and FDone stays false, so a later call with a
            // larger UpTo reads the same entry again.
            FRec.ActPos = q;
            return false;
        }
        // A note runs to its paragraph's end, or to the next tag where a
        // paragraph holds more than one.
        const int32_t a = close + 3;
        int32_t b = end;
        for (const char* stop : {"\r", "{W"})
            if (const int32_t at = a < end ? text.SearchUntil(a, end - 1, stop) : -1; at >= 0)
                b = std::min(b, at);
        N.W1 = e.W1;
        N.W2 = std::max(e.W2, e.W1);
        N.Tag = q;
        N.Pieces.clear();
        if (SourcePartPlain(text, a, b).trimmed().isEmpty()) {
            // A blank note falls back on the text inside its tag. The search ends before close
            // because the closing mark itself starts with a backslash: with a backslash at 13 and
            // close at 17 the piece is 14 to 16. Without a backslash Pieces stays empty.
            const int32_t ref = text.SearchUntil(q + 2, close - 1, "\\");
            if (ref >= 0)
                N.Pieces.push_back({SourcePartPlain(text, ref + 1, close), ref + 1, close - 1});
        } else {
            CutNote(a, b, Separator, N.Pieces);
        }
        FRec.ActPos = b;
        return true;
    }
    return false;
}

void TIndexSourcePart::CutNote(int32_t A, int32_t B, const QString& Separator, std::vector<TPiece>& Pieces) const
{
    TDCFile& text = Text();
    const QByteArray separator = Separator.isEmpty() ? QByteArray() : StrToMarkup(Separator, false);
    int32_t a = A;
    while (a < B) {
        const int32_t at = separator.isEmpty() ? -1 : text.SearchUntil(a, B - 1, separator.constData());
        // A separator that would run past B does not cut. With A = 20, B = 31 and a one-byte
        // separator at 25 the pieces are 20 to 24 and 26 to 30; a separator at the very end of the
        // note adds no empty piece.
        const int32_t b = at < 0 || at + separator.size() > B ? B : at;
        Pieces.push_back({SourcePartPlain(text, a, b), a, b - 1});
        if (b == B)
            break;
        a = b + int32_t(separator.size());
    }
}
