/*
 * Starts the font, drop-capital and paragraph dialogs through the RunModal template, handing on
 * the owner, the caller's record and the options.
 */
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "dialogs/fontparagraph/DropCapLauncher.h"
#include "dialogs/fontparagraph/TAbsatzDlg.h"
#include "dialogs/fontparagraph/TDropCapDlg.h"
#include "dialogs/fontparagraph/TSchriftDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"

bool ExecuteSchriftDlg(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed)
{
    // AllowGrayed and OpenType change places here; both are int32_t, so a mix-up would still
    // compile.
    return RunModal<TSchriftDlg>(Owner, Schrift, AllowGrayed, OpenType);
}

bool ExecuteDropCapDlg(QWidget* Owner, TDropCap& DropCap, int32_t AllowGrayed, int32_t OpenType)
{
    return RunModal<TDropCapDlg>(Owner, DropCap, AllowGrayed, OpenType);
}

bool ExecuteAbsatzDlg(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType)
{
    return RunModal<TAbsatzDlg>(Owner, Absatz, Mrgs, DelTabs, OpenType);
}
