/*
 * Adds the witness commands to those of the entry window. Takes and Command each handle their own
 * ids and pass the rest to TAppNotWnd, so a new command needs a case in both. Block commands first
 * move the caret to the start of the witness block, then build or resolve from there. Inserted
 * text passes through ExIns, which drops siglum tags where they cannot stand, and FormClose
 * decides whether a temporary apparatus outlives its window. The search limit belongs to the
 * program context, not to one window.
 */
#include "editor/apparatus/TAppWnd.h"

#include "core/markup/MarkupAreas.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "editor/apparatus/TApparatusDialogs.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t BuildGroups = 41038;
constexpr int32_t ResolveSigla = 41039;
constexpr int32_t BuildSingleSigla = 41315;
constexpr int32_t FindMssAgain = 41054;
constexpr int32_t FindSiglaDialog = 41055;
constexpr int32_t FindSiglaAgainCmd = 41056;
constexpr int32_t FirstSiglumDigit = 41060;
constexpr int32_t LastSiglumDigit = 41069;
constexpr int32_t CountConstellationsCmd = 41280;
constexpr int32_t ShowWitnesses = 41316;
constexpr int32_t ShowVariantGroupsCmd = 41317;
constexpr int32_t ChangeReadingCmd = 41333;
constexpr int32_t RoadmapCmd = 41334;
constexpr int32_t MakePositiveCmd = 41348;

}  // namespace

TAppWnd::TAppWnd(TDCFile& AFile, TWindowHost& host) : TAppNotWnd(AFile, host) {}

TAppFile& TAppWnd::App() const
{
    // Unchecked like the cast in the base class: the part must be a TAppFile.
    return static_cast<TAppFile&>(Part());
}

QString TAppWnd::PartKindCaption() const
{
    return LoadStr(3);
}

namespace {

// One limit per program run, as the find window sets it.
struct TSearchLimit {
    int32_t Until = -1;
};

}  // namespace

int32_t& TAppWnd::SearchUntil()
{
    // Returned by reference, so an assignment through it sets the limit for the other windows as
    // well.
    return TAppContext::Current().Global<TSearchLimit>().Until;
}

bool TAppWnd::Takes(int32_t id) const
{
    switch (id) {
    case BuildGroups:
    case ResolveSigla:
    case BuildSingleSigla:
    case FindMssAgain:
    case FindSiglaDialog:
    case FindSiglaAgainCmd:
    case CountConstellationsCmd:
    case ShowWitnesses:
    case ShowVariantGroupsCmd:
    case ChangeReadingCmd:
    case MakePositiveCmd: return true;
    // Taken only while the part has a nonzero Criticus; Command does not test this again.
    case RoadmapCmd: return App().GetCriticus() != 0;
    default: return (id >= FirstSiglumDigit && id <= LastSiglumDigit) || TAppNotWnd::Takes(id);
    }
}

bool TAppWnd::Command(int32_t id, const TCommandArg& arg)
{
    if (id >= FirstSiglumDigit && id <= LastSiglumDigit) {
        // The ten ids map to the digits in order, so 41063 inserts a siglum tag around 3. The call
        // goes through the override below, so inside an area only the digit arrives.
        ExIns("{V\\" + QByteArray::number(id - FirstSiglumDigit) + "\\V}");
        return false;
    }
    switch (id) {
    case BuildGroups: {
        // Must come before the block is read, since GetPosCaret is then the start of the block and
        // not the place where the user left the caret.
        GoToBlockStart();
        int32_t B1 = 0, B2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        // Mode 2 builds only if a block is found at the caret, and uses the realm there; the two
        // commands below pass realm 0. SiglaBlockBilden closes the undo step itself, hence the
        // false.
        if (App().GetMssBlock(GetPosCaret(), B1, B2, mss, n))
            SiglaBlockBilden(B1, GetCaretSiglumRealm(), 2);
        return false;
    }
    case ResolveSigla:
    case BuildSingleSigla:
        GoToBlockStart();
        SiglaBlockBilden(GetPosCaret(), 0, id == ResolveSigla ? 0 : 1);
        return false;
    case FindMssAgain: FindAgain(false, true, 34); return false;
    case FindSiglaDialog:
        // The search starts only after the dialog is confirmed.
        if (Document() != nullptr && TApparatusDialogs::Current().FindSigla(*Document()))
            FindSiglaAgain();
        return false;
    case FindSiglaAgainCmd: FindSiglaAgain(); return false;
    case CountConstellationsCmd: CountConstellations(); return false;
    case ShowWitnesses: ShowBlockWitnesses(); return false;
    case ShowVariantGroupsCmd: ShowVariantGroups(); return false;
    // The result is passed on as the answer of Command, so that the caller closes the undo step if
    // the text changed.
    case ChangeReadingCmd: return App().ChangeReading(GetPosCaret());
    case RoadmapCmd: App().OpenRoadmap(); return false;
    case MakePositiveCmd: return App().MakeEntryPositive(GetPosCaret());
    default: return TAppNotWnd::Command(id, arg);
    }
}

// Inside an area a siglum tag would nest where it cannot stand; its text
// stays.
void TAppWnd::ExIns(const QByteArray& Txt)
{
    // Both ends count: a selection may begin inside an area although the caret stands outside it.
    // A mark below 0 means there is no selection to test.
    const bool inArea = !TextFlagAtCaret().IsText() || (GetPosMark() >= 0 && !Part().Pos2Flag(GetPosMark()).IsText());
    if (!inArea) {
        TAppNotWnd::ExIns(Txt);
        return;
    }
    QByteArray text = Txt;
    RemoveAreaMarkers(text, "V", 1);
    TAppNotWnd::ExIns(text);
}

// A temporary apparatus that is the last one is removed unless the user
// keeps it; an undo or redo that closes its window removes it without
// asking. Either way it is no longer temporary.
void TAppWnd::FormClose()
{
    TDatei* D = Document();
    TAppFile& app = App();
    if (D == nullptr || D->Format == nullptr || !app.Temporary) {
        TAppNotWnd::FormClose();
        return;
    }
    // Cleared before the question and the removal, so that a further call of FormClose would take
    // the plain path above.
    app.Temporary = false;
    TDateiFormat& format = *D->Format;
    // Only the last apparatus can go this way, because lowering the count drops the one at the
    // end. UndoOperating is tested before the message box, which keeps undo and redo free of
    // questions.
    if (app.Nr == format.nApp() &&
        (D->UndoOperating() || ResMessageBox(293, 292, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdNo)) {
        format.SetNApp(uint16_t(format.nApp() - 1), true);
        // Returns at once, since app refers to the part just removed and must not be used any
        // more.
        return;
    }
    TAppNotWnd::FormClose();
}
