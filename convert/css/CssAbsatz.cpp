/*
 * Writes paragraph and margin formats as CSS declarations and reads such declarations back into
 * the same fields. The writers append to one byte array and leave out fields that hold NotSetInt.
 * The readers take one declaration after another off the text and change the format at once, so a
 * declaration can depend on those before it: the right indent needs the width, and the "-qrx-"
 * properties refine the standard property written just ahead of them. Character formats go through
 * SchriftToCss and CssToSchrift.
 */
#include "convert/css/CssAbsatz.h"

#include "convert/css/CssSchrift.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatzTeil.h"
#include "core/format/TMargin.h"
#include "core/numbers/CssValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using FormatAlgebra::NotSetInt;

// Zero and negative values count as set; only NotSetInt means that the format says nothing about
// the field.
bool IsSet(int32_t v) { return v != NotSetInt; }

void Length(QByteArray& css, const char* name, int32_t tmm)
{
    if (IsSet(tmm))
        css += CssDeclaration(name, TmmToCss(tmm));
}

void PointLength(QByteArray& css, const char* name, int32_t deciPt)
{
    if (IsSet(deciPt))
        css += CssDeclaration(name, DeciPtToCss(deciPt));
}

// The right indent is kept as the distance of the text's right edge from
// the left of its box: CSS measures it from the right, so it needs a width.
void RightIndent(QByteArray& css, const TAbsatzTeil& A, const TAbsatzTeil* ref)
{
    if (!IsSet(A.Right))
        return;
    // With a width of 1000 and a right edge at 900 this writes a padding of 100. A width borrowed
    // from ref gives a margin instead, and without either width nothing is written.
    if (IsSet(A.Breite))
        css += CssDeclaration("padding-right", TmmToCss(A.Breite - A.Right));
    else if (ref && IsSet(ref->Breite))
        css += CssDeclaration("margin-right", TmmToCss(ref->Breite - A.Right));
}

// CSS has fewer alignments than the format, so the justified kinds share "justify", and 'I' and
// 'O' fall back to left and right. OwnTextAlign adds the exact kind: 'S' is written as "justify"
// here and as "justify-right" there.
const char* TextAlign(char align)
{
    switch (align) {
    case 'A': case 'B': case 'D': case 'J': case 'P': case 'S': return "justify";
    case 'C': return "center";
    case 'I': case 'L': return "left";
    case 'O': case 'R': return "right";
    default: return nullptr;
    }
}

// Returns nullptr for the letters that the standard word already describes fully, such as 'B' or
// 'C', so no second declaration is written for them.
const char* OwnTextAlign(char align)
{
    switch (align) {
    case 'A': return "justify-all";
    case 'D': return "justify-center";
    case 'I': return "inner";
    case 'J': return "justify-inner";
    case 'O': return "outer";
    case 'P': return "justify-outer";
    case 'S': return "justify-right";
    default: return nullptr;
    }
}

const char* TabKindWord(char kind)
{
    switch (kind) {
    case 'C': return "center";
    case 'R': return "right";
    case 'X': return "none";
    default: return "left";
    }
}

// A fill character without a word of its own, 0 included, becomes "blank", which ReadTabStops
// reads as 0.
const char* TabFillWord(char16_t fill)
{
    switch (fill) {
    case u'-': return "dashed";
    case u'.': return "dotted";
    case u'_': return "lined";
    default: return "blank";
    }
}

void TabStops(QByteArray& css, const TAbsatzTeil& A)
{
    QByteArray list;
    for (const TTab& tab : A.Tabs) {
        if (!tab.IsUsed())
            continue;
        // Each tab names its kind again, because the reader would otherwise carry over the kind of
        // the tab before. A centred tab with a dot fill gives "center dotted" and then its
        // position.
        list += TabKindWord(tab.T);
        if (tab.T != 'X')
            list += QByteArray(" ") + TabFillWord(tab.Fill);
        list += ' ' + TmmToCss(tab.X) + ' ';
    }
    if (!list.isEmpty())
        css += CssDeclaration("tab-stops", list.trimmed());
}

// Reading ---------------------------------------------------------------------

// Kind and fill words carry over to the positions after them.
void ReadTabStops(const QString& value, TAbsatzTeil& A)
{
    // "right dotted 20mm 40mm" therefore gives two right tabs, both filled with dots. A tab is
    // added only when a position is reached, so words after the last position have no effect.
    char kind = 'L';
    char16_t fill = 0;
    for (const QString& word : value.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"left") kind = 'L';
        else if (word == u"right") kind = 'R';
        else if (word == u"center") kind = 'C';
        else if (word == u"none") kind = 'X';
        else if (word == u"blank") fill = 0;
        else if (word == u"dashed") fill = u'-';
        else if (word == u"dotted") fill = u'.';
        else if (word == u"lined") fill = u'_';
        else if (const int32_t x = CssLengthToTmm(word, -1, QStringLiteral("mm")); x >= 0) {
            TTab tab;
            tab.X = x;
            tab.T = kind;
            tab.Fill = fill;
            A.AddTab(tab);
        }
    }
}

// "justify" gives 'B' at first; a "-qrx-text-align" that follows replaces it with the exact kind.
// An unknown word leaves the alignment as it was.
void ReadTextAlign(const QString& value, TAbsatzTeil& A)
{
    static const std::pair<const char*, char> aligns[] = {
        {"justify", 'B'}, {"left", 'L'}, {"right", 'R'}, {"center", 'C'},
    };
    for (const auto& [word, letter] : aligns)
        if (value == QLatin1String(word))
            A.Align = letter;
}

// Overwrites what ReadTextAlign set, so this property has to come after "text-align" in the text.
void ReadOwnTextAlign(const QString& value, TAbsatzTeil& A)
{
    static const std::pair<const char*, char> aligns[] = {
        {"justify-right", 'S'}, {"justify-center", 'D'}, {"justify-inner", 'J'}, {"justify-outer", 'P'},
        {"justify-all", 'A'},   {"inner", 'I'},          {"outer", 'O'},
    };
    for (const auto& [word, letter] : aligns)
        if (value == QLatin1String(word))
            A.Align = letter;
}

// A factor or percentage of line height refers to 1.4 times the font size.
int32_t LineHeightReference(const TSchrift& S)
{
    // A size of 120 gives 168. Sizes below 4 count as 4, which gives 6 after rounding, so the
    // reference never gets down to zero.
    const int32_t size = std::max(S.Size, int32_t(4));
    return int32_t(std::abs(std::nearbyint(size * 1.4)));
}

// The right indent from a distance measured from the box's right edge.
void ReadRightDistance(const QString& value, TAbsatzTeil& A)
{
    // The reverse of RightIndent: with a width of 1000, a distance of 100 puts the right edge at
    // 900. Without a width the edge cannot be placed and the declaration is passed over, so
    // "width" must come first or be in A already.
    if (!IsSet(A.Breite))
        return;
    // The present indent, turned into a distance as well, is the reference for the new value.
    const int32_t ref = IsSet(A.Right) ? A.Breite - A.Right : NotSetInt;
    const int32_t distance = CssLengthToTmm(value, ref, QStringLiteral("mm"));
    if (IsSet(distance))
        A.Right = A.Breite - distance;
}

// Applies one declaration to A; names without a branch here are ignored, among them the character
// properties that CssToSchrift reads from the same text. The present value of a field mostly goes
// in as the reference for the new one.
void ReadDeclaration(const QString& name, const QString& value, TAbsatzTeil& A)
{
    const QString mm = QStringLiteral("mm"), pt = QStringLiteral("pt");
    if (name == u"left") {
        A.VonRand = CssLengthToTmm(value, A.VonRand, mm);
    } else if (name == u"width") {
        A.Breite = CssLengthToTmm(value, A.Breite, mm);
    } else if (name == u"padding-left" || name == u"margin-left") {
        // Older files and foreign CSS give the indent as a margin.
        A.Left = CssLengthToTmm(value, A.Left, mm);
    } else if (name == u"padding-right") {
        ReadRightDistance(value, A);
    } else if (name == u"margin-right") {
        // A right margin only changes a right indent that is already set; it does not create one.
        if (IsSet(A.Right))
            ReadRightDistance(value, A);
    } else if (name == u"text-indent") {
        A.Einzug = CssLengthToTmm(value, A.Einzug, mm);
    } else if (name == u"line-height") {
        // The reference comes from the font size, so the character format has to be read before
        // this line.
        A.Zeile = CssLengthToDeciPt(value, LineHeightReference(A.Schrift), QString());
    } else if (name == u"-qrx-line-height") {
        // A negative Zeile marks a fixed line height. Taking the absolute value first keeps it
        // negative if the declaration occurs twice.
        if (value == u"fixed" && IsSet(A.Zeile))
            A.Zeile = -std::abs(A.Zeile);
    } else if (name == u"margin-top") {
        A.AbstVor = CssLengthToDeciPt(value, A.AbstVor, pt);
    } else if (name == u"margin-bottom") {
        A.AbstNach = CssLengthToDeciPt(value, A.AbstNach, pt);
    } else if (name == u"text-align") {
        ReadTextAlign(value, A);
    } else if (name == u"-qrx-text-align") {
        ReadOwnTextAlign(value, A);
    } else if (name == u"tab-stops") {
        ReadTabStops(value, A);
    }
}

// The declarations of css other than those named.
QString WithoutDeclarations(const QString& css, std::initializer_list<const char*> names)
{
    // The loop ends only because NextCssDeclaration takes text off rest, which it must also do
    // when it returns false.
    QString rest = css, kept;
    while (!rest.trimmed().isEmpty()) {
        QString name, value;
        if (!NextCssDeclaration(rest, name, value))
            continue;
        if (std::none_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); }))
            kept += name + u':' + value + u';';
    }
    return kept;
}

}  // namespace

// The order of the declarations matters to the readers above: width before right indent, and each
// standard property before the "-qrx-" one that refines it.
QByteArray AbsatzTeilToCss(const TAbsatzTeil& A, bool openType, const TAbsatzTeil* ref, const TSgmlPrefs& prefs)
{
    QByteArray css;
    if (prefs.XMLAbsoluteBox) {
        Length(css, "left", A.VonRand);
        Length(css, "width", A.Breite);
    }
    Length(css, "padding-left", A.Left);
    RightIndent(css, A, ref);
    Length(css, "text-indent", A.Einzug);
    if (IsSet(A.Zeile)) {
        // The sign is no part of the height: -240 is written as a line height of 240 tenths of a
        // point, followed by "fixed".
        css += CssDeclaration("line-height", DeciPtToCss(std::abs(A.Zeile)));
        if (A.Zeile < 0)
            css += CssDeclaration("-qrx-line-height", "fixed");
    }
    PointLength(css, "margin-top", A.AbstVor);
    PointLength(css, "margin-bottom", A.AbstNach);
    if (const char* align = TextAlign(A.Align))
        css += CssDeclaration("text-align", align);
    if (const char* align = OwnTextAlign(A.Align))
        css += CssDeclaration("-qrx-text-align", align);
    TabStops(css, A);
    // The true marks a block, so that text explicitly not hidden gets "display" as "block" and not
    // as "inline".
    css += SchriftToCss(A.Schrift, openType, true, prefs);
    return css;
}

void CssToAbsatzTeil(const QString& css, TAbsatzTeil& A, bool withFonts)
{
    // The font size must be known before the loop, since a relative line height is worked out from
    // it.
    if (withFonts)
        CssToSchrift(css, A.Schrift);
    QString rest = css;
    while (!rest.trimmed().isEmpty()) {
        QString name, value;
        if (NextCssDeclaration(rest, name, value))
            ReadDeclaration(name, value, A);
    }
    // Runs last, when all fields have their final values. Fields that css does not mention go into
    // it with the values the caller left in A.
    A.Sanitize();
}

QByteArray MarginToCss(const TMargin& M, bool openType, const TSgmlPrefs& prefs)
{
    QByteArray css;
    if (IsSet(M.Hierarchy))
        css += CssDeclaration("z-index", QByteArray::number(M.Hierarchy));
    // One distance serves both sides. The paragraph below gets no ref, so RightIndent cannot add a
    // second "margin-right" that would compete with this one.
    Length(css, "margin-left", M.MinDistance);
    Length(css, "margin-right", M.MinDistance);
    return css + AbsatzTeilToCss(M.Absatz, openType, nullptr, prefs);
}

// The margins of a margin note's box are its distance from the text; they
// are no indents of its paragraph.
void CssToMargin(const QString& css, TMargin& M)
{
    // Left in, "margin-left" would be taken for the paragraph's left indent by ReadDeclaration.
    CssToAbsatzTeil(WithoutDeclarations(css, {"margin-left", "margin-right"}), M.Absatz, true);
    QString rest = css;
    while (!rest.trimmed().isEmpty()) {
        QString name, value;
        if (!NextCssDeclaration(rest, name, value))
            continue;
        if (name == u"z-index") {
            bool ok = false;
            const int32_t level = value.toInt(&ok);
            // A level that is not a whole number becomes 0 and does not keep the old one.
            M.Hierarchy = ok ? level : 0;
        } else if (name == u"margin-left" || name == u"margin-right") {
            // Both sides set the same field, so if they differ, the later one counts.
            M.MinDistance = CssLengthToTmm(value, 0, QStringLiteral("mm"));
        }
    }
}
