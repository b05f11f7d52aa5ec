/*
 * Fills the gaps in the ToUnicode maps of a painted PDF's composite fonts. CompleteToUnicode picks
 * the Type0 fonts and pairs each with a face by PostScript name; ToUnicodeComplete then parses the
 * map, checks it against the face, adds the missing texts and replaces the stream. Codes are tied
 * to glyphs by order alone, code n to Glyphs[n - 1], so the check has to pass before anything is
 * added. Entries already in the map are kept, and a map that gains nothing is not rewritten.
 */
#include "print/pdf/PdfToUnicode.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QRegularExpression>
#include <map>

namespace {

using TObject = QPDFObjectHandle;
using TToUnicodeTexts = std::map<uint32_t, QString>;

// Four hex digits make one UTF-16 unit, so a character beyond the 16-bit range arrives as its two
// surrogates: D835DC00 gives two units. A rest of fewer than four digits is dropped.
QString ToUnicodeFromHex(const QString& hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// The reverse of ToUnicodeFromHex, each unit padded to four digits: "fi" becomes 00660069.
QByteArray ToUnicodeHex(const QString& text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The entries of a ToUnicode CMap as the writer makes them: single codes
// (bfchar) and ranges (bfrange) of 2-byte codes.
TToUnicodeTexts ToUnicodeRead(const QString& cmap)
{
    TToUnicodeTexts texts;
    static const QRegularExpression block(
        QStringLiteral("begin(bfchar|bfrange)(.*?)endbf(?:char|range)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>"));
    // The target of a range is either one string (group 3) or a bracketed array (group 4); the
    // group that took no part is null.
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]*)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression item(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (const QRegularExpressionMatch& b : block.globalMatch(cmap)) {
        const QString body = b.captured(2);
        if (b.captured(1) == u"bfchar") {
            for (const QRegularExpressionMatch& m : pair.globalMatch(body))
                texts[m.captured(1).toUInt(nullptr, 16)] = ToUnicodeFromHex(m.captured(2));
            continue;
        }
        for (const QRegularExpressionMatch& m : range.globalMatch(body)) {
            const uint32_t from = m.captured(1).toUInt(nullptr, 16), to = m.captured(2).toUInt(nullptr, 16);
            // A reversed range, or one wider than 2-byte codes can span, is dropped whole instead
            // of being expanded.
            if (to < from || to - from > 0xFFFF)
                continue;
            if (!m.captured(4).isNull()) {
                uint32_t code = from;
                // An array gives each code its own text: <0003> <0004> [<0041> <0042>] maps 3 to A
                // and 4 to B. Items beyond the end of the range are ignored.
                for (const QRegularExpressionMatch& i : item.globalMatch(m.captured(4)))
                    if (code <= to)
                        texts[code++] = ToUnicodeFromHex(i.captured(1));
                continue;
            }
            QString text = ToUnicodeFromHex(m.captured(3));
            for (uint32_t code = from; code <= to && !text.isEmpty(); ++code) {
                texts[code] = text;
                // Only the last UTF-16 unit counts up: <0005> <0007> <0041> maps 5 to A, 6 to B
                // and 7 to C.
                text.back() = QChar(char16_t(text.back().unicode() + 1));
            }
        }
    }
    return texts;
}

// Writes every entry as bfchar, also those read from ranges, in ascending code order as the map
// holds them. With 250 entries the blocks hold 100, 100 and 50.
QByteArray ToUnicodeWrite(const TToUnicodeTexts& texts)
{
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    constexpr size_t MostPerBlock = 100;  // a CMap block holds at most 100 entries
    auto it = texts.begin();
    while (it != texts.end()) {
        // Collected before the block's header is written, because the count stands in front of
        // beginbfchar.
        QByteArray entries;
        size_t count = 0;
        for (; it != texts.end() && count < MostPerBlock; ++it, ++count)
            entries += "<" + QByteArray::number(it->first, 16).rightJustified(4, '0').toUpper() + "> <" +
                       ToUnicodeHex(it->second) + ">\n";
        cmap += QByteArray::number(qulonglong(count)) + " beginbfchar\n" + entries + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// Each code the writer mapped must stand for the glyph the face maps its
// text's first character to: otherwise the codes are not the order assumed.
bool ToUnicodeAgrees(const TToUnicodeTexts& written, const TPdfFaceGlyphs& face)
{
    for (const auto& [code, text] : written) {
        // Code 0 has no place in Glyphs, and code - 1 would wrap around.
        if (code == 0 || text.isEmpty())
            continue;
        if (code > face.Glyphs.size())
            return false;
        // Taken as a full code point, so that a surrogate pair is looked up as one character. If
        // code 3 has the text "A", the glyph of A must be Glyphs[2].
        const char32_t first = text.toUcs4().value(0);
        if (face.GlyphOf(first) != face.Glyphs[code - 1])
            return false;
    }
    return true;
}

void ToUnicodeComplete(TObject font, TObject toUnicode, const TPdfFaceGlyphs& face)
{
    // Decoded first, since the parser needs the plain text of the CMap and the stream may be
    // compressed.
    const std::shared_ptr<Buffer> data = toUnicode.getStreamData(qpdf_dl_generalized);
    const QString cmap = QString::fromLatin1(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
    TToUnicodeTexts texts = ToUnicodeRead(cmap);
    if (!ToUnicodeAgrees(texts, face))
        return;
    bool added = false;
    for (size_t i = 0; i < face.Glyphs.size(); ++i) {
        const uint32_t code = uint32_t(i + 1);
        // The writer's own entry wins; TextOf is asked only for codes without one.
        if (texts.count(code) != 0)
            continue;
        const QString text = face.TextOf(face.Glyphs[i]);
        if (text.isEmpty())
            continue;
        texts[code] = text;
        added = true;
    }
    // The new data is plain text, so the filter and its parameters are set to null; with the old
    // ones kept, a reader would try to decode it.
    if (added)
        toUnicode.replaceStreamData(ToUnicodeWrite(texts).toStdString(), TObject::newNull(), TObject::newNull());
}

}  // namespace

void CompleteToUnicode(QPDF& Pdf, const std::vector<TPdfFaceGlyphs>& Faces)
{
    if (Faces.empty())
        return;
    // Going through the objects of the file instead of its pages meets each font once, however
    // many pages use it.
    for (TObject object : Pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font") ||
            !object.getKey("/Subtype").isNameAndEquals("/Type0"))
            continue;
        TObject toUnicode = object.getKey("/ToUnicode");
        if (!toUnicode.isStream())
            continue;
        const QByteArray name = PdfFontPostScriptName(object);
        // The first face of the same name is taken; a font without a name matches none.
        for (const TPdfFaceGlyphs& face : Faces)
            if (!name.isEmpty() && face.PostScriptName == name) {
                ToUnicodeComplete(object, toUnicode, face);
                break;
            }
    }
}

// The name comes with its slash, which is cut first. A plus sign at index 6 then ends a subset
// prefix: /ABCDEF+Name gives Name. A plus anywhere else belongs to the name and stays.
QByteArray PdfFontPostScriptName(QPDFObjectHandle Font)
{
    TObject base = Font.getKey("/BaseFont");
    if (!base.isName())
        return {};
    QByteArray name = QByteArray::fromStdString(base.getName()).mid(1);
    if (const qsizetype plus = name.indexOf('+'); plus == 6)
        name = name.mid(plus + 1);
    return name;
}
