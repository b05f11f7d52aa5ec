/*
 * Edits a copy of a paragraph part's tab slots and translates between the stored letters and fill
 * codes and the dialog's item numbers and texts. Lines and Choice read the slots, Add and Delete
 * change them. UsedCount stops at the first unused slot, so a gap would hide every stop behind it.
 */
#include "dialogs/tabstops/TTabStopList.h"

#include "core/numbers/LocaleNumbers.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

// Fill items 2 to 5, in order.
constexpr char16_t TabFillCharacters[] = u".-_\u00B7";
constexpr int32_t TabFillCharacterCount = 4;
// Indexed by "Align" item. The switch in Choice is the reverse mapping and has to change along
// with it.
constexpr char TabAlignLetters[] = "LRCV";
constexpr int32_t TabLeftString = 502, TabRightString = 503, TabCenterString = 504;
constexpr int32_t TabVerticalString = 595, TabDeletedString = 515;

}  // namespace

TTabStopList::TTabStopList(const TAbsatzTeil& Part, bool DelTabs)
    : Abs(Part), FDelTabs(DelTabs), FRTL(Part.IsRTL())
{
}

// An item outside 0 to 3, such as the -1 of a button group with nothing checked, gives 0, which
// Add refuses.
char TTabStopList::AlignLetter(int32_t Item)
{
    return Item >= 0 && Item < 4 ? TabAlignLetters[Item] : 0;
}

// Item 1 is stored as the code 1, not as a character. Item 3 takes index 1, the hyphen; item 0 and
// unknown items give 0, no fill.
char16_t TTabStopList::FillOf(int32_t FillItem)
{
    if (FillItem == 1)
        return 1;
    if (FillItem >= 2 && FillItem < 2 + TabFillCharacterCount)
        return TabFillCharacters[FillItem - 2];
    return 0;
}

QString TTabStopList::AlignCaption(int32_t Item) const
{
    // The comparison swaps both captions at once: for item 0 in right-to-left text it is true !=
    // true, so "Right".
    const bool left = (Item == 0) != FRTL;
    return left ? QStringLiteral("&Left") : QStringLiteral("&Right");
}

int32_t TTabStopList::UsedCount() const
{
    int32_t n = 0;
    while (n < TAbsatzTeil::TabCount && Abs.Tabs[n].IsUsed())
        ++n;
    return n;
}

QString TTabStopList::KindCaption(const TTab& Tab) const
{
    switch (Tab.T) {
    case 'C': return LoadStr(TabCenterString);
    case 'L': return LoadStr(FRTL ? TabRightString : TabLeftString);
    case 'R': return LoadStr(FRTL ? TabLeftString : TabRightString);
    case 'V': return LoadStr(TabVerticalString);
    case 'X': return LoadStr(TabDeletedString);
    default: return QString(QChar::fromLatin1(Tab.T));
    }
}

QString TTabStopList::FillSuffix(const TTab& Tab) const
{
    if (Tab.Fill == 0)
        return QString();
    if (Tab.Fill == 1) {
        const bool aligned = Tab.T == 'L' || Tab.T == 'R' || Tab.T == 'C';
        return aligned ? QString(FRTL ? QStringLiteral(" <") : QStringLiteral(" >")) : QString();
    }
    // A fill character is shown as a sample of four, so a dot gives " ....".
    return QStringLiteral(" ") + QString(4, QChar(Tab.Fill));
}

QStringList TTabStopList::Lines() const
{
    QStringList lines;
    for (int32_t i = 0; i < UsedCount(); ++i) {
        const TTab& tab = Abs.Tabs[i];
        lines << HundredthsToLocaleText(tab.X) + QStringLiteral(" ") + KindCaption(tab) + FillSuffix(tab);
    }
    return lines;
}

bool TTabStopList::Add(const QString& Position, int32_t AlignItem, int32_t FillItem)
{
    const char letter = AlignLetter(AlignItem);
    int32_t x = 0;
    if (letter == 0 || !LocaleTextToHundredths(Position, x, 0))
        return false;
    const bool verticalLine = letter == 'V';
    // The position is in hundredths of a centimetre: 19999 (199.99 cm) passes, 20000 does not.
    if (x < 0 || (x == 0 && !verticalLine) || x >= LimitTenthsMm)
        return false;
    TTab tab;
    tab.X = x;
    tab.T = letter;
    // The "Fill" choice is greyed for a vertical line: it does not count.
    tab.Fill = verticalLine ? 0 : FillOf(FillItem);
    Abs.AddTab(tab);
    return true;
}

int32_t TTabStopList::Delete(int32_t Line)
{
    const int32_t count = UsedCount();
    if (Line < 0 || Line >= count)
        return -1;
    if (FDelTabs) {
        // Later stops move down one slot to keep the front closed. The last slot is then cleared,
        // as the shift leaves its old value there.
        for (int32_t i = Line; i < TAbsatzTeil::TabCount - 1; ++i)
            Abs.Tabs[i] = Abs.Tabs[i + 1];
        Abs.Tabs[TAbsatzTeil::TabCount - 1] = TTab();
    } else {
        Abs.Tabs[Line].T = 'X';
        Abs.Tabs[Line].Fill = 0;
    }
    const int32_t left = UsedCount();
    return left == 0 ? -1 : std::min(Line, left - 1);
}

TTabStopList::TChoice TTabStopList::Choice(int32_t Line) const
{
    TChoice choice;
    // The empty Position returned here tells the dialog that there is nothing to show.
    if (Line < 0 || Line >= UsedCount())
        return choice;
    const TTab& tab = Abs.Tabs[Line];
    choice.Position = HundredthsToLocaleText(tab.X);
    switch (tab.T) {
    case 'L': choice.AlignItem = 0; break;
    case 'R': choice.AlignItem = 1; break;
    case 'C': choice.AlignItem = 2; break;
    case 'V': choice.AlignItem = 3; break;
    default: break;
    }
    if (tab.Fill == 1)
        choice.FillItem = 1;
    else
        for (int32_t i = 0; i < TabFillCharacterCount; ++i)
            if (tab.Fill != 0 && tab.Fill == TabFillCharacters[i])
                choice.FillItem = i + 2;
    return choice;
}
