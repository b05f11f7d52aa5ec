#pragma once

#include "core/TQRXMainBasic.h"

#include <cstdint>

// Numbers that macro files store: they must never change, or files made
// earlier (on any platform) play something else.
namespace MacroIds {

// Message numbers of the vocabulary.
constexpr uint32_t MsgKeyDown = 256;       // WParam the virtual key; modifiers as rm_ShiftState
constexpr uint32_t MsgChar = 258;          // WParam the character code; modifiers as rm_ShiftState
constexpr uint32_t MsgCommand = 273;       // WParam the command id; a value or typed data
constexpr uint32_t MsgFindOption = 1025;   // WParam the setting, plus ReplaceBit for the replace data
constexpr uint32_t MsgInsertString = 1026; // the text as rm_WideText
constexpr uint32_t MsgStartLoop = 1056;
constexpr uint32_t MsgEndLoop = 1057;

constexpr uint32_t ReplaceBit = 128;       // of a find option's WParam
constexpr uint32_t FindOptionText = 1;
constexpr uint32_t FindOptionTextType = 6;

// Commands the recorder itself names.
constexpr uint32_t CmdInsertText = 41260;  // marked-up text, rm_Text
constexpr uint32_t CmdPlayMacro = 41301;   // the file name, rm_WideText
constexpr uint32_t CmdFind = 41052;

// Virtual key codes of the keys the captions name.
constexpr uint32_t VkBack = 8, VkTab = 9, VkReturn = 13, VkEscape = 27, VkSpace = 32, VkPrior = 33,
                   VkNext = 34, VkEnd = 35, VkHome = 36, VkLeft = 37, VkUp = 38, VkRight = 39,
                   VkDown = 40, VkDelete = 46;

// The modifier set of rm_ShiftState.
constexpr uint16_t ShiftShift = 1, ShiftAlt = 2, ShiftCtrl = 4;

// The kind letter of a typed line; 0 for rm_None.
constexpr char KindLetters[] = {0, 'P', 'F', 'S', 'T', 'K', 'R', 'W', 'X', 'C', 'M', 'N', 'I'};
constexpr int32_t KindCount = int32_t(sizeof(KindLetters));

// rm_None for a letter of no kind.
constexpr TRepeatMsgTypen KindOfLetter(char letter)
{
    for (int32_t k = 1; k < KindCount; ++k)
        if (KindLetters[k] == letter)
            return TRepeatMsgTypen(k);
    return rm_None;
}

}  // namespace MacroIds
