/*
 * Wraps Qt's event delivery so that an exception ends only the event at hand, which then counts as
 * not handled.
 */
#include "app/startup/TGuardedApplication.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

void ReportEscapedError(const QString& text)
{
    // Without an application context there is no window to ask, and the error goes unshown.
    if (TAppContext::Exists())
        TAppContext::Current().UI().MessageBox(text, QStringLiteral("Error"), MsgBox::Ok | MsgBox::IconError);
}

}  // namespace

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool TGuardedApplication::Deliver(const std::function<bool()>& deliver)
{
    // ESilentAbort has to be caught ahead of the general handlers, or it would be reported a
    // second time.
    try {
        return deliver();
    } catch (const ESilentAbort&) {
        return false;  // the user has been told already
    } catch (const std::exception& e) {
        ReportEscapedError(QString::fromStdString(e.what()));
    } catch (...) {
        ReportEscapedError(QStringLiteral("An unexpected error occurred; the action was not completed."));
    }
    return false;
}
