#include "app/TWindowedLaunchedDialogs.h"

#include "resources/StringTable.h"

#include <QInputDialog>

namespace {

constexpr int32_t NotesKind = 2;

}  // namespace

int32_t TWindowedLaunchedDialogs::AppNotNrDialog(QWidget* Owner, int32_t Count, int32_t Kind, int32_t Selected)
{
    const QString what = LoadStr(Kind == NotesKind ? 2 : 3);
    bool ok = false;
    const int n = QInputDialog::getInt(Owner, QStringLiteral("Show ") + what, what, Selected, 1, Count, 1, &ok);
    return ok ? int32_t(n) : 0;
}
