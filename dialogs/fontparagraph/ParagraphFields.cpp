/*
 * Converts the fields of a paragraph part to list positions, check states and edit texts and back,
 * and carries a confirmed paragraph change over to a margin part. The readers that take the field
 * by reference skip the write when there is nothing valid to store, so an empty control keeps its
 * field. Margin line numbers are taken apart and rebuilt in a scratch TAbsatzTeil through its own
 * accessors.
 */
#include "dialogs/fontparagraph/ParagraphFields.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatzTeil.h"
#include "core/numbers/LocaleNumbers.h"
#include "core/numbers/NumberParsing.h"

#include <cmath>
#include <limits>

namespace ParagraphFields {

using FormatAlgebra::NotSetInt;

namespace {

// The position of a letter is its list index, so the order must stay in step with the list texts.
constexpr char AlignLetters[] = "BLRCIOSDJPA";
constexpr char KashidaLetters[] = "ABDPS";
constexpr int32_t LinesItemCount = 7, LineNrItemCount = 31, LeadingSpacesItemCount = 8;

int32_t InList(int32_t value, int32_t count)
{
    return value >= 0 && value < count ? value : -1;
}

bool Defined(int32_t value)
{
    return value != NotSetInt;
}

}  // namespace

int32_t AlignToIndex(char align)
{
    if (align == 0)
        return -1;
    for (int32_t i = 0; AlignLetters[i] != 0; ++i) {
        if (AlignLetters[i] == align)
            return i;
    }
    return -1;
}

char IndexToAlign(int32_t index)
{
    // Index 11 is accepted and reads the string's terminating null, so the empty item gives char
    // 0.
    return index >= 0 && index < AlignItemCount ? AlignLetters[index] : char(0);
}

bool KashidaEnabled(int32_t alignIndex)
{
    if (alignIndex < 0)
        return true;
    // The empty item gives char 0, which matches no letter, so Kashida is off there although it is
    // on without a selection.
    const char letter = IndexToAlign(alignIndex);
    for (const char* k = KashidaLetters; *k != 0; ++k) {
        if (*k == letter)
            return true;
    }
    return false;
}

int32_t AutoHyphToIndex(int16_t autoHyph)
{
    // Stored 0 to 3 select items 1 to 4; a stored 4 would be item 5 and selects nothing.
    return autoHyph == FormatAlgebra::NotSetSmall ? -1 : InList(autoHyph + 1, 5);
}

void IndexToAutoHyph(int32_t index, int16_t& autoHyph)
{
    if (index > 0)
        autoHyph = int16_t(index - 1);
}

Qt::CheckState ByteToCheckState(uint8_t value)
{
    if (value == 0)
        return Qt::Unchecked;
    return value == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

uint8_t CheckStateToByte(Qt::CheckState state)
{
    if (state == Qt::Unchecked)
        return 0;
    return state == Qt::Checked ? 1 : FormatAlgebra::NotSetByte;
}

TMarginNrChoice MarginNrToChoice(int32_t marginNr)
{
    if (!Defined(marginNr))
        return {};
    TAbsatzTeil part;
    part.MarginNr = marginNr;
    return {InList(part.MarginNrLines(), LinesItemCount), InList(part.MarginNrLineNr(), LineNrItemCount),
            InList(part.MarginNrLeadingSpaces(), LeadingSpacesItemCount)};
}

void ChoiceToMarginNr(const TMarginNrChoice& choice, int32_t& marginNr)
{
    if (choice.Lines < 0)
        return;
    TAbsatzTeil part;
    // Starting from zero drops the old interval and width where their lists have no selection.
    part.MarginNr = 0;
    part.SetMarginNrLines(choice.Lines);
    if (choice.LineNr >= 0)
        part.SetMarginNrLineNr(choice.LineNr);
    if (choice.LeadingSpaces >= 0)
        part.SetMarginNrLeadingSpaces(choice.LeadingSpaces);
    marginNr = part.MarginNr;
}

bool LineNrListsEnabled(int32_t linesIndex)
{
    return linesIndex >= 2 && linesIndex <= 4;
}

QString TenthsToEditText(int32_t value)
{
    return Defined(value) ? FloatToFixed(1, value / 10.0) : QString();
}

QString HundredthsToEditText(int32_t value)
{
    return Defined(value) ? HundredthsToLocaleText(value) : QString();
}

void ReadTenthsEdit(const QString& text, int32_t& field)
{
    double number = 0;
    if (!LocaleTextToFloat(text, number))
        return;
    const double tenths = std::nearbyint(number * 10);  // a half to the even neighbour
    if (std::fabs(tenths) < double(std::numeric_limits<int32_t>::max()))
        field = int32_t(tenths);
}

void ReadHundredthsEdit(const QString& text, int32_t& field)
{
    int32_t value = 0;
    if (LocaleTextToHundredths(text, value, 0))
        field = value;
}

void FollowParagraph(TAbsatzTeil& margin, const TAbsatzTeil& callerMargin, const TAbsatzTeil& working,
                     const TAbsatzTeil& callerParagraph)
{
    // Taken before TransferChanges, so that the five fields put back at the end are the margin
    // part's own.
    const TAbsatzTeil kept = margin;
    margin.TransferChanges(callerMargin, working, callerParagraph);
    // Equality with the caller's value marks the position as unedited. With a margin at 900, the
    // paragraph moved from 200 to 250 and widened from 600 to 650, the first step gives 950 and
    // the second, as 250 < 950, gives 1000.
    if (Defined(margin.VonRand) && margin.VonRand == callerMargin.VonRand) {
        if (Defined(callerParagraph.VonRand) && Defined(working.VonRand))
            margin.VonRand += working.VonRand - callerParagraph.VonRand;
        // A margin to the right of the paragraph moves with its right edge.
        if (Defined(callerParagraph.Breite) && Defined(working.Breite) && Defined(working.VonRand)
            && working.VonRand < margin.VonRand)
            margin.VonRand += working.Breite - callerParagraph.Breite;
    }
    margin.Left = kept.Left;
    margin.Right = kept.Right;
    margin.Einzug = kept.Einzug;
    margin.AbstVor = kept.AbstVor;
    margin.AbstNach = kept.AbstNach;
}

}  // namespace ParagraphFields
