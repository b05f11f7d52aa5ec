#pragma once

#include "core/TQRXMainBasic.h"

#include <QString>
#include <cstdint>

// What the document windows hand the program's recorder (RepeatMsg) through
// their host's macro seams; hosts that record forward to these.
bool MacroIsRecording();
bool MacroIsPlaying();
// A navigation key (256); Delete also becomes the repeatable command.
void MacroRecordKey(int32_t key, uint32_t shiftState);
// A typed character (258) with its modifiers.
void MacroRecordChar(int32_t message, uint32_t code, uint32_t shiftState);
// Text passed in (1026) or a command with a marked-up text (41260).
void MacroRecordText(int32_t message, const QString& text);
// A command (273) with its value.
void MacroRecordCommand(int32_t command, int32_t param);
// A command (273) that becomes the repeatable command, with its value or
// with typed data (text kinds zero-terminated UTF-16, rm_Text 8-bit, records
// by pointer); the window performs it itself.
void MacroSetAndRecordCommand(int32_t command, int32_t param);
void MacroSetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data);
// A command (273) recorded only, with typed data.
void MacroRecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data);
bool MacroCanRepeat();
void MacroDoRepeat();
// A search found nothing: while a recorded message is performed the
// innermost repetition of the playing macro ends.
void MacroSearchFailed();
