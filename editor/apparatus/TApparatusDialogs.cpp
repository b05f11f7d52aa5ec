/*
 * Gives the apparatus and notes windows one source for their dialogs. Callers go through Current,
 * which hands out the installed object or else a built-in fallback, so they need no null test. The
 * fallback answers most commands with a notice and, where a result is due, false; only the message
 * with sigla is carried out in full, through the application's UI.
 */
#include "editor/apparatus/TApparatusDialogs.h"

#include "document/format/TDateiFormat.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/NotAvailable.h"

#include <QStringList>

namespace {

std::unique_ptr<TApparatusDialogs>& InstalledApparatusDialogs()
{
    static std::unique_ptr<TApparatusDialogs> dialogs;
    return dialogs;
}

}  // namespace

TApparatusDialogs& TApparatusDialogs::Current()
{
    static TApparatusDialogs fallback;
    return InstalledApparatusDialogs() ? *InstalledApparatusDialogs() : fallback;
}

// Takes ownership and destroys the object installed before, so a reference from Current must not
// be kept across this call.
void TApparatusDialogs::Install(std::unique_ptr<TApparatusDialogs> dialogs)
{
    InstalledApparatusDialogs() = std::move(dialogs);
}

// Both values stay untouched, and false tells the caller to treat it as cancelled.
bool TApparatusDialogs::ReferenceOptions(uint16_t&, uint16_t&)
{
    SayNotAvailable();
    return false;
}

bool TApparatusDialogs::FindSigla(TDatei&)
{
    SayNotAvailable();
    return false;
}

void TApparatusDialogs::ShowWitnessGroups(const std::vector<TWitnessReading>&, int32_t, const std::vector<TBlockMs>&,
                                          TDateiFormat&)
{
    SayNotAvailable();
}

// The witnesses follow the text as their sigla; one whose siglum is gone
// shows as its number, so none drops out of the message unseen.
void TApparatusDialogs::MessageWithSigla(const QString& Caption, const QString& Text, const std::vector<TBlockMs>& Mss,
                                         TDateiFormat& Format)
{
    QStringList sigla;
    for (const TBlockMs& ms : Mss) {
        const int32_t index = Format.SiglumIDToIndex(ms.Ms);
        sigla << (index >= 0 ? Format.Sigla[size_t(index)].ListBoxText() : QString::number(ms.Ms));
    }
    TAppContext::Current().UI().MessageBox(Text + QStringLiteral("\n\n") + sigla.join(u' '), Caption,
                                           MsgBox::Ok | MsgBox::IconInformation);
}
