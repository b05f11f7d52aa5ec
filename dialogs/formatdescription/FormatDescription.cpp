/*
 * Turns character and paragraph formats into a string of words. DescribeFormat passes one
 * TDescription through the template names, CharacterPart, ParagraphPart and, on request,
 * MarginPart, which runs the same two parts on a margin's own record. They append to one growing
 * text, so the order of calls is the order of the words. Items leave a separator behind, and
 * Finished takes off the last one. ShowFormatDescription puts the result into a widget and colours
 * it to match.
 */
#include "dialogs/formatdescription/FormatDescription.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatz.h"
#include "core/format/TFontList.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Colors.h"
#include "core/numbers/LocaleNumbers.h"
#include "core/numbers/NumberParsing.h"
#include "core/tables/DefinitionTables.h"
#include "core/tables/TLanguageArray.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

using FormatAlgebra::NotSetInt;
// The not-set value of 16-bit fields, here the kashida ratio; the 32-bit fields compare with
// NotSetInt.
constexpr int16_t NotSetSmall = -32768;

// The attribute pairs in the order descriptions name them, with their texts.
struct TAttributeText {
    uint32_t Mask;
    int32_t TextId;
};
constexpr TAttributeText AttributeTexts[] = {
    {TSchrift::fsRTL, 573},       {TSchrift::fsBold, 565},        {TSchrift::fsItalic, 566},
    {TSchrift::fsCaps, 567},      {TSchrift::fsSmallCaps, 579},   {TSchrift::fsStrikeOut, 569},
    {TSchrift::fsHidden, 570},    {TSchrift::fsSuperscript, 609}, {TSchrift::fsSubscript, 610},
    {TSchrift::fsNoDiacritics, 611},
};

struct TAlignText {
    char Letter;
    int32_t TextId;
};
constexpr TAlignText AlignTexts[] = {
    {'A', 511}, {'B', 501}, {'C', 504}, {'D', 508}, {'I', 505}, {'J', 509},
    {'L', 502}, {'O', 506}, {'P', 510}, {'R', 503}, {'S', 507},
};

constexpr int32_t NotText = 564;
// Start of a run of strings: setting 2 loads string 172, so the run must stay consecutive and in
// the order of the settings. The two bases below work the same way.
constexpr int32_t LineNumberTexts = 170;  // + the margin numbering setting, up to 176
constexpr int32_t HyphenationTexts = 680; // + AutoHyph, up to 683
constexpr int32_t UnderlineKindTexts = 699; // + kind 1 to 18

// The description as it grows: every item ends in ", ", and the last two
// characters go when it is done.
class TDescription {
public:
    explicit TDescription(bool showAll) : FShowAll(showAll) {}

    bool ShowAll() const { return FShowAll; }
    // Direct access for text that must not end in a separator, such as a label in front of its
    // first item, and for cutting the text back.
    QString& Text() { return FText; }
    void Item(const QString& text) { FText += text + QStringLiteral(", "); }
    void Item(int32_t textId) { Item(LoadStr(textId)); }
    void Negated(int32_t textId) { Item(LoadStr(NotText) + LoadStr(textId)); }
    // Label "=" value / divisor; nothing for a value not set.
    void Number(int32_t labelId, int32_t value, int32_t divisor)
    {
        // The stored integer is divided as a double to keep fractions: 125 with divisor 10 reads
        // 12.5.
        if (value != NotSetInt)
            Item(LoadStr(labelId) + u'=' + FloatToGeneral(double(value) / divisor));
    }
    // The same only when the value is not 0, unless everything is shown.
    void NonZero(int32_t labelId, int32_t value, int32_t divisor)
    {
        // A not-set value differs from 0 and gets past this test, but Number then drops it.
        if (value != 0 || FShowAll)
            Number(labelId, value, divisor);
    }
    // A yes/no byte: 1 names onId, 0 names offId (only with ShowAll when
    // offOnlyWithAll).
    void YesNo(uint8_t value, int32_t onId, int32_t offId, bool offOnlyWithAll)
    {
        // Other byte values mean not set and add nothing. An offId of 0 means there is no text for
        // the off state.
        if (value == 1)
            Item(onId);
        else if (value == 0 && offId != 0 && (FShowAll || !offOnlyWithAll))
            Item(offId);
    }
    // The minimum keeps the cut within the text when no item was added, as chopped must not be
    // asked for more than there is.
    QString Finished() const { return FText.chopped(std::min<qsizetype>(2, FText.size())); }

private:
    bool FShowAll;
    QString FText;
};

void TemplateName(TDescription& d, const QString& name, int32_t noneId, int32_t labelId)
{
    // The single character U+0001 is tested first, since it would otherwise be printed as a name.
    // An empty name adds nothing.
    if (name == QString(QChar(1)))
        d.Item(noneId);
    else if (!name.isEmpty())
        d.Item(LoadStr(labelId) + u'=' + name);
}

void Attributes(TDescription& d, const TSchrift& s)
{
    for (const TAttributeText& a : AttributeTexts) {
        // GetFontStyle gives 1 for on and 0 for off; another state counts as not set and stays
        // silent.
        const int32_t state = s.GetFontStyle(a.Mask);
        if (state == 1)
            d.Item(a.TextId);
        else if (state == 0 && d.ShowAll())
            d.Negated(a.TextId);
    }
}

QString FeatureText(const TOpenTypeFeature& feature)
{
    QString text = feature.Name.toString();
    qsizetype start = 0;
    // Leading blanks and hyphens of the table's name are skipped, so that "- Name" is written as
    // "Name".
    while (start < text.size() && (text[start] == u' ' || text[start] == u'-'))
        ++start;
    return text.mid(start);
}

void Features(TDescription& d, const TOTFlags& flags)
{
    for (const TOpenTypeFeature& feature : OpenTypeFeatures) {
        // Here off is 2, unlike the 0 of the font attributes above, so the two loops cannot share
        // their tests.
        const uint32_t state = flags.GetOTFlag(feature.Flg);
        if (state == 1)
            d.Item(FeatureText(feature));
        else if (state == 2 && d.ShowAll())
            d.Item(LoadStr(NotText) + FeatureText(feature));
    }
}

QString UnderlineKindText(int32_t kind)
{
    // Strings exist for kinds 1 to 18, so kind 18 loads string 717. Kind 0, negative kinds and
    // those above 21 fall back to the general text 568.
    if (kind <= 0 || kind > 21)
        return LoadStr(568);
    return kind <= 18 ? LoadStr(UnderlineKindTexts + kind) : QString();
}

void Underline(TDescription& d, const TSchrift& s)
{
    // Of the negative values just -1, underline off, is described, and then only with ShowAll. It
    // comes out as the "not" text followed by the general underline text.
    if (s.Underline == NotSetInt || (s.Underline < 0 && !(d.ShowAll() && s.Underline == -1)))
        return;
    QString text = (s.Underline < 0 ? LoadStr(NotText) : QString()) + UnderlineKindText(s.Underline);
    // The offset is stored in tenths: 15 adds "(1.5)" in the user's number format.
    if (s.UnderlineOffset != NotSetInt && s.UnderlineOffset != 0)
        text += u'(' + FloatToGeneral(double(s.UnderlineOffset) / 10) + u')';
    d.Item(text);
}

QString ColorText(int32_t color)
{
    const QString name = ClassicColorName(color);
    // A colour without a classic name is written as six hexadecimal digits of its low 24 bits.
    return name.isEmpty() ? IntToHexL(color & 0xFFFFFF, 6) : name;
}

void CharacterPart(TDescription& d, const TSchrift& s)
{
    if (s.NID >= 0)
        d.Item(s.SchriftFontName());
    if (s.Lang != NotSetInt)
        d.Item(LanguageArray().GetName(s.Lang));
    d.Number(561, s.Size, 10);
    // The sign picks the label and the amount is written without it: -30 gives string 562 with 3,
    // and 30 gives string 563 with 3. Position 0 is named only with ShowAll.
    if (s.Pos != NotSetInt) {
        if (s.Pos < 0)
            d.Number(562, -s.Pos, 10);
        else if (s.Pos > 0)
            d.Number(563, s.Pos, 10);
        else if (d.ShowAll())
            d.Item(612);
    }
    Attributes(d, s);
    Underline(d, s);
    if (s.Wide != NotSetInt)
        d.NonZero(572, s.Wide, 10);
    if (s.Color != NotSetInt)
        d.Item(LoadStr(183) + QStringLiteral(": ") + ColorText(s.Color));
    Features(d, s.OTFlags);
}

void Alignment(TDescription& d, const TAbsatzTeil& a)
{
    for (const TAlignText& align : AlignTexts) {
        if (align.Letter != a.Align)
            continue;
        QString text = LoadStr(align.TextId);
        const bool kashida = QByteArrayView("ABDPS").contains(a.Align);
        // The number goes in before the doubled percent sign is reduced, so a text "%d%%" with
        // ratio 50 becomes "50%". Only these five alignments carry a ratio.
        if (kashida && a.KashidaRatio != NotSetSmall)
            text += LoadStr(623).replace(QStringLiteral("%d"), QString::number(a.KashidaRatio))
                        .replace(QStringLiteral("%%"), QStringLiteral("%"));
        d.Item(text);
    }
}

void DropCap(TDescription& d, const TDropCap& dc)
{
    if (dc.IsUndefined())
        return;
    // Appended without a separator, so the label runs straight into the first item that follows.
    d.Text() += LoadStr(624);
    if (dc.Lines != NotSetInt && dc.Lines != 0)
        d.Item(LoadStr(625).replace(QStringLiteral("%d"), QString::number(dc.Lines)));
    if (dc.NID >= 0)
        d.Item(dc.DropCapFontName());
    // A drop cap has flags but no TSchrift of its own, so they are lent to a temporary one to
    // reuse Attributes.
    TSchrift attributes;
    attributes.Flags = dc.Flags;
    Attributes(d, attributes);
    if (dc.Wide != NotSetInt && dc.Wide != 0)
        d.Number(572, dc.Wide, 10);
    if (!dc.OTFlags.IsUndefined())
        Features(d, dc.OTFlags);
}

// "Tabs=10 | 25R. , ": the stop after the last one ends in " , ", whose
// comma and blank the final trimming takes when nothing follows.
void Tabs(TDescription& d, const TAbsatzTeil& a)
{
    // The first stop decides whether there are tabs at all; unused slots after it are skipped.
    if (!a.Tabs[0].IsUsed())
        return;
    QString text = LoadStr(575) + u'=';
    for (const TTab& tab : a.Tabs) {
        if (!tab.IsUsed())
            continue;
        // Positions are in hundredths. The letter of a left tab is left out as the usual case, and
        // a fill character follows when there is one.
        text += FloatToGeneral(double(tab.X) / 100);
        if (tab.T != 'L')
            text += QLatin1Char(tab.T);
        if (tab.Fill >= 1 && tab.Fill <= 255)
            text += QChar(tab.Fill);
        text += QStringLiteral(" | ");
    }
    text[text.size() - 2] = u',';
    d.Text() += text;
}

void ParagraphPart(TDescription& d, const TAbsatzTeil& a)
{
    d.Number(550, a.VonRand, 100);
    d.Number(551, a.Breite, 100);
    d.NonZero(552, a.Left, 100);
    // A right edge equal to the width says nothing new and is left out unless everything is shown.
    if (a.Right != a.Breite || d.ShowAll())
        d.Number(553, a.Right, 100);
    Alignment(d, a);
    // Like the position, the line spacing has its kind in its sign: -120 gives string 560 with 12,
    // and 120 gives string 554 with 12.
    if (a.Zeile != NotSetInt) {
        if (a.Zeile < 0)
            d.Number(560, -a.Zeile, 10);
        else
            d.Number(554, a.Zeile, 10);
    }
    d.NonZero(555, a.Einzug, 100);
    d.NonZero(556, a.AbstVor, 10);
    d.NonZero(557, a.AbstNach, 10);
    d.YesNo(a.AbsNichtTrennen, 549, 0, true);
    d.YesNo(a.ZeilenNichtTrennen, 548, 0, true);
    d.YesNo(a.Witwenkontr, 584, 585, false);
    d.YesNo(a.Waisenkontr, 586, 587, false);
    d.YesNo(a.Seitenumbruch, 558, 559, true);
    d.YesNo(a.SpaltenUmbruch, 576, 577, true);
    d.YesNo(a.GreekPoetry, 588, 589, true);
    if (a.AutoHyph >= 0 && a.AutoHyph <= 3)
        d.Item(HyphenationTexts + a.AutoHyph);
    d.Number(578, a.maxAddInter, 10);
    d.Number(594, a.maxAddAbove, 10);
    DropCap(d, a.DropCap);
    Tabs(d, a);
}

void LineNumbering(TDescription& d, const TAbsatzTeil& a)
{
    if (a.MarginNr == NotSetInt)
        return;
    const int32_t setting = a.MarginNrLines();
    QString text = LoadStr(349) + QStringLiteral(": ")
        + (setting >= 0 && setting <= 6 ? LoadStr(LineNumberTexts + setting) : QString());
    const int32_t digits = a.MarginNrLeadingSpaces();
    // The digits serve as a minimum width filled with zeros: line number 5 with 3 digits reads
    // "(005)". Setting 0 gets no number.
    if (setting != 0 && (a.MarginNrLineNr() > 0 || digits > 0))
        text += QStringLiteral(" (") + QStringLiteral("%1").arg(a.MarginNrLineNr(), digits, 10, QChar(u'0')) + u')';
    d.Item(text);
}

void MarginPart(TDescription& d, int32_t labelId, const TAbsatzTeil& a)
{
    const qsizetype before = d.Text().size();
    d.Text() += LoadStr(labelId) + QStringLiteral(": ");
    const qsizetype afterLabel = d.Text().size();
    ParagraphPart(d, a);
    LineNumbering(d, a);
    CharacterPart(d, a.Schrift);
    // Nothing followed the label, so the text is cut back to where it stood before, and an empty
    // margin leaves no trace.
    if (d.Text().size() == afterLabel)
        d.Text().truncate(before);
}

}  // namespace

QString DescribeFormat(const QString& ParaTemplate, const QString& FontTemplate, const TAbsatz* Absatz,
                       const TSchrift* Schrift, bool ShowAll, bool WithMargins)
{
    TDescription d(ShowAll);
    TemplateName(d, ParaTemplate, 597, 571);
    TemplateName(d, FontTemplate, 598, 593);
    // Either pointer may be null, which leaves out that part; margins need a paragraph format.
    if (Schrift != nullptr)
        CharacterPart(d, *Schrift);
    if (Absatz != nullptr) {
        ParagraphPart(d, Absatz->A[0]);
        if (WithMargins) {
            MarginPart(d, 533, Absatz->A[1]);
            MarginPart(d, 534, Absatz->A[2]);
        }
    }
    return d.Finished();
}

void ShowFormatDescription(QWidget* Control, const QString& ParaTemplate, const QString& FontTemplate,
                           const TAbsatz* Absatz, const TSchrift* Schrift, bool ShowAll, bool WithMargins)
{
    const QString text = DescribeFormat(ParaTemplate, FontTemplate, Absatz, Schrift, ShowAll, WithMargins);
    QPalette palette = Control->palette();
    // The low byte is red: 0xFF8000 gives red 0, green 128 and blue 255. A negative colour takes
    // the window text colour.
    const QColor ink = Schrift != nullptr && Schrift->Color >= 0
        ? QColor(Schrift->Color & 0xFF, (Schrift->Color >> 8) & 0xFF, (Schrift->Color >> 16) & 0xFF)
        : QApplication::palette().color(QPalette::WindowText);
    // Labels draw with WindowText, edit boxes with Text, so both roles get the ink.
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    Control->setPalette(palette);
    if (auto* label = qobject_cast<QLabel*>(Control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(Control))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(Control))
        plain->setPlainText(text);
}
