#include "app/mainwindow/TMainForm.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

bool IsStillOpen(const TDatei* D)
{
    const std::vector<TDatei*> open = Dateien().GetAll();
    return std::find(open.begin(), open.end(), D) != open.end();
}

}  // namespace

// From a snapshot, the last loaded first: closing until no window is active
// would never reach a document without windows, and a document that stays
// open (its save failed) would be asked again and again for ever. A closed
// document may take combined documents with it, so each is looked up again
// before its turn.
void TMainForm::CloseFiles(bool Force)
{
    std::vector<TDatei*> snapshot = Dateien().GetAll();
    std::reverse(snapshot.begin(), snapshot.end());
    for (TDatei* D : snapshot) {
        if (!IsStillOpen(D))
            continue;
        const QString name = D->PathName();
        if (!D->M_Close(Force))
            throw EQrxError(QStringLiteral("The document \"%1\" was not closed.").arg(name).toStdString());
    }
}

// Nobody is left to hear of a document that stayed open but the user, and
// ending now would drop it: the program keeps running.
void TMainForm::ComServerLastRelease()
{
    try {
        CloseFiles(true);
    } catch (const ESilentAbort&) {
        return;
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), QStringLiteral("Lectiora"),
                                               MsgBox::Ok | MsgBox::IconWarning);
        return;
    }
    QCoreApplication::exit(0);
}
