#pragma once

#include <QKeyEvent>
#include <cstdint>

// The key codes the document window's key handling and the macro files
// use (the virtual-key numbers of the keyboard the program was made for).
constexpr int32_t VK_BACK = 8;
constexpr int32_t VK_TAB = 9;
constexpr int32_t VK_RETURN = 13;
constexpr int32_t VK_SHIFT = 16;
constexpr int32_t VK_CONTROL = 17;
constexpr int32_t VK_MENU = 18;
constexpr int32_t VK_ESCAPE = 27;
constexpr int32_t VK_SPACE = 32;
constexpr int32_t VK_PRIOR = 33;
constexpr int32_t VK_NEXT = 34;
constexpr int32_t VK_END = 35;
constexpr int32_t VK_HOME = 36;
constexpr int32_t VK_LEFT = 37;
constexpr int32_t VK_UP = 38;
constexpr int32_t VK_RIGHT = 39;
constexpr int32_t VK_DOWN = 40;
constexpr int32_t VK_DELETE = 46;
constexpr int32_t VK_APPS = 93;
constexpr int32_t VK_BROWSER_BACK = 166;
constexpr int32_t VK_BROWSER_FORWARD = 167;
constexpr int32_t VK_BROWSER_REFRESH = 168;
constexpr int32_t VK_OEM_MINUS = 189;

// The key code of a Qt key; 0 for keys without one. Letters and digits
// keep their upper-case character codes.
int32_t VirtualKeyOf(int qtKey);
// The shift state of Qt modifiers: bit value 1 Shift, 2 Alt, 4 Ctrl.
uint32_t ShiftStateOf(Qt::KeyboardModifiers modifiers);
