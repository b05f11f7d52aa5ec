/*
 * Translates Qt keys and modifiers into the key codes and shift bits declared in the header. Keys
 * whose Qt value differs from the code go through a table searched from the top; letters and
 * digits pass unchanged, and other keys give 0.
 */
#include "editor/window/KeyCodes.h"

#include <utility>

namespace {

const std::pair<int, int32_t> KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD},
    {Qt::Key_Refresh, VK_BROWSER_REFRESH},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},  // the same key with Shift
};

}  // namespace

int32_t VirtualKeyOf(int qtKey)
{
    for (const auto& [qt, vk] : KeyTable)
        if (qt == qtKey)
            return vk;
    // Qt numbers these keys by their upper-case characters, so Key_A is 65 and Key_0 is 48,
    // already the codes wanted.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 0;
}

uint32_t ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Ctrl with Shift gives 4 + 1 = 5.
    uint32_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::AltModifier)
        state |= 2;
    if (modifiers & Qt::ControlModifier)
        state |= 4;
    return state;
}
