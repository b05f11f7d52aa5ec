/*
 * Rewrites the parameters of "{F" spans and "{P" paragraph formats inside marked-up bytes. There
 * are two routes. FontNameOrID parses the whole parameter text of an area and writes it again
 * against one format; ChangeFontFormatIDs replaces just the template number and leaves the other
 * parameters as they are, matching templates of two formats by name. The second route may add a
 * template to the receiving format through the caller's callback, and throws when that yields
 * none. Both change the length of the text, so positions are worked out again after a replacement.
 */
#include "document/format/templates/FontReferences.h"

#include "core/format/TAbsatz.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/format/TSchrift.h"

#include <optional>

namespace {

constexpr qsizetype TemplateNameCompared = 31;  // characters of a name lookups compare

// Bytes that would end or open an area inside parameters.
bool BreaksMarkup(const QByteArray& text)
{
    return text.contains('\\') || text.contains('{') || text.contains('}');
}

// The answer points into the format's own store, so it must not be kept across a call that adds or
// removes templates.
const TFontVorl* FontTemplateOfId(const TDateiFormatBasic& format, int32_t id)
{
    for (const TFontVorl& vorlage : format.FontVorl) {
        if (vorlage.ID == id)
            return &vorlage;
    }
    return nullptr;
}

const TFontVorl* FontTemplateOfName(const TDateiFormatBasic& format, const QString& name)
{
    // Both sides are cut to the same length, so names that differ only after the 31st character
    // count as one template.
    const QString wanted = name.left(TemplateNameCompared);
    for (const TFontVorl& vorlage : format.FontVorl) {
        if (vorlage.Name.left(TemplateNameCompared) == wanted)
            return &vorlage;
    }
    return nullptr;
}

const TParaVorl* ParaTemplateOfId(const TDateiFormatBasic& format, int32_t id)
{
    for (const TParaVorl& vorlage : format.ParaVorl) {
        if (vorlage.ID == id)
            return &vorlage;
    }
    return nullptr;
}

// A span's parameters written again relative to its template.
QByteArray ConvertCharacterFormat(TDateiFormatBasic& format, QByteArrayView text, bool makeIDs)
{
    TSchrift s;
    TFontVorl vorlage;
    s.FromString(text, &format, &vorlage, false);
    TSchrift reference;
    // An ID without a template leaves the reference as constructed, and the span is then written
    // relative to that.
    if (const TFontVorl* found = FontTemplateOfId(format, vorlage.ID))
        reference = found->S;
    QByteArray converted;
    // Without a format to number the fonts the writer gives their names, which is how makeIDs
    // picks the direction.
    s.ToString(makeIDs ? &format : nullptr, &reference, vorlage.ID, converted);
    return converted;
}

// A paragraph format written again as its differences from its template.
QByteArray ConvertParagraphFormat(TDateiFormatBasic& format, QByteArrayView text, bool makeIDs)
{
    TAbsatz a;
    // Nothing may count as set before reading, or values the text does not name would be written
    // out as the paragraph's own.
    a.Undefine();
    TParaVorl vorlage;
    a.FromString(text, true, &format, &vorlage);
    // The template's values are taken out here, so ToString below gets no reference, unlike the
    // character version.
    if (const TParaVorl* found = ParaTemplateOfId(format, vorlage.ID))
        a.Subtract(found->A, true);
    QByteArray converted;
    a.ToString(makeIDs ? &format : nullptr, nullptr, vorlage.ID, converted, true, false);
    return converted;
}

// Where the text a command's conversion rewrites begins: after the letter
// of "{F"; after "{P\" for a paragraph format, whose text is the content.
qsizetype ConvertedTextStart(const QByteArray& pc, qsizetype command, bool isFont)
{
    // With the command at 10, "{F" gives 12 and "{P\" gives 13. Without the extra step the search
    // for the closing "\" would stop at the one right after "{P", and the text to convert would be
    // empty.
    qsizetype start = command + 2;
    if (!isFont && start < pc.size() && pc[start] == '\\')
        ++start;
    return start;
}

struct TTemplateNumber {
    qsizetype start = 0;  // first byte of the number
    qsizetype end = 0;    // behind the number's field
    int32_t id = 0;
};

// The "P" item of the span parameters that begin at pos, read inside them only.
std::optional<TTemplateNumber> FindTemplateNumber(const QByteArray& pc, qsizetype pos)
{
    qsizetype areaEnd = pc.indexOf('\\', pos);
    if (areaEnd < 0)
        areaEnd = pc.size();
    const QByteArrayView area = QByteArrayView(pc).sliced(pos, areaEnd - pos);
    qsizetype item = 0;
    // The item is either the first one or follows a bar. For "P12|x" at pos 5 the number starts at
    // 6 and its field ends at 8; for "a|P7" the item index is moved from the bar to the "P".
    if (!area.startsWith('P')) {
        item = area.indexOf("|P");
        if (item < 0)
            return std::nullopt;
        ++item;
    }
    TTemplateNumber number;
    number.start = pos + item + 1;
    const qsizetype bar = area.indexOf('|', item + 1);
    number.end = bar < 0 ? areaEnd : pos + bar;
    qsizetype digits = number.start;
    if (digits < number.end && pc[digits] == '-')
        ++digits;
    while (digits < number.end && pc[digits] >= '0' && pc[digits] <= '9')
        ++digits;
    bool ok = false;
    // Only the leading sign and digits are read, though end covers the field up to the next bar.
    // No digits, a lone "-" or a value too large for an int gives no number.
    number.id = pc.mid(number.start, digits - number.start).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

const TFontVorl& LocalTemplate(TDateiFormatBasic& format, const TFontVorl& source,
                               const TNewFontTemplate& newTemplate)
{
    if (const TFontVorl* local = FontTemplateOfName(format, source.Name))
        return *local;
    if (newTemplate)
        newTemplate(source.Name, 1, source.BasedOn, source.S);
    // The callback's own answer is not used: what counts is whether the name can be found
    // afterwards. An empty callback therefore ends in the exception as well.
    if (const TFontVorl* local = FontTemplateOfName(format, source.Name))
        return *local;
    throw EFontTemplateRefused();
}

}  // namespace

bool FontNameOrID(TDateiFormatBasic& format, QByteArray& pc, bool makeIDs)
{
    bool changed = false;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype font = pc.indexOf("{F", pos);
        const qsizetype para = pc.indexOf("{P", pos);
        if (font < 0 && para < 0)
            break;
        const bool isFont = font >= 0 && (para < 0 || font < para);
        const qsizetype start = ConvertedTextStart(pc, isFont ? font : para, isFont);
        const qsizetype end = pc.indexOf('\\', start);
        if (end < 0)
            break;  // an opening cut off: nothing behind it to convert
        // This is a view into pc, so it is valid only until the replace below; the comparison has
        // to come first.
        const QByteArrayView old = QByteArrayView(pc).sliced(start, end - start);
        const QByteArray converted =
            isFont ? ConvertCharacterFormat(format, old, makeIDs) : ConvertParagraphFormat(format, old, makeIDs);
        pos = end;
        if (converted == old || BreaksMarkup(converted))
            continue;
        pc.replace(start, end - start, converted);
        // The closing "\" has moved with the new length: start 2, end 5 and 6 new bytes put it at
        // 8, where the search goes on.
        pos = start + converted.size();
        changed = true;
    }
    return changed;
}

QByteArray FontNameOrID(TDateiFormatBasic& format, QByteArrayView s, bool makeIDs)
{
    QByteArray text = s.toByteArray();
    FontNameOrID(format, text, makeIDs);
    return text;
}

bool ChangeFontFormatIDs(TDateiFormatBasic& format, TDateiFormatBasic& fi, QByteArray& pc, qsizetype pos,
                         const TNewFontTemplate& newTemplate)
{
    if (pos < 0 || pos > pc.size())
        return false;
    const std::optional<TTemplateNumber> number = FindTemplateNumber(pc, pos);
    if (!number)
        return false;
    const TFontVorl* source = FontTemplateOfId(fi, number->id);
    if (!source)
        return false;
    // This can throw, but pc has not been touched by then.
    const QByteArray localId = QByteArray::number(LocalTemplate(format, *source, newTemplate).ID);
    // The comparison is by text, so false also means that the number was right already, while "07"
    // for local ID 7 is rewritten as "7" and counts as a change.
    if (pc.mid(number->start, number->end - number->start) == localId)
        return false;
    pc.replace(number->start, number->end - number->start, localId);
    return true;
}

QByteArray QRXStrImportFontTemplateIDs(TDateiFormatBasic& format, const QByteArray& s, TDateiFormatBasic& fOrig,
                                       const TNewFontTemplate& newTemplate)
{
    QByteArray text = s;
    // Replacements happen behind at + 2, so at stays valid however much the text grows or shrinks.
    for (qsizetype at = text.indexOf("{F"); at >= 0; at = text.indexOf("{F", at + 2))
        ChangeFontFormatIDs(format, fOrig, text, at + 2, newTemplate);
    return text;
}

QByteArray QRXStrUpdateFontIDs(TDateiFormatBasic& format, const QByteArray& s, TDateiFormatBasic& fOrig)
{
    // Names are the common ground of the two font tables: fOrig must turn its numbers into names
    // before format may number them, since the same number can mean another font there.
    return FontNameOrID(format, FontNameOrID(fOrig, s, false), true);
}
