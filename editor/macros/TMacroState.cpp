/*
 * Gives the macro code its shared state and its file dialogs, both reached through the current
 * application context. MacroFileDialogs builds Qt's dialogs on first use unless others were set
 * before.
 */
#include "editor/macros/TMacroState.h"

#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString MacroFilter = QStringLiteral("QRX Macros (*.qxm)");

QString WithExtension(const QString& name)
{
    // An empty name means a cancelled dialog and has to stay empty. "run" becomes "run.qxm", while
    // "run.v2" already has a suffix and is kept.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".qxm");
}

}  // namespace

QString TQtMacroFileDialogs::OpenMacroFile(const QString& folder)
{
    return QFileDialog::getOpenFileName(nullptr, LoadStr(469), folder, MacroFilter);
}

QString TQtMacroFileDialogs::SaveMacroFile(const QString& folder)
{
    return WithExtension(QFileDialog::getSaveFileName(nullptr, QString(), folder, MacroFilter));
}

TMacroState& MacroState()
{
    return TAppContext::Current().Global<TMacroState>();
}

TMacroFileDialogs& MacroFileDialogs()
{
    TMacroState& state = MacroState();
    if (!state.FileDialogs)
        state.FileDialogs = std::make_unique<TQtMacroFileDialogs>();
    return *state.FileDialogs;
}

void UpdateMacroCommands()
{
    if (MacroState().UpdateMacro)
        MacroState().UpdateMacro();
}

void StoreShiftState(uint32_t shiftState)
{
    TMacroState& state = MacroState();
    // The mask drops the bits above Ctrl: 9 is stored as 1.
    if (!state.MacroExecuting)
        state.MacroShiftState = uint16_t(shiftState & 7);
}
