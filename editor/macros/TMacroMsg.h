#pragma once

#include "core/TQRXMainBasic.h"
#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "core/sections/TAbschnitt.h"
#include "core/sections/TChapter.h"
#include "core/sections/TFootnote.h"
#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <span>

class QWidget;

// A window message as the recorder keeps it; Result is not used.
struct TMacroMessage {
    uint32_t Msg = 0;
    uint32_t WParam = 0;
    int32_t LParam = 0;
    int32_t Result = 0;
};

// The value of kind rm_Mss: two witness lists and a rest text.
struct TMacroMss {
    std::span<const TMs> First;
    std::span<const TMs> Second;
    QByteArray Rest;
};

// The value a typed message hands to the window when it is performed,
// owned here until the call returns. LParam is what the window receives:
// the recorded LParam for rm_None, else a pointer to the value (a format
// record, zero-terminated UTF-16 for the text kinds, zero-terminated 8-bit
// text for rm_Text and rm_Mss, a 16-bit modifier set for rm_ShiftState).
class TMacroValue {
public:
    intptr_t LParam = 0;
    uint16_t ShiftState = 0;
    QString Text;       // rm_ParaVorlage, rm_FindText, rm_WideText
    QByteArray Bytes;   // rm_Text, rm_Mss
    TAbsatz Absatz;
    TSchrift Schrift;
    std::unique_ptr<TAbschnitt> Abschnitt;
    TChapter Chapter;
    TFootnote Footnote;
    TMargin Margin;
};

// One recorded message: the message, the kind of data that goes with it and
// the data in its text form (8-bit; UTF-8 for texts). A line of a macro file
// holds one message: "Msg,WParam,LParam" untyped, "Msg,WParam,0,L,data"
// typed, where L is the kind's letter and data runs to the line's end.
//
// SetData takes a pointer to a value of the kind: a format record (TAbsatz,
// TSchrift, TAbschnitt, TChapter, TFootnote, TMargin), zero-terminated UTF-16
// (char16_t) for rm_ParaVorlage, rm_FindText and rm_WideText, zero-terminated
// 8-bit text for rm_Text, a uint16_t modifier set for rm_ShiftState and a
// TMacroMss for rm_Mss.
class TMacroMsg {
public:
    TMacroMsg() = default;
    // Reads a line of a macro file; throws ESilentAbort for a line that is
    // no message.
    explicit TMacroMsg(QByteArrayView line);
    // Throws ESilentAbort when the value cannot be converted.
    TMacroMsg(uint32_t AMsg, uint32_t AWParam, int32_t ALParam, TRepeatMsgTypen ATyp = rm_None,
              const void* AData = nullptr);
    virtual ~TMacroMsg() = default;

    virtual void SetMessage(const TMacroMessage& message);
    virtual void SetMsg(uint32_t AMsg, uint32_t AWParam, int32_t ALParam);
    virtual bool SetData(TRepeatMsgTypen ATyp, const void* AData);

    std::unique_ptr<TMacroMsg> Clone() const;
    // The line of a macro file, without its line end.
    QByteArray ToLine() const;

    uint32_t Msg() const { return FMsg.Msg; }
    uint32_t WParam() const { return FMsg.WParam; }
    int32_t LParam() const { return FMsg.LParam; }
    TRepeatMsgTypen Typ() const { return FTyp; }
    const QByteArray& Data() const { return FData; }
    void SetWParam(uint32_t value) { FMsg.WParam = value; }
    void SetLParam(int32_t value) { FMsg.LParam = value; }

    // Typed views of the data; a view of another kind gives an undefined
    // record or an empty text.
    QString AsString() const;
    void SetAsString(const QString& text);
    TAbsatz AsAbsatz() const;
    void SetAsAbsatz(const TAbsatz& value) { SetData(rm_Absatz, &value); }
    TSchrift AsSchrift() const;
    void SetAsSchrift(const TSchrift& value) { SetData(rm_Schrift, &value); }
    TAbschnitt AsAbschnitt() const;
    void SetAsAbschnitt(const TAbschnitt& value) { SetData(rm_Abschnitt, &value); }
    TChapter AsChapter() const;
    void SetAsChapter(const TChapter& value) { SetData(rm_Chapter, &value); }
    TFootnote AsFootnote() const;
    void SetAsFootnote(const TFootnote& value) { SetData(rm_Footnote, &value); }
    TMargin AsMargin() const;
    void SetAsMargin(const TMargin& value) { SetData(rm_Margin, &value); }
    uint16_t AsShiftState() const;
    void SetAsShiftState(uint16_t value) { SetData(rm_ShiftState, &value); }

    bool CanRepeat() const { return FMsg.Msg != 0; }
    // Performs the message on the target window: with Exec 2 the command
    // target, else the active document window; nothing without one.
    void DoRepeat(int32_t Exec) const;
    // Reads and performs each line (the macro server's lines, any character
    // carried whole through its code escape); lines that are no message are
    // skipped.
    void Execute(const QStringList& Msgs);
    // The value the window receives when this message is performed.
    void MakeValue(TMacroValue& value) const;

    // The text the macro editor shows.
    QString Caption() const;
    // Which values the editor lets the user change: 1 WParam, 2 LParam.
    int32_t ParamsUsed() const;
    bool PushLoop() const;
    bool PopLoop() const;
    virtual bool LParamIsFlag() const { return false; }

private:
    void ReadLine(QByteArrayView line);

    TMacroMessage FMsg;
    TRepeatMsgTypen FTyp = rm_None;
    QByteArray FData;
};

// An 8-bit text as the recorder stores it: unchanged when it is valid UTF-8
// without byte 30; else taken in the legacy code page and made UTF-8, with
// every escape "byte 30, hex digits, byte 31" replaced by its character.
QByteArray StoreEightBitText(const QByteArray& text);
// The escapes "byte 30, hex digits, byte 31" replaced by their characters
// in UTF-8; anything else is kept.
QByteArray ResolveCodeEscapes(const QByteArray& text);
// Text as 8-bit macro-line bytes that come back whole: ASCII stays, every
// other character becomes its escape "byte 30, hex digits, byte 31" (a
// lone surrogate reads as U+FFFD), so no code page can lose a character.
QByteArray ToCodeEscapedText(const QString& text);
// The command name of a command id (the low 16 bits); empty for an id
// without a name.
QString MacroCommandName(uint32_t id);
