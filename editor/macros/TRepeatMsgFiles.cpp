// Macro files: saving, loading, and playing them.
#include "core/SystemHelpers.h"
#include "core/TPreferences.h"
#include "document/container/TExportFile.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroState.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

// Macro files are a few kilobytes; anything far larger is no macro file and
// would only fill memory.
constexpr qint64 MaxMacroFileBytes = 64 << 20;

constexpr int32_t MacroLoadedText = 216;
constexpr int32_t MacroCaption = 1160;
constexpr int32_t OpenMacroCaption = 469;
constexpr int32_t DamagedMacroText = 1230;
constexpr int32_t PlayOutsideMacroText = 1231;

// The reasons a macro file cannot be written that the system would give
// only in terms of the temporary file beside it.
void RefuseUnfitMacroFile(const QString& fileName)
{
    if (fileName.isEmpty())
        throw EFileError("no file name was given for the macro", EINVAL);
    const QFileInfo info(fileName);
    if (info.isDir())
        throw EFileError(fileName.toStdString() + " is a folder", EISDIR);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw EFileError("the folder of " + fileName.toStdString() + " does not exist", ENOENT);
}

void RememberFolder(const QString& fileName)
{
    if (!fileName.isEmpty())
        MacroState().MacroFolder = QFileInfo(fileName).absolutePath();
}

// The lines of a file, each without its CR LF (or a bare LF); empty lines
// at the end are no part of the macro.
QList<QByteArray> LinesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

bool IsMacroFileName(const QString& FileName)
{
    return QFileInfo(FileName).suffix().compare(QLatin1String("qxm"), Qt::CaseInsensitive) == 0;
}

QString TRepeatMsg::OpenMacroDlg()
{
    const QString name = MacroFileDialogs().OpenMacroFile(MacroState().MacroFolder);
    RememberFolder(name);
    return name;
}

bool TRepeatMsg::SaveMacro(const QString& FN)
{
    if (FMsgs.empty())
        return false;
    QString name = FN;
    if (name.isEmpty()) {
        name = MacroFileDialogs().SaveMacroFile(MacroState().MacroFolder);
        if (name.isEmpty())
            return false;
        RememberFolder(name);
    }
    try {
        WriteMacro(name);
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(FileErrorText(e), LoadStr(MacroCaption), MsgBox::Ok | MsgBox::IconError);
        return false;
    }
    return true;
}

void TRepeatMsg::WriteMacro(const QString& FileName)
{
    if (FMsgs.empty())
        throw EQrxError("No macro has been recorded or loaded; there is nothing to save.");
    RefuseUnfitMacroFile(FileName);
    QByteArray bytes;
    for (const auto& M : FMsgs)
        bytes += M->ToLine() + "\r\n";
    WriteExportFile(FileName, bytes);
    FFileName = FileName;
}

// A line that is no message rejects the whole file: a damaged file played
// in part would do something else than what was recorded.
bool TRepeatMsg::LoadMacro(const QString& FN)
{
    const QString name = FN.isEmpty() ? OpenMacroDlg() : FN;
    if (name.isEmpty())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMacroFileBytes) {
        BeepWarning();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    TMsgList msgs;
    const QList<QByteArray> lines = LinesOf(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            msgs.push_back(std::make_unique<TMacroMsg>(lines[i]));
        } catch (const ESilentAbort&) {
            ResFmtMessageBox(DamagedMacroText, OpenMacroCaption, {name, QString::number(i + 1)},
                             MsgBox::Ok | MsgBox::IconError);
            return false;
        }
    }
    Clear();
    FMsgs = std::move(msgs);
    FFileName = name;
    UpdateMacroCommands();
    if (TWindowHost* host = TWindowHost::Current())
        host->SetStatusLine(LoadStr(MacroLoadedText));
    return true;
}

bool TRepeatMsg::PlayMacroFromDisk(const QString& FN)
{
    if (FN.isEmpty())
        return true;
    const bool recording = FIsRecording && !MacroState().MacroExecuting;
    FRepMsg->SetMsg(MacroIds::MsgCommand, MacroIds::CmdPlayMacro, 0);
    FRepMsg->SetData(rm_WideText, StrToData(FN));
    if (recording)
        AddMsg(FRepMsg->Clone());
    Clear();
    LoadMacro(FN);
    const bool played = Play(1);
    MacroState().MacroStop = false;
    return played;
}

bool TRepeatMsg::PlayMacroFromDisk()
{
    return PlayMacroFromDisk(OpenMacroDlg());
}

void PlayQuickMacro(int32_t Nr)
{
    const QStringList& files = Preferences().QuickMacroFiles;
    if (Nr < 1 || Nr > 12 || Nr > files.size())
        return;
    const QString& name = files.at(Nr - 1);
    if (!name.isEmpty())
        PlayMacroFile(name);
}

bool PlayMacroFromFileDialog()
{
    TRepeatMsg macro;
    return macro.PlayMacroFromDisk();
}

bool PlayMacroFile(const QString& FN)
{
    TRepeatMsg macro;
    return macro.PlayMacroFromDisk(FN);
}

bool PlayOutsideMacroFile(const QString& FN)
{
    const uint32_t flags = MsgBox::YesNo | MsgBox::IconQuestion | MsgBox::DefButton2;
    if (ResFmtMessageBox(PlayOutsideMacroText, OpenMacroCaption, {QFileInfo(FN).absoluteFilePath()}, flags) !=
        MsgBox::IdYes)
        return false;
    return PlayMacroFile(FN);
}
