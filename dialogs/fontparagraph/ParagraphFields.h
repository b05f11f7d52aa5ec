#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

struct TAbsatzTeil;

// How the paragraph dialog shows the fields of a paragraph part and reads
// them back, and how the margin parts follow the paragraph. As in the font
// dialogs, a field shown as not set and left so stays not set.
namespace ParagraphFields {

// Alignment list: item i stands for letter i of "BLRCIOSDJPA", the twelfth
// (empty) item for no letter (#0). A letter outside the list selects
// nothing.
constexpr int32_t AlignItemCount = 12;
int32_t AlignToIndex(char align);
char IndexToAlign(int32_t index);
// Kashida applies with no choice and with the letters A, B, D, P and S.
bool KashidaEnabled(int32_t alignIndex);

// Hyphenation list: "", "No", "Manual", "Auto", "Auto & Manual"; not set
// selects nothing; an item above 0 stores index - 1, the others leave.
int32_t AutoHyphToIndex(int16_t autoHyph);
void IndexToAutoHyph(int32_t index, int16_t& autoHyph);

// Yes/no bytes as check states: 0 off, 1 on, anything else indeterminate.
Qt::CheckState ByteToCheckState(uint8_t value);
uint8_t CheckStateToByte(Qt::CheckState state);

// Margin line numbers: the three lists (kind 0..6, every n-th line 0..30,
// minimal width 0..7) and MarginNr. Not set selects nothing; -1 reads as
// no selection.
struct TMarginNrChoice {
    int32_t Lines = -1;
    int32_t LineNr = -1;
    int32_t LeadingSpaces = -1;
};
TMarginNrChoice MarginNrToChoice(int32_t marginNr);
// With a kind chosen MarginNr is rebuilt from the choice; without, left.
void ChoiceToMarginNr(const TMarginNrChoice& choice, int32_t& marginNr);
// "Print Every" and "Minimal Width" apply to "Page", "Chapter" and "Column".
bool LineNrListsEnabled(int32_t linesIndex);

// Tenths (of a point) shown with one decimal; hundredths (of a centimetre
// as tenths of a millimetre / 100) with two; not set shows empty.
QString TenthsToEditText(int32_t value);
QString HundredthsToEditText(int32_t value);
// A text that is a number stores it times ten (a half to the even
// neighbour); an empty one or no number leaves the field.
void ReadTenthsEdit(const QString& text, int32_t& field);
void ReadHundredthsEdit(const QString& text, int32_t& field);

// A margin part follows the confirmed paragraph (working, with the caller's
// paragraph callerParagraph): fields the margin part shares with the old
// paragraph and that were not changed in the margin part's own dialog take
// the new paragraph's values; an unedited From Margin moves with the
// paragraph's, and with its width too when the margin lies to the right of
// the paragraph. Left, right, indent and the spacing above and below never
// follow.
void FollowParagraph(TAbsatzTeil& margin, const TAbsatzTeil& callerMargin, const TAbsatzTeil& working,
                     const TAbsatzTeil& callerParagraph);

}  // namespace ParagraphFields
