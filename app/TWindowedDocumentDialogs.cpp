/*
 * Asks in a number box which notes or apparatus part to show, from 1 to the number of parts, and
 * reports 0 to the choice on Cancel.
 */
#include "app/TWindowedDocumentDialogs.h"

#include "app/mainwindow/TMainForm.h"
#include "resources/StringTable.h"

#include <QInputDialog>

int32_t TWindowedDocumentDialogs::ExecuteAppNotNrDlg(int32_t Count, int32_t Kind)
{
    return FChoice.Choose(Count, Kind, [](int32_t offered, int32_t count, int32_t kind) {
        const QString what = LoadStr(kind == TPartNumberChoice::NotesKind ? 2 : 3);
        bool ok = false;
        const int n = QInputDialog::getInt(MainForm(), QStringLiteral("Show ") + what, what, offered, 1, count, 1, &ok);
        return ok ? int32_t(n) : 0;
    });
}
