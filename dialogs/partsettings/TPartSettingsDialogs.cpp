/*
 * Forwards each request to the launcher of its dialog and keeps the installed set in a slot of the
 * application context, which starts with the do-nothing base class.
 */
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

// The flags are a 16-bit word; the words change only on OK.
bool TWindowedPartSettingsDialogs::ReferenceFlags(QWidget* Owner, uint32_t& Flags, uint32_t& Raster)
{
    // Only the low 16 bits reach the dialog, so on OK higher bits come back as zero: 0x12345 left
    // unedited returns as 0x2345.
    uint16_t flags = uint16_t(Flags);
    uint16_t raster = uint16_t(Raster);
    if (ExecuteReferenceFlgDlg(Owner, flags, raster) != QDialog::Accepted)
        return false;
    Flags = flags;
    Raster = raster;
    return true;
}

bool TWindowedPartSettingsDialogs::Transliteration(QWidget* Owner, QString& FileName)
{
    return ExecuteTransliterationDlg(Owner, FileName);
}

TPartSettingsDialogs& PartSettingsDialogs()
{
    return *TAppContext::Current().Global<TPartSettingsDialogsSlot>().Dialogs;
}

// Destroys the previous set, so references taken earlier from PartSettingsDialogs() must not be
// used afterwards.
void SetPartSettingsDialogs(std::unique_ptr<TPartSettingsDialogs> dialogs)
{
    TAppContext::Current().Global<TPartSettingsDialogsSlot>().Dialogs = std::move(dialogs);
}
