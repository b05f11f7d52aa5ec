/*
 * Turns picture bytes into a TPicture and works out natural sizes, MIME types and the SVG text for
 * HTML export. DecodePicture sorts the bytes into metafile, SVG or bitmap in that order; SVG is
 * kept as source and only bitmaps are decoded to pixels. The size functions are separate, so a
 * caller decodes first and then asks for the size that fits the kind. Nothing here keeps state
 * between calls, and failure shows as an empty result.
 */
#include "editor/objects/PictureData.h"

#include "core/numbers/CssValues.h"
#include "core/numbers/Units.h"
#include "editor/objects/Metafiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace {

constexpr int32_t DefaultSvgWidthTmm = 1000;
constexpr int32_t FinePerTmmUnit = 1000;
// A decoded bitmap may take at most this many pixels: beyond, the file is
// damage or a bomb, and the object shows its frame.
constexpr int64_t MaxPixels = int64_t(100) << 20;

bool IsSvgExtension(const QString& ext)
{
    return ext.compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0
           || ext.compare(QStringLiteral("svgz"), Qt::CaseInsensitive) == 0;
}

bool LooksLikeSvg(const QByteArray& bytes)
{
    return bytes.left(1024).contains("<svg");
}

QImage DecodeBitmap(const QByteArray& bytes, const QString& ext)
{
    // The extension is only a hint: the reader decides by content, so a PNG named as a JPEG still
    // decodes.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, ext.toLatin1().toLower());
    reader.setDecideFormatFromContent(true);
    // The size is asked for before the pixels are read, so an oversized picture is refused without
    // allocating them. The limit is 104857600 pixels: 10240 × 10240 just passes, and one more
    // column does not.
    const QSize size = reader.size();
    if (size.isValid() && int64_t(size.width()) * size.height() > MaxPixels)
        return {};
    return reader.read();
}

struct TSvgAttributes {
    QString Width, Height;
};

// Stops at the first start element, which is the root. Missing attributes and unreadable XML both
// come back as empty strings, for which SvgNaturalSize has defaults.
TSvgAttributes ReadSvgAttributes(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            return {a.value(QStringLiteral("width")).toString(), a.value(QStringLiteral("height")).toString()};
        }
    }
    return {};
}

}  // namespace

TPicture DecodePicture(const QByteArray& bytes, const QString& extension)
{
    TPicture P;
    if (bytes.isEmpty() || IsMetafile(bytes))
        return P;
    // Bytes that count as SVG but do not load end here with an empty picture; they are not tried
    // as a bitmap.
    if (IsSvgExtension(extension) || LooksLikeSvg(bytes)) {
        if (QSvgRenderer(bytes).isValid()) {
            P.Kind = TPicture::TKind::Svg;
            P.Svg = bytes;
        }
        return P;
    }
    P.Image = DecodeBitmap(bytes, extension);
    return P;
}

QByteArray CorrectSvg(const QByteArray& svg)
{
    const qsizetype text = svg.indexOf("<text");
    if (text < 0)
        return svg;
    // A path that already stands before the first text does the job, so the source is left as it
    // is.
    const qsizetype path = svg.indexOf("<path");
    if (path >= 0 && path < text)
        return svg;
    const qsizetype start = svg.indexOf("<svg");
    const qsizetype close = start >= 0 ? svg.indexOf('>', start) : -1;
    if (close < 0)
        return svg;
    QByteArray out = svg;
    // The path goes right behind the opening svg tag and so comes before the text elements that
    // follow.
    out.insert(close + 1, R"(<path d="m0 0--1 1" stroke="#ffffff" stroke-width=".0001"/>)");
    return out;
}

QSize SvgNaturalSize(const QByteArray& svg)
{
    const TSvgAttributes a = ReadSvgAttributes(svg);
    const int32_t w = a.Width.isEmpty() ? DefaultSvgWidthTmm
                                        : CssLengthToTmm(a.Width, DefaultSvgWidthTmm, QStringLiteral("px"));
    int32_t h = 0;
    const QSizeF box = QSvgRenderer(svg).viewBoxF().size();
    // Height per 1000 units of width. A view box of 200 by 100 gives 100 × 1000 / 200 = 500, so
    // with both attributes missing the picture is 1000 by 500 tenths, or 100 by 50 mm. A box
    // without width counts as square.
    const int32_t aspect = box.width() > 0 ? int32_t(std::lround(box.height() * 1000 / box.width())) : 1000;
    h = a.Height.isEmpty() ? aspect : CssLengthToTmm(a.Height, aspect, QStringLiteral("px"));
    return QSize(w * FinePerTmmUnit, h * FinePerTmmUnit);
}

QSize PixelNaturalSize(QSize pixels, double pixelsPerTmm)
{
    // A density of zero or less would make the division below meaningless, so the standard density
    // takes its place.
    if (pixelsPerTmm <= 0)
        pixelsPerTmm = ScreenPixelsPerTmm;
    return QSize(int32_t(RoundThousandfold(pixels.width() / pixelsPerTmm)),
                 int32_t(RoundThousandfold(pixels.height() / pixelsPerTmm)));
}

QString MimeTypeOfExtension(const QString& extension)
{
    // The file name is made up and matched by its extension alone, so no file needs to exist. An
    // unknown extension yields the database's default type, which is turned into an empty string.
    const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    return t.isDefault() ? QString() : t.name();
}

QString ExtensionOfMimeType(const QString& mimeType)
{
    const QMimeType t = QMimeDatabase().mimeTypeForName(mimeType);
    return t.isValid() ? t.preferredSuffix() : QString();
}

namespace {

bool IsEventHandler(QStringView name)
{
    return name.startsWith(u"on", Qt::CaseInsensitive);
}

// A reference inside the picture ("#id") or data carried with it is kept;
// any other would make the page reach out.
bool IsOutsideReference(QStringView name, QStringView value)
{
    // Prefixed names such as xlink:href count too; the prefix is still there because the reader
    // runs without namespace processing.
    const bool reference = name.compare(u"href", Qt::CaseInsensitive) == 0 || name.endsWith(u":href", Qt::CaseInsensitive)
                           || name.compare(u"src", Qt::CaseInsensitive) == 0;
    const QString v = value.trimmed().toString();
    if (reference)
        return !v.startsWith(u'#') && !v.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive);
    return v.contains(QStringLiteral("url("), Qt::CaseInsensitive) && !v.contains(QStringLiteral("url(#"), Qt::CaseInsensitive);
}

}  // namespace

// Copies the SVG token by token and leaves out what must not go along. An element or attribute
// reaches the writer only after its name, and for attributes also its value, has been checked.
QByteArray SafeSvgForHtml(const QByteArray& svg)
{
    constexpr int MaxDepth = 256;
    QXmlStreamReader in(svg);
    // Prefixed names are then written back as they were read, and namespace declarations come
    // through as ordinary attributes.
    in.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter w(&out);
    int skipDepth = 0;
    int depth = 0;
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            if (depth > MaxDepth)
                return QByteArray();
            if (skipDepth > 0 || in.qualifiedName().compare(u"script", Qt::CaseInsensitive) == 0
                || in.qualifiedName().endsWith(u":script", Qt::CaseInsensitive)) {
                // Counts the open elements inside a skipped one, so that its own end tag is
                // recognised. A script with one child goes 1, 2, 1, 0, and writing resumes at 0.
                ++skipDepth;
                break;
            }
            w.writeStartElement(in.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : in.attributes())
                if (!IsEventHandler(a.qualifiedName()) && !IsOutsideReference(a.qualifiedName(), a.value()))
                    w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (skipDepth > 0)
                --skipDepth;
            else
                w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (skipDepth == 0)
                w.writeCharacters(in.text().toString());
            break;
        // Comments, processing instructions, the document type and the XML declaration are dropped
        // here.
        default: break;
        }
    }
    // A parse error discards what was already written, so a half-copied picture is not returned.
    return in.hasError() ? QByteArray() : out;
}

// The formats a picture is pasted from, in the order they are tried.
const QStringList& PicturePasteFormats()
{
    static const QStringList formats = {
        QStringLiteral("image/png"),  QStringLiteral("image/bmp"),     QStringLiteral("image/gif"),
        QStringLiteral("image/jpeg"), QStringLiteral("image/svg+xml"), QStringLiteral("image/emf"),
        QStringLiteral("image/x-emf"), QStringLiteral("image/wmf"),    QStringLiteral("image/x-wmf"),
    };
    return formats;
}

QString ExtensionOfFormat(const QString& format)
{
    // Matching the ending covers both spellings, image/emf and image/x-emf.
    if (format.endsWith(QStringLiteral("emf")))
        return QStringLiteral("emf");
    if (format.endsWith(QStringLiteral("wmf")))
        return QStringLiteral("wmf");
    const QString ext = ExtensionOfMimeType(format);
    // With no suffix known, the part behind the slash serves as the extension; without a slash the
    // whole text does.
    return ext.isEmpty() ? format.mid(format.indexOf(u'/') + 1) : ext;
}

