/*
 * Reads the Caps and Num Lock indicators through xkbcommon over Qt's own X connection. The first
 * call with an application object builds the connection data and keymap, and later calls reuse
 * them. Any failure on the way leaves both locks reported as off.
 */
#include "app/timers/KeyboardLocks.h"

#include <QGuiApplication>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// The keymap is compiled once; the lock state is asked of the server on
// each call, which is a single round trip.
class TXkbLocks {
public:
    TXkbLocks()
    {
#if QT_CONFIG(xcb)
        auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        FConnection = x11 != nullptr ? x11->connection() : nullptr;
        // Leaving early keeps FKeymap null, which is the one sign Read checks for a failed setup.
        if (FConnection == nullptr
            || !xkb_x11_setup_xkb_extension(FConnection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
            return;
        FDevice = xkb_x11_get_core_keyboard_device_id(FConnection);
        FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (FDevice >= 0 && FContext != nullptr)
            FKeymap = xkb_x11_keymap_new_from_device(FContext, FConnection, FDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
#endif
    }
    ~TXkbLocks()
    {
        // Both unref calls accept null, so a setup that stopped halfway needs no special case.
        xkb_keymap_unref(FKeymap);
        xkb_context_unref(FContext);
    }
    TXkbLocks(const TXkbLocks&) = delete;
    TXkbLocks& operator=(const TXkbLocks&) = delete;

    TKeyboardLocks Read() const
    {
        TKeyboardLocks locks;
        if (FKeymap == nullptr)
            return locks;
        // A fresh state is taken from the server each time, as nothing here follows keyboard
        // events to keep an older one current.
        xkb_state* state = xkb_x11_state_new_from_device(FKeymap, FConnection, FDevice);
        if (state == nullptr)
            return locks;
        // The call gives 1 for lit, 0 for dark and -1 when the keymap has no such indicator, so -1
        // must not pass as true.
        locks.CapsLock = xkb_state_led_name_is_active(state, XKB_LED_NAME_CAPS) > 0;
        locks.NumLock = xkb_state_led_name_is_active(state, XKB_LED_NAME_NUM) > 0;
        xkb_state_unref(state);
        return locks;
    }

private:
    xcb_connection_t* FConnection = nullptr;  // Qt's; not owned
    int32_t FDevice = -1;
    xkb_context* FContext = nullptr;           // owned
    xkb_keymap* FKeymap = nullptr;             // owned
};

}  // namespace

TKeyboardLocks KeyboardLocks()
{
    // Must precede the static: built without an application, it would hold no keymap and report
    // both locks off for the rest of the run.
    if (qApp == nullptr)
        return {};
    static const TXkbLocks locks;
    return locks.Read();
}
