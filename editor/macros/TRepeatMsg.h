#pragma once

#include "editor/macros/TMacroMsg.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class TRepeatMsg;

// Who started a recording to receive its messages: the macro editor. It
// keeps the recorder's macro from before (PushNM) until the recording stops.
class TMacroRecordClient {
public:
    virtual ~TMacroRecordClient() = default;
    // The messages just recorded, in M1.
    virtual void OnStopRecording(TRepeatMsg& M1) = 0;
    std::unique_ptr<TRepeatMsg> PushNM;
};

// A macro: a list of recorded messages, and the recorder that fills it.
// The program's one recorder, RepeatMsg(), also keeps the last repeatable
// command and plays macros. Macro files (".qxm") hold one message per line
// (TMacroMsg), 8-bit, each line ended by CR LF.
class TRepeatMsg {
public:
    TRepeatMsg();
    ~TRepeatMsg();
    TRepeatMsg(const TRepeatMsg&) = delete;
    TRepeatMsg& operator=(const TRepeatMsg&) = delete;

    bool IsRecording() const { return FIsRecording; }
    const QString& Filename() const { return FFileName; }
    void SetFilename(const QString& name) { FFileName = name; }
    TMacroRecordClient* RecordFor() const { return FRecordFor; }
    int32_t nMsg() const { return int32_t(FMsgs.size()); }
    TMacroMsg& Msg(int32_t i) { return *FMsgs.at(size_t(i)); }
    const TMacroMsg& Msg(int32_t i) const { return *FMsgs.at(size_t(i)); }
    bool CanPlay() const { return !FMsgs.empty(); }
    const TMacroMsg& RepMsg() const { return *FRepMsg; }

    void Clear();
    void AssignFrom(const TRepeatMsg& RM);
    std::unique_ptr<TRepeatMsg> Clone() const;
    void AddMsg(std::unique_ptr<TMacroMsg> M);

    // Appended while recording, unless a recorded message is being performed.
    void RecordItem(uint32_t AMsg, uint32_t AWParam, TRepeatMsgTypen ATyp, const void* AData);
    void RecordItem(uint32_t AMsg, uint32_t AWParam, int32_t ALParam);
    // Outside playback the message becomes the repeatable command; then it
    // is recorded. With Exec above 0 the repeatable command is performed at
    // once (Exec 2: on the command target).
    void SetAndRecord(uint32_t AMsg, uint32_t AWParam, int32_t ALParam);
    void SetAndRecord(uint32_t AMsg, uint32_t AWParam, TRepeatMsgTypen ATyp, const void* AData, int32_t Exec);
    void SetAndRecord(const TMacroMessage& AMsg);
    bool CanRepeat() const { return FRepMsg->CanRepeat(); }
    void DoRepeat(int32_t Exec) const { FRepMsg->DoRepeat(Exec); }
    // The form in which callers pass texts: zero-terminated UTF-16 of S,
    // valid while S lives.
    static const char16_t* StrToData(const QString& S);

    // RF (the macro editor, or none) receives the recorded messages at the end.
    void StartRecording(TMacroRecordClient* RF);
    void StopRecording();

    // Nr passes, or with 0 until stopped; false when Esc stopped the play.
    bool Play(int32_t Nr);

    // The window's save: false for an empty macro, a cancelled dialog or a
    // file that could not be written, which has been shown with its reason.
    // An empty name asks for one.
    bool SaveMacro(const QString& FN);
    // Writes the macro to FileName through a file beside it that takes its
    // place when complete, so a failed write leaves the earlier file whole.
    // Raises EQrxError for an empty macro and EFileError with the reason for
    // an empty name, a folder, a missing folder, a file no save may replace
    // (IsTakenTarget) and a failed write; the file is then unchanged.
    void WriteMacro(const QString& FileName);
    // The window's load: false when no name is chosen or ReadMacro failed,
    // whose reason has been shown; the macro is then unchanged. An empty
    // name asks.
    bool LoadMacro(const QString& FN);
    // Reads FileName into this macro. Raises EFileError with the reason for
    // a file that cannot be read or is too large for a macro file, and
    // EQrxError for one that holds no message or a line that is no
    // message; the macro is then unchanged.
    void ReadMacro(const QString& FileName);
    static QString OpenMacroDlg();
    // Loads FN into this macro and plays it once; an empty name plays
    // nothing and answers true, a file that cannot be loaded plays nothing
    // and answers false. Without argument asks for the file.
    bool PlayMacroFromDisk(const QString& FN);
    bool PlayMacroFromDisk();
    // Opens the macro editor on this macro (loading a file first when it is
    // empty); false when there is nothing to edit.
    bool Edit(QWidget* AOwner);

private:
    using TMsgList = std::vector<std::unique_ptr<TMacroMsg>>;
    static void PlayRange(const TMsgList& msgs, size_t start, size_t end, int32_t count, bool& escSeen);
    static void PlayMessage(const TMacroMsg& M, size_t index);
    static size_t EndOfLoop(const TMsgList& msgs, size_t start, size_t end);

    bool FIsRecording = false;
    QString FFileName;
    TMacroRecordClient* FRecordFor = nullptr;  // not owned; the editor stops the recording before it goes
    TMsgList FMsgs;
    std::unique_ptr<TMacroMsg> FRepMsg;
};

// The program's recorder, one per application context.
TRepeatMsg& RepeatMsg();

// Plays the file of quick-macro slot 1 to 12 when the slot names one.
void PlayQuickMacro(int32_t Nr);
// Asks for a macro file and plays it once.
bool PlayMacroFromFileDialog();
// Plays a macro file once (the user macro menu).
bool PlayMacroFile(const QString& FN);
// Plays a macro file that reached the program from outside its own menus
// (command line, file manager, a second start, the macro server) once the
// user has agreed to it: such a file may come from anyone.
bool PlayOutsideMacroFile(const QString& FN);
bool IsMacroFileName(const QString& FileName);
