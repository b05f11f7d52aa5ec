/*
 * Writes each primitive to a file as a kind byte followed by its fields, and plays such a file
 * back into another target. The file opens with the magic number, the version and the resolution,
 * and Close ends it with an End byte. Nothing in the file names the fields, so each Write helper
 * and its Read helper must agree on their order and widths. PlayRecordedPage reads one item whole,
 * checks the stream and only then draws it, going on until it meets End.
 */
#include "platform/draw/TFileRecordingTarget.h"

#include "platform/Errors.h"

#include <QPainter>
#include <QPicture>
#include <memory>
#include <variant>

namespace {

constexpr quint32 Magic = 0x51525850;  // "QRXP"
constexpr quint32 Version = 1;
// A damaged file must not make the player allocate without bound.
constexpr quint32 MaxItems = 1u << 20;

// These values are the kind bytes in the file, Text being 1 and End 6, so renumbering them would
// make existing recordings unreadable. No kind is 0, which is what a failed read yields.
enum class TKind : quint8 { Text = 1, Fill, Lines, Clip, Picture, End };

QDataStream& operator<<(QDataStream& s, const TFontKey& k)
{
    return s << k.FaceName << qint32(k.Height) << qint32(k.Weight) << k.Italic << k.Underline << k.StrikeOut
             << quint8(k.Charset);
}

QDataStream& operator>>(QDataStream& s, TFontKey& k)
{
    qint32 height = 0, weight = 0;
    quint8 charset = 0;
    s >> k.FaceName >> height >> weight >> k.Italic >> k.Underline >> k.StrikeOut >> charset;
    k.Height = height;
    k.Weight = weight;
    k.Charset = charset;
    return s;
}

template <class T>
void WriteVector(QDataStream& s, const std::vector<T>& v)
{
    s << quint32(v.size());
    for (const T& x : v)
        s << x;
}

template <class T>
void ReadVector(QDataStream& s, std::vector<T>& v)
{
    quint32 n = 0;
    s >> n;
    // The count is checked before the resize: 1,048,576 elements still pass, one more throws. A
    // failed read leaves n at 0 and so gives an empty list.
    if (n > MaxItems)
        throw EQrxError("recorded page: damaged list");
    v.resize(n);
    for (T& x : v)
        s >> x;
}

void WriteText(QDataStream& s, const TTextRun& r)
{
    s << r.Font << r.FontFile << qint32(r.FaceIndex) << r.FontStyle << quint32(r.Color) << r.Opaque
      << quint32(r.BackColor) << r.Text;
    WriteVector(s, r.Glyphs);
    s << r.Origin;
    // Advances go through a qint32 copy, so that their width in the file is fixed; ReadText
    // converts them back the same way.
    std::vector<qint32> advances(r.Advances.begin(), r.Advances.end());
    WriteVector(s, advances);
    s << r.PixelSize;
    WriteVector(s, r.Positions);
    s << r.DeviceCell;
    WriteVector(s, r.DeviceDecorations);
}

TTextRun ReadText(QDataStream& s)
{
    TTextRun r;
    qint32 face = 0;
    quint32 color = 0, back = 0;
    s >> r.Font >> r.FontFile >> face >> r.FontStyle >> color >> r.Opaque >> back >> r.Text;
    r.FaceIndex = face;
    r.Color = color;
    r.BackColor = back;
    ReadVector(s, r.Glyphs);
    s >> r.Origin;
    std::vector<qint32> advances;
    ReadVector(s, advances);
    r.Advances.assign(advances.begin(), advances.end());
    s >> r.PixelSize;
    ReadVector(s, r.Positions);
    s >> r.DeviceCell;
    ReadVector(s, r.DeviceDecorations);
    return r;
}

void WriteLines(QDataStream& s, const TLines& l)
{
    WriteVector(s, l.Logical);
    WriteVector(s, l.Device);
    s << quint8(l.Pen.Kind) << qint32(l.Pen.Width) << quint32(l.Pen.Color) << qint32(l.DeviceWidth);
}

TLines ReadLines(QDataStream& s)
{
    TLines l;
    ReadVector(s, l.Logical);
    ReadVector(s, l.Device);
    quint8 kind = 0;
    qint32 width = 0, deviceWidth = 0;
    quint32 color = 0;
    s >> kind >> width >> color >> deviceWidth;
    // Checked before the cast, so that no value outside TPenKind gets into a pen; this relies on
    // Null staying the last enumerator.
    if (kind > quint8(TPenKind::Null))
        throw EQrxError("recorded page: damaged pen");
    l.Pen = TPen{TPenKind(kind), width, color};
    l.DeviceWidth = deviceWidth;
    return l;
}

void WriteClip(QDataStream& s, const TClipChange& c)
{
    // The device rectangle is written even when there is none, as an empty QRect, so that ReadClip
    // can read the same fields every time and let the flag decide.
    s << quint8(c.Operation) << c.Logical << c.Device.has_value() << c.Device.value_or(QRect());
}

TClipChange ReadClip(QDataStream& s)
{
    TClipChange c;
    quint8 op = 0;
    bool hasDevice = false;
    QRect device;
    s >> op >> c.Logical >> hasDevice >> device;
    if (op > quint8(TClipOperation::Restore))
        throw EQrxError("recorded page: damaged clip");
    c.Operation = TClipOperation(op);
    if (hasDevice)
        c.Device = device;
    return c;
}

// A vector picture is kept as the painting it makes in its device
// rectangle, so that it stays a vector picture on the printer.
void WritePicture(QDataStream& s, const TPictureRun& p)
{
    // The last flag tells ReadPicture whether a QPicture or a QImage follows.
    s << p.Logical << p.Device << p.Kind << bool(p.Paint);
    if (p.Paint) {
        QPicture picture;
        QPainter painter(&picture);
        p.Paint(painter, QRectF(p.Device));
        // The painter must end before the picture is streamed, since only then is the recording
        // complete.
        painter.end();
        s << picture;
    } else {
        s << p.Image;
    }
}

TPictureRun ReadPicture(QDataStream& s)
{
    TPictureRun p;
    bool painted = false;
    s >> p.Logical >> p.Device >> p.Kind >> painted;
    if (painted) {
        auto picture = std::make_shared<QPicture>();
        s >> *picture;
        // The routine shares ownership of the picture, so it stays valid in every copy of the run.
        // Its rectangle goes unused because the painting was already made at the device position.
        p.Paint = [picture](QPainter& painter, const QRectF&) { painter.drawPicture(QPointF(0, 0), *picture); };
    } else {
        s >> p.Image;
    }
    return p;
}

TDrawItem ReadItem(QDataStream& s, TKind kind)
{
    switch (kind) {
    case TKind::Text: return ReadText(s);
    case TKind::Fill: {
        TFill fill;
        quint32 color = 0;
        s >> fill.Logical >> fill.Device >> color;
        fill.Color = color;
        return fill;
    }
    case TKind::Lines: return ReadLines(s);
    case TKind::Clip: return ReadClip(s);
    case TKind::Picture: return ReadPicture(s);
    default: break;
    }
    // At the end of the file the kind byte reads as 0 and lands here with a failed stream; the
    // empty fill is then dropped by PlayRecordedPage. An unknown kind on a good stream is damage
    // and throws.
    if (s.status() != QDataStream::Ok)
        return TFill{};  // the caller sees the stream's state
    throw EQrxError("recorded page: damaged item");
}

}  // namespace

TFileRecordingTarget::TFileRecordingTarget(const QString& path, int32_t dpiX, int32_t dpiY)
    : FFile(path), FDpiX(dpiX), FDpiY(dpiY)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EQrxError("cannot write the recorded page " + path.toStdString());
    FOut.setDevice(&FFile);
    // PlayRecordedPage sets the same stream version; the two must change together, as Qt's own
    // types are encoded according to it.
    FOut.setVersion(QDataStream::Qt_6_4);
    FOut << Magic << Version << qint32(dpiX) << qint32(dpiY);
}

// Destruction writes no End byte, so a page that was never closed is reported as truncated when
// played.
TFileRecordingTarget::~TFileRecordingTarget() = default;

void TFileRecordingTarget::DrawText(const TTextRun& run)
{
    if (FFile.isOpen()) {
        FOut << quint8(TKind::Text);
        WriteText(FOut, run);
    }
}

void TFileRecordingTarget::Fill(const TFill& fill)
{
    if (FFile.isOpen())
        FOut << quint8(TKind::Fill) << fill.Logical << fill.Device << quint32(fill.Color);
}

void TFileRecordingTarget::DrawLines(const TLines& lines)
{
    if (FFile.isOpen()) {
        FOut << quint8(TKind::Lines);
        WriteLines(FOut, lines);
    }
}

void TFileRecordingTarget::Clip(const TClipChange& clip)
{
    if (FFile.isOpen()) {
        FOut << quint8(TKind::Clip);
        WriteClip(FOut, clip);
    }
}

void TFileRecordingTarget::DrawPicture(const TPictureRun& picture)
{
    if (FFile.isOpen()) {
        FOut << quint8(TKind::Picture);
        WritePicture(FOut, picture);
    }
}

void TFileRecordingTarget::Close()
{
    // A second Close does nothing.
    if (!FFile.isOpen())
        return;
    FOut << quint8(TKind::End);
    // The stream's status keeps an earlier failed write, and the flush brings out errors in data
    // still buffered.
    const bool written = FOut.status() == QDataStream::Ok && FFile.flush();
    FFile.close();
    if (!written || FFile.error() != QFileDevice::NoError)
        throw EQrxError("cannot write the recorded page " + FFile.fileName().toStdString());
}

void PlayRecordedPage(const QString& path, TDrawTarget& target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EQrxError("cannot read the recorded page " + path.toStdString());
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    qint32 dpiX = 0, dpiY = 0;
    in >> magic >> version >> dpiX >> dpiY;
    // A file too short for the header leaves zeros here and is refused as well.
    if (magic != Magic || version != Version)
        throw EQrxError("not a recorded page: " + path.toStdString());
    // The bound leaves room for 1,048,576 items and the End byte after them.
    for (quint32 n = 0; n <= MaxItems; ++n) {
        quint8 kind = 0;
        in >> kind;
        if (TKind(kind) == TKind::End && in.status() == QDataStream::Ok)
            return;
        const TDrawItem item = ReadItem(in, TKind(kind));
        // Nothing of a half-read item reaches the target.
        if (in.status() != QDataStream::Ok)
            break;
        // Items are drawn as they are read, so when a later one turns out damaged, those before it
        // have already reached the target.
        DrawItem(target, item);
    }
    throw EQrxError("recorded page: truncated " + path.toStdString());
}
