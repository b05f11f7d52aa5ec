/*
 * Runs the settings dialog on one part and carries what changed over to related parts. The old
 * settings are copied first, because the dialog works on Part itself; after OK each related part
 * is given the old and the new state, so that it can take over the differences. Cancel passes
 * nothing on.
 */
#include "dialogs/partsettings/PartSettingsEditing.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"

#include <QDialog>
#include <memory>

namespace {

// A copy of the same kind, so that an apparatus or notes part passes on
// its own settings and not only those every part has.
std::unique_ptr<TDCFile> SettingsCopy(TDCFile& Part)
{
    std::unique_ptr<TDCFile> copy;
    if (auto* app = dynamic_cast<TAppFile*>(&Part))
        copy = TAppFile::CreateVirtual(Part.Datei(), app->Nr);
    else if (auto* notes = dynamic_cast<TNotFile*>(&Part))
        copy = TNotFile::CreateVirtual(Part.Datei(), notes->Nr);
    else
        copy = TDCFile::CreateVirtual(Part.Datei());
    copy->AssignFrom(Part);
    return copy;
}

}  // namespace

bool EditPartSettings(QWidget* Owner, TDCFile& Part, TDateiFormat& Frm)
{
    std::unique_ptr<TDCFile> before = SettingsCopy(Part);
    if (ExecuteAppNotSetDlg(Owner, Part, &Frm) != QDialog::Accepted)
        return false;
    // Read after the dialog, so the template Part has now decides which parts follow.
    const int32_t standard = Part.StandardTemplateID();
    for (int32_t i = 0; i < Frm.DCFileCount(); ++i) {
        TDCFile* part = Frm.DCFile(i);
        if (part == &Part)
            continue;
        const int32_t other = part->StandardTemplateID();
        if (other == standard || Frm.ParaVorlIsBasedOn(other, standard))
            part->TransferSettingsChanges(*before, Part, false);
    }
    return true;
}
