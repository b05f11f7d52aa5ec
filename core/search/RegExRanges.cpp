/*
 * Expands group references in a marked-up replacement, using the text and language of the groups
 * stored here beforehand. GroupReplacement walks the replacement once; at each position
 * ReferenceAt, with BraceReferenceAt for the long form, decides whether a reference starts there,
 * and GroupValue then produces its text. Groups are numbered by the order of the Add calls,
 * starting at 0, and names point to those numbers. Both lists keep growing until Clear, so they
 * must be emptied before the groups of another match are added.
 */
#include "core/search/RegExRanges.h"

#include "core/markup/MarkupCase.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/numbers/NumberParsing.h"
#include "core/numbers/NumberSystems.h"
#include "core/text/PlainText.h"
#include "platform/TAppContext.h"

namespace {

constexpr QByteArrayView BackslashReference = "^/";  // typed "\"
constexpr QByteArrayView BraceOpen = "$^[";          // typed "${"
constexpr QByteArrayView BraceClose = "^]";

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsAsciiLetter(char ch, bool smallOnly)
{
    return (ch >= 'a' && ch <= 'z') || (!smallOnly && ch >= 'A' && ch <= 'Z');
}

// True for an empty text as well, so a brace reference without a format, or with nothing after its
// colon, is accepted.
bool AllLetters(QByteArrayView text, bool smallOnly)
{
    for (const char ch : text) {
        if (!IsAsciiLetter(ch, smallOnly))
            return false;
    }
    return true;
}

// The group's text as plain characters, for reading a number from it.
QString PlainNumberText(const QByteArray& markup)
{
    return MarkupToStr(MarkupCodesToPlainA(MarkupToPlain(markup, 0), false), false).trimmed();
}

// Anything that is not a whole number above zero comes back unchanged, markup included; a
// converted number is bare text without the markup it had.
QByteArray ArabicToRoman(const QByteArray& text)
{
    bool ok = false;
    const int32_t n = PlainNumberText(text).toInt(&ok, 10);
    return ok && n > 0 ? IntToRoman(n).toUtf8() : text;
}

QByteArray RomanToArabic(const QByteArray& text)
{
    const int32_t n = RomanToInt(PlainNumberText(text));
    return n > 0 ? IntToStrA(n) : text;
}

}  // namespace

void TRegExRangesArray::Add(const QByteArray& s, int32_t lang)
{
    FGroups.push_back({s, lang});
}

// The number is not checked here: a name whose group was never added simply fails as a reference
// later. If a name is added twice, the first entry wins.
void TRegExRangesArray::AddName(const QString& name, int32_t group)
{
    FNames.emplace_back(name, group);
}

void TRegExRangesArray::Clear()
{
    FGroups.clear();
    FNames.clear();
}

QByteArray TRegExRangesArray::GetText(int32_t i) const
{
    return i >= 0 && i < GetCount() ? FGroups[size_t(i)].Text : QByteArray();
}

QString TRegExRangesArray::GetName(int32_t j) const
{
    return j >= 0 && j < GetNameCount() ? FNames[size_t(j)].first : QString();
}

int32_t TRegExRangesArray::GetNameIndex(int32_t j) const
{
    return j >= 0 && j < GetNameCount() ? FNames[size_t(j)].second : -1;
}

QString TRegExRangesArray::NameFromIndex(int32_t i) const
{
    for (const auto& [name, group] : FNames) {
        if (group == i)
            return name;
    }
    return {};
}

QByteArray TRegExRangesArray::GroupReplacement(const QByteArray& s, const TFontRefConverter& convertFonts) const
{
    if (FGroups.empty())
        return s;
    QByteArray result;
    result.reserve(s.size());
    qsizetype i = 0;
    // Inserted group text goes straight to the result and is not scanned again, so a "$1" inside a
    // captured text stays literal.
    while (i < s.size()) {
        int32_t group = 0;
        QByteArray fmt;
        qsizetype length = 0;
        if (ReferenceAt(s, i, group, fmt, length)) {
            result.append(GroupValue(group, fmt, convertFonts));
            i += length;
        } else {
            // A caret code is copied whole, so its letter never starts a
            // reference.
            const qsizetype element = s[i] == '^' ? std::min<qsizetype>(2, s.size() - i) : 1;
            result.append(s.sliced(i, element));
            i += element;
        }
    }
    return result;
}

// The short forms take one digit: of "$12" only "$1" is a reference (the
// brace form names larger groups).
bool TRegExRangesArray::ReferenceAt(const QByteArray& s, qsizetype i, int32_t& group, QByteArray& fmt,
    qsizetype& length) const
{
    const QByteArrayView rest = QByteArrayView(s).sliced(i);
    if (rest.startsWith(BraceOpen))
        return BraceReferenceAt(s, i, group, fmt, length);
    qsizetype prefix = 0;
    if (rest.startsWith(BackslashReference))
        prefix = BackslashReference.size();
    else if (rest.startsWith('$'))
        prefix = 1;
    if (prefix == 0 || rest.size() <= prefix || !IsDigit(rest[prefix]))
        return false;
    group = rest[prefix] - '0';
    fmt.clear();
    length = prefix + 1;
    // A digit beyond the stored groups is no reference: with three groups (0 to 2), "$5" is copied
    // as it stands.
    return group < GetCount();
}

// For "$^[3:ru^]" at i = 0 the key starts at 3 and the closing code is at 7, giving group 3,
// format "ru" and length 9. The outputs may be partly set on failure, so they count only when the
// result is true.
bool TRegExRangesArray::BraceReferenceAt(const QByteArray& s, qsizetype i, int32_t& group, QByteArray& fmt,
    qsizetype& length) const
{
    const qsizetype keyStart = i + BraceOpen.size();
    const qsizetype close = s.indexOf(BraceClose, keyStart);
    if (close < 0)
        return false;
    const QByteArrayView body = QByteArrayView(s).sliced(keyStart, close - keyStart);
    const qsizetype colon = body.indexOf(':');
    const QByteArrayView key = colon < 0 ? body : body.first(colon);
    const QByteArrayView format = colon < 0 ? QByteArrayView() : body.sliced(colon + 1);
    group = -1;
    bool byName = false;
    bool ok = false;
    const int32_t number = key.toByteArray().toInt(&ok, 10);
    // Only the plain spelling of a number counts: "01" or "+1" does not survive the round trip and
    // is looked up as a name instead.
    if (ok && number >= 0 && IntToStrA(number) == key) {
        group = number;
    } else {
        for (const auto& [name, nameGroup] : FNames) {
            if (name.toUtf8() == key) {
                group = nameGroup;
                byName = true;
                break;
            }
        }
    }
    // After a name the format may hold small letters only, so "R" works with numbered references
    // alone.
    if (group < 0 || group >= GetCount() || !AllLetters(format, byName))
        return false;
    fmt = format.toByteArray();
    length = close + BraceClose.size() - i;
    return true;
}

QByteArray TRegExRangesArray::GroupValue(int32_t group, const QByteArray& fmt,
    const TFontRefConverter& convertFonts) const
{
    const TGroup& g = FGroups[size_t(group)];
    QByteArray value = g.Text;
    // The number conversion comes before the case change, so "rl" gives a Roman numeral in small
    // letters. With both "r" and "R" only "r" acts; with both "u" and "l" the latter is applied
    // last.
    if (fmt.contains('r'))
        value = ArabicToRoman(value);
    else if (fmt.contains('R'))
        value = RomanToArabic(value);
    if (fmt.contains('u'))
        value = ChangeCaseMarkup(value, 'u', g.Lang);
    if (fmt.contains('l'))
        value = ChangeCaseMarkup(value, 'l', g.Lang);
    // Without "f" the group's formatting is reduced here; with it the markup is kept and passes
    // through convertFonts, if one was given.
    if (!fmt.contains('f'))
        return MarkupToPlain(value, mpKeepCodesAndSeparator);
    return convertFonts ? convertFonts(value) : value;
}

TRegExRangesArray& RegExRanges()
{
    return TAppContext::Current().Global<TRegExRangesArray>();
}
