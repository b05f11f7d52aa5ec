// Macro files: saving, loading, and playing them.
#include "core/TPreferences.h"
#include "document/container/TExportFile.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroState.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/FormattedMessages.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TFileOps.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>

namespace {

// Macro files are a few kilobytes; anything far larger is no macro file and
// would only fill memory.
constexpr qint64 MaxMacroFileBytes = 64 << 20;

// Keys into the string table. MacroCaption titles the errors of saving; OpenMacroCaption titles
// those of loading and the question in PlayOutsideMacroFile, and is the number OpenMacroFile uses
// for its dialog.
constexpr int32_t MacroLoadedText = 216;
constexpr int32_t MacroCaption = 1160;
constexpr int32_t OpenMacroCaption = 469;
constexpr int32_t DamagedMacroText = 1230;
constexpr int32_t EmptyMacroText = 5380;
constexpr int32_t LargeMacroText = 5381;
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
    // A bare name such as "a.qxm" is resolved against the current folder, so a relative name is
    // checked as well.
    if (!QFileInfo(info.absolutePath()).isDir())
        throw EFileError("the folder of " + fileName.toStdString() + " does not exist", ENOENT);
}

void RememberFolder(const QString& fileName)
{
    // A cancelled dialog keeps the folder remembered before.
    if (!fileName.isEmpty())
        MacroState().MacroFolder = QFileInfo(fileName).absolutePath();
}

// The lines of a file, each without its CR LF (or a bare LF); empty lines
// at the end are no part of the macro.
QList<QByteArray> LinesOf(const QByteArray& bytes)
{
    // "A\r\nB\r\n" splits into "A\r", "B\r" and an empty rest, and ends as "A" and "B". An empty
    // file splits into one empty line, which is removed below, so the list comes back empty.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Only the end is trimmed: an empty line between messages stays, so that the line numbers in
    // error texts match the file.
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
    // Tested here because the handler below takes only EFileError, while WriteMacro reports an
    // empty macro with EQrxError.
    if (FMsgs.empty())
        return false;
    QString name = FN;
    if (name.isEmpty()) {
        name = MacroFileDialogs().SaveMacroFile(MacroState().MacroFolder);
        if (name.isEmpty())
            return false;
        // Done before writing, so the next dialog opens in this folder even when the write fails.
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
    // The last line gets its CR LF too; LinesOf drops the empty rest this leaves when the file is
    // read.
    for (const auto& M : FMsgs)
        bytes += M->ToLine() + "\r\n";
    WriteExportFile(FileName, bytes);
    // Reached only when the write has succeeded; after a failure the macro keeps its earlier name.
    FFileName = FileName;
}

bool TRepeatMsg::LoadMacro(const QString& FN)
{
    const QString name = FN.isEmpty() ? OpenMacroDlg() : FN;
    if (name.isEmpty())
        return false;
    try {
        ReadMacro(name);
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(FileErrorText(e), LoadStr(OpenMacroCaption), MsgBox::Ok | MsgBox::IconError);
        return false;
    } catch (const EQrxError& e) {
        TAppContext::Current().UI().MessageBox(QString::fromUtf8(e.what()), LoadStr(OpenMacroCaption),
                                               MsgBox::Ok | MsgBox::IconError);
        return false;
    }
    return true;
}

// A line that is no message rejects the whole file: a damaged file played
// in part would do something else than what was recorded.
void TRepeatMsg::ReadMacro(const QString& FileName)
{
    if (FileName.isEmpty())
        throw EFileError("no file name was given for the macro", EINVAL);
    if (QFileInfo(FileName).isDir())
        throw EFileError(FileName.toStdString() + " is a folder", EISDIR);
    TFileOps& files = TAppContext::Current().Files();
    // The descriptor has one owner at a time: this method until QFile has opened it, then QFile,
    // which closes it on each way out, exceptions included. If QFile refuses it, it is closed here
    // by hand.
    const int fd = files.Open(FileName, O_RDONLY);
    if (fd < 0)
        throw EFileError("cannot open the macro file " + FileName.toStdString(), errno);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        files.Close(fd);
        throw EFileError("cannot read the macro file " + FileName.toStdString(), EIO);
    }
    // Checked before readAll, which would take the whole file into memory. The shift turns the
    // limit back into megabytes for the text, 64.
    if (file.size() > MaxMacroFileBytes)
        throw EQrxError(FmtLoadStr(LargeMacroText, {FileName, QString::number(MaxMacroFileBytes >> 20)}).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError("cannot read the macro file " + FileName.toStdString(), EIO);
    file.close();
    // Collected apart from FMsgs, so that a bad line further down leaves the present macro as it
    // was.
    TMsgList msgs;
    const QList<QByteArray> lines = LinesOf(bytes);
    if (lines.isEmpty())
        throw EQrxError(FmtLoadStr(EmptyMacroText, {FileName}).toStdString());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            msgs.push_back(std::make_unique<TMacroMsg>(lines[i]));
        } catch (const ESilentAbort&) {
            throw EQrxError(FmtLoadStr(DamagedMacroText, {FileName, QString::number(i + 1)}).toStdString());
        }
    }
    // Nothing before this point has changed the macro; from here on the file is accepted.
    Clear();
    FMsgs = std::move(msgs);
    FFileName = FileName;
    UpdateMacroCommands();
    if (TWindowHost* host = TWindowHost::Current())
        host->SetStatusLine(LoadStr(MacroLoadedText));
}

bool TRepeatMsg::PlayMacroFromDisk(const QString& FN)
{
    // This is what a cancelled dialog hands over through the overload without argument; it counts
    // as success, since nothing failed.
    if (FN.isEmpty())
        return true;
    const bool recording = FIsRecording && !MacroState().MacroExecuting;
    FRepMsg->SetMsg(MacroIds::MsgCommand, MacroIds::CmdPlayMacro, 0);
    // The repeatable command becomes "play this file", holding the file's name rather than its
    // messages, so a repeat reads the file again.
    FRepMsg->SetData(rm_WideText, StrToData(FN));
    if (recording)
        AddMsg(FRepMsg->Clone());
    Clear();
    if (!LoadMacro(FN))
        return false;
    // False here means that Esc stopped the play; a message that fails leaves by exception
    // instead.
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
    // Slots count from 1 and the list from 0, so slot 3 reads entry 2. The list may hold fewer
    // than 12 names; a slot past its end does nothing.
    if (Nr < 1 || Nr > 12 || Nr > files.size())
        return;
    const QString& name = files.at(Nr - 1);
    if (!name.isEmpty())
        PlayMacroFile(name);
}

bool PlayMacroFromFileDialog()
{
    // A macro of its own, so the messages held by the program's recorder are not replaced by those
    // of the file.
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
    // The second button, No, is the default, so pressing Enter by habit does not start the macro.
    // Any answer but Yes refuses.
    const uint32_t flags = MsgBox::YesNo | MsgBox::IconQuestion | MsgBox::DefButton2;
    if (ResFmtMessageBox(PlayOutsideMacroText, OpenMacroCaption, {QFileInfo(FN).absoluteFilePath()}, flags) !=
        MsgBox::IdYes)
        return false;
    return PlayMacroFile(FN);
}
