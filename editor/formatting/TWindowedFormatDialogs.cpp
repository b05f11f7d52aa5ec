#include "editor/formatting/TWindowedFormatDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"

bool TWindowedFormatDialogs::FontDialog(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed)
{
    return ExecuteSchriftDlg(Owner, Schrift, OpenType, AllowGrayed);
}

bool TWindowedFormatDialogs::ParagraphDialog(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs,
                                             int32_t OpenType)
{
    return ExecuteAbsatzDlg(Owner, Absatz, Mrgs, DelTabs, OpenType);
}

bool TWindowedFormatDialogs::TabsDialog(QWidget* Owner, TAbsatz& Absatz, bool DelTabs)
{
    return ExecuteTabulatorDlg(Owner, Absatz, DelTabs);
}
