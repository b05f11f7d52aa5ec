#pragma once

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
