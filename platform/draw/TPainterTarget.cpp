#include "platform/draw/TPainterTarget.h"

#include "platform/Errors.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

Qt::PenStyle PenStyleOf(TPenKind kind)
{
    switch (kind) {
    case TPenKind::Solid: return Qt::SolidLine;
    case TPenKind::Dash: return Qt::DashLine;
    case TPenKind::Dot: return Qt::DotLine;
    case TPenKind::DashDot: return Qt::DashDotLine;
    case TPenKind::DashDotDot: return Qt::DashDotDotLine;
    case TPenKind::Null: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// Glyph indexes are those of the face in the file, so the glyphs must come
// from that very face. A raw font read straight from the file has them, but
// PDF output can only embed fonts it knows by file, which those read through
// the font database are: that one is taken when its header table shows it is
// the same face.
QRawFont LoadFace(const QString& file, int32_t faceIndex, const QString& styleName, double pixelSize)
{
    const QRawFont fromFile(file, pixelSize, QFont::PreferNoHinting);
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    for (const QString& family : families) {
        QFont font(family);
        font.setStyleName(styleName);
        font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont known = QRawFont::fromFont(font);
        if (!known.isValid())
            continue;
        known.setPixelSize(pixelSize);
        if (faceIndex != 0 || known.fontTable("head") == fromFile.fontTable("head"))
            return known;
    }
    return fromFile;
}

}  // namespace

TPainterTarget::TPainterTarget(QPaintDevice& device)
    : FDevice(device)
{
    if (!FPainter.begin(&device))
        throw EQrxError("cannot paint on the device");
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    FNotesGlyphUse = FPainter.paintEngine() != nullptr && FPainter.paintEngine()->type() == QPaintEngine::Pdf;
}

TPainterTarget::~TPainterTarget()
{
    FPainter.end();
}

bool TPainterTarget::KeepsDrawingOrder() const
{
    const QPaintEngine* engine = FPainter.paintEngine();
    return engine == nullptr || engine->type() != QPaintEngine::Raster;
}

int32_t TPainterTarget::DpiX() const
{
    return FDevice.logicalDpiX();
}

int32_t TPainterTarget::DpiY() const
{
    return FDevice.logicalDpiY();
}

// Faces at pixel sizes (in 1/64 pixel) already loaded, kept for every later
// target: loading one asks the font database, which takes far longer than
// painting a window's text. Raw fonts may not be shared between threads,
// so each thread that paints keeps its own.
const QRawFont& TPainterTarget::RawFont(const TTextRun& run)
{
    constexpr size_t MostFaces = 256;  // past this the faces are loaded afresh
    using TKey = std::tuple<QString, int32_t, int64_t>;
    thread_local std::map<TKey, QRawFont> faces;
    thread_local TKey lastKey;
    thread_local const QRawFont* last = nullptr;  // runs mostly repeat the font before
    const auto key = std::make_tuple(run.FontFile, run.FaceIndex, int64_t(std::llround(run.PixelSize * 64)));
    if (last != nullptr && key == lastKey)
        return *last;
    auto found = faces.find(key);
    if (found == faces.end()) {
        if (faces.size() >= MostFaces) {
            last = nullptr;
            faces.clear();
        }
        found = faces.emplace(key, LoadFace(run.FontFile, run.FaceIndex, run.FontStyle, run.PixelSize)).first;
    }
    lastKey = key;
    last = &found->second;
    return *last;
}

// Setting a pen costs more than drawing a short run: it is set again only
// when the colour changes or a line was drawn with another pen.
void TPainterTarget::SetTextPen(TColorRef colour)
{
    if (FTextPen == colour)
        return;
    FPainter.setPen(ToQColor(colour));
    FTextPen = colour;
}

void TPainterTarget::DrawText(const TTextRun& run)
{
    if (run.Opaque)
        FPainter.fillRect(run.DeviceCell, ToQColor(run.BackColor));
    if (run.PixelSize > 0 && !run.Glyphs.empty()) {
        const QRawFont& font = RawFont(run);
        if (font.isValid()) {
            // The run's own arrays, not copies: a window's paint draws
            // thousands of one-glyph runs.
            static_assert(sizeof(quint32) == sizeof(uint32_t));
            const size_t size = std::min(run.Glyphs.size(), run.Positions.size());
            FGlyphs.setRawFont(font);
            FGlyphs.setRawData(reinterpret_cast<const quint32*>(run.Glyphs.data()), run.Positions.data(), int(size));
            SetTextPen(run.Color);
            FPainter.drawGlyphRun(QPointF(0, 0), FGlyphs);
            if (FNotesGlyphUse)
                NoteGlyphUse(run, size);
            if (FOpenSpan)
                FOpenSpan->Glyphs.insert(FOpenSpan->Glyphs.end(), run.Glyphs.begin(),
                                         run.Glyphs.begin() + std::ptrdiff_t(size));
            FGlyphsDrawn += size;
        }
    }
    for (const QRectF& bar : run.DeviceDecorations)
        FPainter.fillRect(bar, ToQColor(run.Color));
}

void TPainterTarget::NoteGlyphUse(const TTextRun& run, size_t count)
{
    auto face = std::find_if(FGlyphUse.begin(), FGlyphUse.end(), [&](const TFaceGlyphUse& use) {
        return use.FaceIndex == run.FaceIndex && use.File == run.FontFile;
    });
    if (face == FGlyphUse.end())
        face = FGlyphUse.insert(FGlyphUse.end(), TFaceGlyphUse{run.FontFile, run.FaceIndex, {}, {}});
    for (size_t i = 0; i < count; ++i)
        if (run.Glyphs[i] != 0 && face->Seen.insert(run.Glyphs[i]).second)
            face->Glyphs.push_back(run.Glyphs[i]);
}

void TPainterTarget::BeginActualText(const QString& text)
{
    EndActualText();
    if (FNotesGlyphUse)
        FOpenSpan = TActualTextSpan{FGlyphsDrawn, {}, text};
}

void TPainterTarget::EndActualText()
{
    if (FOpenSpan && !FOpenSpan->Glyphs.empty())
        FActualTexts.push_back(std::move(*FOpenSpan));
    FOpenSpan.reset();
}

void TPainterTarget::DrawPicture(const TPictureRun& picture)
{
    if (picture.Paint) {
        FTextPen.reset();  // a painting may leave any pen behind
        picture.Paint(FPainter, QRectF(picture.Device));
        return;
    }
    if (!picture.Image.isNull())
        FPainter.drawImage(QRectF(picture.Device), picture.Image);
}

void TPainterTarget::Fill(const TFill& fill)
{
    FPainter.fillRect(fill.Device, ToQColor(fill.Color));
}

void TPainterTarget::DrawLines(const TLines& lines)
{
    if (lines.Pen.Kind == TPenKind::Null || lines.Device.size() < 2)
        return;
    QPen pen(ToQColor(lines.Pen.Color), lines.DeviceWidth, PenStyleOf(lines.Pen.Kind), Qt::FlatCap);
    FPainter.setPen(pen);
    FTextPen.reset();
    FPainter.drawPolyline(lines.Device.data(), int(lines.Device.size()));
}

void TPainterTarget::Clip(const TClipChange& clip)
{
    if (clip.Device)
        FPainter.setClipRect(*clip.Device);
    else
        FPainter.setClipping(false);
}
