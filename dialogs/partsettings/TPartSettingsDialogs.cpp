#include "dialogs/partsettings/TPartSettingsDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TAppContext.h"

#include <QDialog>

namespace {

struct TPartSettingsDialogsSlot {
    std::unique_ptr<TPartSettingsDialogs> Dialogs = std::make_unique<TPartSettingsDialogs>();
};

}  // namespace

bool TWindowedPartSettingsDialogs::Schrift(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed)
{
    return ExecuteSchriftDlg(Owner, Schrift, OpenType, AllowGrayed);
}

// The launcher takes the raster as it stands and changes only the flags.
bool TWindowedPartSettingsDialogs::ReferenceFlags(QWidget* Owner, uint32_t& Flags, uint32_t& Raster)
{
    return ExecuteReferenceFlgDlg(Owner, Flags, Raster) == QDialog::Accepted;
}

bool TWindowedPartSettingsDialogs::Transliteration(QWidget* Owner, QString& FileName)
{
    return ExecuteTransliterationDlg(Owner, FileName);
}

TPartSettingsDialogs& PartSettingsDialogs()
{
    return *TAppContext::Current().Global<TPartSettingsDialogsSlot>().Dialogs;
}

void SetPartSettingsDialogs(std::unique_ptr<TPartSettingsDialogs> dialogs)
{
    TAppContext::Current().Global<TPartSettingsDialogsSlot>().Dialogs = std::move(dialogs);
}
