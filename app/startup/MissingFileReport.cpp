/*
 * Shows the missing-file box from a zero-delay timer, so the caller returns to the event loop
 * first.
 */
#include "app/startup/MissingFileReport.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QTimer>

void ReportMissingFileLater(QObject* owner, const QString& fileName)
{
    // The name is captured by copy, as the caller's string may be gone when the timer fires.
    QTimer::singleShot(0, owner, [fileName] {
        TAppContext::Current().UI().MessageBox(LoadStr(88) + QStringLiteral("\n\n") + fileName, LoadStr(19),
                                               MsgBox::Ok | MsgBox::IconWarning);
    });
}
