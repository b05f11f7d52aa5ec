/*
 * Passes editor events on to the one recorder that RepeatMsg() returns. Keys and characters travel
 * with a modifier set, texts as UTF-8 or wide data, commands with a number or typed data.
 * RecordItem is called for what is just recorded, SetAndRecord for what becomes the repeatable
 * command as well. A failed search takes another path: it raises a stop flag in MacroState()
 * instead of recording something.
 */
#include "editor/macros/MacroRecording.h"

#include "document/text/store/TUndo.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroState.h"
#include "editor/macros/TRepeatMsg.h"

using namespace MacroIds;

bool MacroIsRecording()
{
    return RepeatMsg().IsRecording();
}

bool MacroIsPlaying()
{
    return MacroPlaying();
}

void MacroRecordKey(int32_t key, uint32_t shiftState)
{
    // Keeps the three modifier bits 1, 2 and 4: a state of 13 is stored as 5, Shift with Ctrl.
    const uint16_t shift = uint16_t(shiftState & 7);
    if (uint32_t(key) == VkDelete)
        RepeatMsg().SetAndRecord(MsgKeyDown, uint32_t(key), rm_ShiftState, &shift, 0);
    else
        RepeatMsg().RecordItem(MsgKeyDown, uint32_t(key), rm_ShiftState, &shift);
}

void MacroRecordChar(int32_t message, uint32_t code, uint32_t shiftState)
{
    const uint16_t shift = uint16_t(shiftState & 7);
    RepeatMsg().RecordItem(uint32_t(message), code, rm_ShiftState, &shift);
}

void MacroRecordText(int32_t message, const QString& text)
{
    if (uint32_t(message) == CmdInsertText) {
        // A named local, because constData() points into it during the call.
        const QByteArray markup = text.toUtf8();
        RepeatMsg().RecordItem(MsgCommand, CmdInsertText, rm_Text, markup.constData());
        return;
    }
    RepeatMsg().RecordItem(uint32_t(message), 0, rm_WideText, TRepeatMsg::StrToData(text));
}

void MacroRecordCommand(int32_t command, int32_t param)
{
    RepeatMsg().RecordItem(MsgCommand, uint32_t(command), param);
}

void MacroSetAndRecordCommand(int32_t command, int32_t param)
{
    RepeatMsg().SetAndRecord(MsgCommand, uint32_t(command), param);
}

void MacroSetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data)
{
    RepeatMsg().SetAndRecord(MsgCommand, uint32_t(command), typ, data, 0);
}

void MacroRecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data)
{
    RepeatMsg().RecordItem(MsgCommand, uint32_t(command), typ, data);
}

bool MacroCanRepeat()
{
    return RepeatMsg().CanRepeat();
}

void MacroDoRepeat()
{
    RepeatMsg().DoRepeat(0);
}

void MacroSearchFailed()
{
    // Outside a running macro message no stop request is left behind.
    if (MacroState().MacroExecuting)
        MacroState().MacroStop = true;
}
