/*
 * Decides for the part-number dialog and the sigla window whether to open anything or answer at
 * once. What does open comes from the object LaunchedDialogs() yields. The part numbers sit in the
 * application context, so a choice made in one call is offered again in the next.
 */
#include "dialogs/launchers/DialogLaunchers.h"

#include "core/TPreferences.h"
#include "dialogs/launchers/TLaunchedDialogs.h"
#include "platform/TAppContext.h"

namespace {

// The part numbers last chosen, for the run.
struct TLastAppNotNr {
    int32_t Notes = 1;
    int32_t Apparatus = 1;

    // Null for another kind: such a number is neither preselected nor remembered.
    int32_t* Of(int32_t kind)
    {
        if (kind == NotesPartKind)
            return &Notes;
        return kind == ApparatusPartKind ? &Apparatus : nullptr;
    }
};

}  // namespace

int32_t ExecuteAppNotNrDlg(QWidget* Owner, int32_t Count, int32_t Kind)
{
    int32_t* last = TAppContext::Current().Global<TLastAppNotNr>().Of(Kind);
    int32_t chosen = 1;
    if (last != nullptr && *last >= 1 && *last <= Count)
        chosen = *last;
    if (Count >= 2)
        chosen = LaunchedDialogs().AppNotNrDialog(Owner, Count, Kind, chosen);
    // With Count 0 the preset 1 is out of range and gives 0; with Count 1 it is returned and
    // remembered.
    if (chosen <= 0 || chosen > Count)
        return 0;
    if (last != nullptr)
        *last = chosen;
    return chosen;
}

bool ExecuteSiglaDlg(QWidget* Owner, TDateiFormat& Format, uint32_t Selection)
{
    TLaunchedDialogs& dialogs = LaunchedDialogs();
    if (dialogs.SiglaWindowExists()) {
        dialogs.BringUpSiglaWindow();
        return false;
    }
    if (Preferences().SiglaWindowStaysOnTop) {
        dialogs.ShowSiglaWindow(Owner, Format, Selection);
        return true;
    }
    return dialogs.ExecuteSiglaWindow(Owner, Format, Selection);
}
