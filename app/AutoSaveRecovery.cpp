/*
 * Goes through the keys of one settings section, each key being the path of a copy, and lets no
 * failed open stop the rest.
 */
#include "app/AutoSaveRecovery.h"

#include "core/files/TQRXIniFile.h"
#include "document/TDateien.h"
#include "platform/TUserInteraction.h"

#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("AutoRecover");
constexpr int32_t SFileMissing = 108, SFileError = 19;

}  // namespace

void RestoreAutoSaveCopies()
{
    for (const QString& copy : Settings().ReadSection(Section)) {
        if (QFileInfo(copy).isFile()) {
            try {
                Dateien().Get(copy, true, nullptr);
            } catch (...) {
                // a copy that does not open is left for the user to find
            }
            // This loop leaves the entry of an existing file in place, opened or not.
            continue;
        }
        ResFmtMessageBox(SFileMissing, SFileError, {copy}, MsgBox::Ok | MsgBox::IconWarning);
        Settings().DeleteKey(Section, copy);
    }
}
