/*
 * Finds the text of a key through libxkbcommon, from the live X11 keyboard or from a named layout.
 * Both ways build a context, then a keymap, then a state, and give the state to one shared lookup.
 * A failure at any step yields empty text, and smart pointers release whatever had been built.
 */
#include "editor/KeyText.h"

#include <QGuiApplication>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace {

// One deleter serves all three pointer types; overload resolution picks the matching unref call.
struct TKeyTextUnref {
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
    void operator()(xkb_state* p) const { xkb_state_unref(p); }
};
using TKeyTextContext = std::unique_ptr<xkb_context, TKeyTextUnref>;
using TKeyTextKeymap = std::unique_ptr<xkb_keymap, TKeyTextUnref>;
using TKeyTextState = std::unique_ptr<xkb_state, TKeyTextUnref>;

// A key gives at most a character, which UTF-16 holds in one or two units;
// anything longer is not the text of one key.
constexpr qsizetype KeyTextMaxUnits = 2;

QString KeyTextOfState(xkb_state* state, uint32_t keyCode)
{
    if (state == nullptr || !xkb_keycode_is_legal_x11(keyCode))
        return QString();
    char utf8[16] = {};
    const int n = xkb_state_key_get_utf8(state, xkb_keycode_t(keyCode), utf8, sizeof utf8);
    // The call returns the length needed, without the terminating zero. A result of 16 or more
    // means the text was cut, possibly inside a character, so it is dropped.
    if (n <= 0 || n >= int(sizeof utf8))
        return QString();
    const QString text = QString::fromUtf8(utf8, n);
    return text.size() <= KeyTextMaxUnits ? text : QString();
}

}  // namespace

QString VirtualKeyToText(uint32_t keyCode)
{
#if QT_CONFIG(xcb)
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    // The extension must be set up on the connection before the device and keymap calls below can
    // work.
    if (connection == nullptr
        || !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return QString();
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return QString();
    const TKeyTextContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return QString();
    const TKeyTextKeymap keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return QString();
    // The state as the server has it now: group, latched and locked keys.
    const TKeyTextState state(xkb_x11_state_new_from_device(keymap.get(), connection, device));
    // A failed state is passed on as null, which the lookup answers with empty text.
    return KeyTextOfState(state.get(), keyCode);
#else
    Q_UNUSED(keyCode);
    return QString();
#endif
}

QString KeyTextOnLayout(const char* layout, uint32_t keyCode, const QStringList& modifiers)
{
    // Without this flag, environment variables could fill the names left null below and make the
    // result depend on the machine's settings.
    const TKeyTextContext context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context)
        return QString();
    const xkb_rule_names names = {nullptr, nullptr, layout, nullptr, nullptr};
    const TKeyTextKeymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return QString();
    const TKeyTextState state(xkb_state_new(keymap.get()));
    if (!state)
        return QString();
    xkb_mod_mask_t depressed = 0;
    for (const QString& name : modifiers) {
        // The index is a bit position in this keymap: index 7 gives mask 128. Names the keymap
        // lacks are ignored.
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap.get(), name.toUtf8().constData());
        if (index != XKB_MOD_INVALID)
            depressed |= xkb_mod_mask_t(1) << index;
    }
    // The modifiers count as held down, with nothing latched or locked and the first layout group
    // in use.
    xkb_state_update_mask(state.get(), depressed, 0, 0, 0, 0, 0);
    return KeyTextOfState(state.get(), keyCode);
}
