#include "app/TWindowedLaunchedDialogs.h"

#include "resources/StringTable.h"

#include <QInputDialog>

int32_t TWindowedLaunchedDialogs::AppNotNrDialog(QWidget* Owner, int32_t Count, int32_t Kind, int32_t Selected)
{
    const QString what = LoadStr(Kind == NotesPartKind ? 2 : 3);
    bool ok = false;
    const int n = QInputDialog::getInt(Owner, QStringLiteral("Show ") + what, what, Selected, 1, Count, 1, &ok);
    return ok ? int32_t(n) : 0;
}
