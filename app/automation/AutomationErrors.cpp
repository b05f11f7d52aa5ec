/*
 * Sorts a captured exception by throwing it again and catching it by type. Handlers are tried from
 * top to bottom, so the specific types must stay ahead of the general ones.
 */
#include "app/automation/AutomationErrors.h"

#include "platform/ErrorText.h"

TAutoError AutoErrorOf(std::exception_ptr error)
{
    const QString unexpected = QString::fromLatin1(AutoErrorUnexpected);
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const EFileError& e) {
        return {QString::fromLatin1(AutoErrorSystem), FileErrorText(e)};
    } catch (const EAutoNotServed& e) {
        return {QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        return {unexpected, QString::fromStdString(e.what())};
    } catch (...) {
        return {unexpected, QStringLiteral("An unknown error happened.")};
    }
}
