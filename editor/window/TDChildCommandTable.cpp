/*
 * Answers questions about a command id by scanning fixed tables: who takes it, how it is recorded,
 * which undo step it closes, which command applies its dialog's result and what form its argument
 * has. The tables are not checked against one another, so a new id has to be entered in each one
 * that concerns it. An id left out gets the neutral answer: no takers, not recorded, step 0, no
 * applying command, a number as argument. No state is kept, so calls may come in any order.
 */
#include "editor/window/TDChildCommandTable.h"

#include <algorithm>
#include <initializer_list>

namespace TDChildCommands {

namespace {

// Both ends belong to the range, so a single id is written twice, as in {41133, 41133}.
struct TRange {
    int32_t first, last;
};

bool InRanges(std::initializer_list<TRange> ranges, int32_t id)
{
    return std::any_of(ranges.begin(), ranges.end(), [id](const TRange& r) { return id >= r.first && id <= r.last; });
}

struct TTakerRow {
    int32_t first, last;
    uint8_t takers;
};

// The ids of the window classes; rows name the kinds that take them, and
// every id of the tables not listed is taken by every kind. Object menus,
// zoom buttons and the print preview's ids are no window's.
constexpr TTakerRow SpecialTakers[] = {
    {122, 122, TxtWnd | AppNotWnd},   {126, 127, TxtWnd},
    {41012, 41014, TxtWnd},           {41016, 41017, TxtWnd},
    {41020, 41021, TxtWnd},           {41029, 41029, TxtWnd},
    {41034, 41034, TxtWnd | AppNotWnd}, {41036, 41036, TxtWnd | AppNotWnd},
    {41038, 41039, AppWnd},           {41050, 41050, AppNotWnd},
    {41054, 41056, AppWnd},           {41058, 41058, AppWnd},
    {41060, 41069, AppWnd},           {41074, 41074, HdlWnd},
    {41081, 41086, AppNotWnd},        {41087, 41087, TxtWnd | AppNotWnd},
    {41089, 41089, AppNotWnd},        {41265, 41265, TxtWnd},
    {41267, 41267, HdlWnd},           {41270, 41270, AppNotWnd},
    {41278, 41279, TxtWnd},           {41280, 41280, AppWnd},
    {41286, 41286, TxtWnd},           {41300, 41300, AppWnd},
    {41315, 41317, AppWnd},           {41330, 41330, TxtWnd},
    {41331, 41332, AppNotWnd},        {41333, 41333, AppWnd},
    {41348, 41348, AppWnd},           {41273, 41274, AppNotWnd},
    {41276, 41277, AppNotWnd},
};

// Every id a document window knows (before the class rows narrow them).
bool IsWindowCommand(int32_t id)
{
    // An id in a gap, such as 119 or 41037, has no takers even if a row of SpecialTakers covers
    // it, so a new window command must be entered here first.
    return InRanges({{101, 117}, {120, 142},
                     {24320, 24323}, {24325, 24325},
                     {40975, 40975}, {40978, 40978}, {40980, 40981},
                     {40990, 40991}, {41000, 41001},
                     {41010, 41018}, {41020, 41023}, {41025, 41036}, {41038, 41072}, {41074, 41075},
                     {41081, 41093}, {41095, 41096},
                     {41103, 41112}, {41122, 41126}, {41130, 41131}, {41133, 41133}, {41135, 41135},
                     {41138, 41149}, {41151, 41158},
                     {41260, 41277}, {41278, 41304}, {41307, 41318},
                     {41320, 41320}, {41322, 41322}, {41325, 41327}, {41330, 41333},
                     {41336, 41337}, {41342, 41348}},
                    id);
}

struct TStepRow {
    int32_t first, last, step;
};

constexpr TStepRow Steps[] = {
    {101, 110, 1114},     {111, 111, 1108},     {112, 117, 1113},     {120, 120, 1113},
    {121, 121, 1114},     {122, 122, 1143},     {124, 125, 1114},     {126, 126, 1145},
    {128, 128, 1113},     {129, 129, 1111},     {130, 134, 1114},     {135, 139, 1113},
    {140, 140, 1114},     {141, 141, 1124},     {142, 142, 1125},
    {24320, 24320, 1128}, {24322, 24322, 1121}, {24323, 24323, 1128},
    {40991, 40991, 1142},
    {41010, 41011, 1127}, {41012, 41012, 1146}, {41014, 41014, 1152}, {41015, 41015, 1136},
    {41016, 41017, 1139}, {41020, 41021, 1139}, {41025, 41025, 1105}, {41026, 41027, 1131},
    {41028, 41028, 1105}, {41032, 41032, 1141}, {41034, 41034, 1143}, {41036, 41036, 1138},
    {41038, 41038, 1119}, {41039, 41039, 1117}, {41041, 41041, 1126}, {41044, 41044, 1159},
    {41046, 41046, 1158}, {41047, 41047, 1150}, {41048, 41048, 1148}, {41051, 41051, 1173},
    {41053, 41053, 1130}, {41060, 41069, 1105}, {41070, 41070, 1121}, {41071, 41071, 1133},
    {41072, 41072, 1121}, {41074, 41074, 1172}, {41075, 41075, 1105}, {41081, 41087, 1138},
    {41089, 41089, 1140}, {41093, 41093, 1110}, {41103, 41112, 1114}, {41124, 41124, 1128},
    {41130, 41130, 1105}, {41133, 41133, 1163}, {41138, 41139, 1105}, {41260, 41260, 1129},
    {41261, 41261, 1105}, {41262, 41263, 1131}, {41265, 41265, 1144}, {41266, 41266, 1107},
    {41267, 41267, 1139}, {41268, 41270, 1138}, {41273, 41274, 1138}, {41276, 41277, 1138}, {41278, 41278, 1144}, {41279, 41279, 1145},
    {41282, 41283, 1134}, {41285, 41285, 1137}, {41290, 41295, 1135}, {41302, 41302, 1115},
    {41303, 41303, 1115}, {41304, 41304, 1132}, {41308, 41308, 1105}, {41309, 41309, 1109},
    {41310, 41311, 1116}, {41312, 41312, 1112}, {41315, 41315, 1118}, {41325, 41327, 1128},
    {41332, 41332, 1157}, {41333, 41333, 1166}, {41342, 41342, 1121}, {41343, 41344, 1171},
    {41348, 41348, 1174},
};

struct TDialogRow {
    int32_t id, applies;
};

// Dialog commands and the command that applies their result.
constexpr TDialogRow Dialogs[] = {
    {41030, 121},     {41031, 120},     {41035, 120},     {41289, 141},     {41345, 129},
    {41346, 111},     {41268, 41269},   {41282, 41283},   {41343, 41344},   {41088, 41264},
    {41070, 41342},   {41075, 41260},
};

}  // namespace

// Membership is tested first, then the first special row covering the id decides. So 41037 gives
// 0, 41013 lies in the row 41012 to 41014 and gives TxtWnd, and 41010 is known but has no row and
// gives AnyWnd.
uint8_t TakersOf(int32_t id)
{
    if (!IsWindowCommand(id))
        return 0;
    for (const TTakerRow& row : SpecialTakers)
        if (id >= row.first && id <= row.last)
            return row.takers;
    return AnyWnd;
}

// No id stands in two of the lists, so their order does not matter while that holds; an id entered
// twice would get the kind tested first. Only the id itself is judged: 41346 gives Dialog, while
// 111, which applies its result, gives None.
TRecordKind RecordKindOf(int32_t id)
{
    if (InRanges({{102, 110}, {112, 117}, {120, 121}, {124, 125}, {130, 141}, {40991, 40991}, {41028, 41028},
                  {41032, 41032}, {41038, 41039}, {41044, 41044}, {41046, 41046}, {41071, 41071},
                  {41074, 41074}, {41093, 41093}, {41103, 41112}, {41266, 41266}, {41290, 41295},
                  {41315, 41315}, {41325, 41327}, {41348, 41348}},
                 id))
        return TRecordKind::Repeatable;
    if (InRanges({{24320, 24323}, {24325, 24325}, {40990, 40990}, {41000, 41001}, {41010, 41012},
                  {41014, 41014}, {41018, 41018}, {41022, 41022}, {41041, 41041}, {41043, 41043},
                  {41045, 41045}, {41050, 41054}, {41056, 41058}, {41060, 41069}, {41081, 41087},
                  {41089, 41089}, {41091, 41091}, {41273, 41274}, {41276, 41277}, {41095, 41096}, {41122, 41126}, {41131, 41131},
                  {41135, 41135}, {41151, 41158}, {41275, 41275}, {41286, 41287}, {41300, 41300},
                  {41302, 41302}, {41313, 41313}, {41318, 41318}, {41332, 41332}},
                 id))
        return TRecordKind::Recorded;
    if (id == 41016 || id == 41017 || id == 41020 || id == 41021)
        return TRecordKind::PartNumber;
    // The Dialogs table decides here, so a new row there changes the recording as well.
    if (AppliedBy(id) != 0)
        return TRecordKind::Dialog;
    return TRecordKind::None;
}

// The first row covering the id decides: 41065 lies in 41060 to 41069 and gives 1105, while 127
// falls between the rows for 126 and 128 and gives 0.
int32_t StepOf(int32_t id)
{
    for (const TStepRow& row : Steps)
        if (id >= row.first && id <= row.last)
            return row.step;
    return 0;
}

// Zero can stand for no dialog because no row applies id 0. The way back is not unique: 41031 and
// 41035 both lead to 120.
int32_t AppliedBy(int32_t id)
{
    for (const TDialogRow& row : Dialogs)
        if (row.id == id)
            return row.applies;
    return 0;
}

// ArgFormOf gives both ids WideText, and the two have to agree.
bool TakesTemplateName(int32_t id)
{
    return id == 111 || id == 129;
}

// Does not ask whether a window knows the id. A dialog's result has the form of the applying id:
// 41030 itself gives Number, but 121, which applies it, gives Schrift.
TArgForm ArgFormOf(int32_t id)
{
    switch (id) {
    case 101:
    case 111:
    case 129:
    case 41072:
    case 41283:
    case 41284:
    case 41301:
    case 41344: return TArgForm::WideText;
    case 41260:
    case 41261:
    case 41262:
    case 41263: return TArgForm::Text;
    case 120: return TArgForm::Absatz;
    case 121: return TArgForm::Schrift;
    case 122: return TArgForm::Abschnitt;
    case 126: return TArgForm::Chapter;
    case 127: return TArgForm::Footnote;
    case 141: return TArgForm::Margin;
    default: return TArgForm::Number;
    }
}

TArgForm FindOptionArgForm(uint32_t wParam)
{
    // Only the low seven bits choose the option, so bit 7 makes no difference: 0x82 becomes 2 and
    // gives Schrift.
    switch (wParam & 0x7F) {
    case 1:
    case 4:
    case 11: return TArgForm::WideText;
    case 2: return TArgForm::Schrift;
    case 3: return TArgForm::Absatz;
    case 10: return TArgForm::Text;
    default: return TArgForm::Number;
    }
}


}  // namespace TDChildCommands
