/*
 * Finds the key and modifiers that type a character by searching a compiled XKB keymap. A factory
 * builds the object with a context and keymap it owns, or returns null. KeyFor settles the active
 * layout once, then has xkbcommon call VisitKey for the keys of the keymap, with a TSearch
 * carrying the question in and the best match out. The winning modifier mask is finally turned
 * into the flags and label of a TCharKey.
 */
#include "editor/charmap/TXkbCharKeys.h"

#include <QGuiApplication>
#include <bit>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

constexpr size_t MaxMasks = 8;

struct TModifiers {
    xkb_mod_mask_t shift, ctrl, alt, levelThree, locks;
};

xkb_mod_mask_t MaskOf(xkb_keymap* keymap, const char* name)
{
    // A modifier the keymap lacks becomes the empty mask, so later tests against it are simply
    // false and no shift by the invalid index takes place.
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

TModifiers ModifiersOf(xkb_keymap* keymap)
{
    // The values fill TModifiers by position, so their order must follow its fields. The third
    // level may go by either of two names, and either bit counts.
    return {MaskOf(keymap, XKB_MOD_NAME_SHIFT), MaskOf(keymap, XKB_MOD_NAME_CTRL), MaskOf(keymap, XKB_MOD_NAME_ALT),
            MaskOf(keymap, "Mod5") | MaskOf(keymap, "LevelThree"),
            MaskOf(keymap, XKB_MOD_NAME_CAPS) | MaskOf(keymap, XKB_MOD_NAME_NUM)};
}

char32_t CharOfLevel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout, xkb_level_index_t level)
{
    const xkb_keysym_t* syms = nullptr;
    // Levels with no symbol or with several count as having no character. The symbols belong to
    // the keymap and are not freed here.
    const int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms);
    return n == 1 ? char32_t(xkb_keysym_to_utf32(syms[0])) : 0;
}

// What the key shows: its first level's character, upper case.
QString KeyCharOf(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout, char32_t fallback)
{
    // The fallback serves keys whose first level yields no character, such as a dead key.
    const char32_t base = CharOfLevel(keymap, key, layout, 0);
    const char32_t shown[] = {base != 0 ? base : fallback};
    return QString::fromUcs4(shown, 1).toUpper();
}

struct TFound {
    xkb_keycode_t key = XKB_KEYCODE_INVALID;
    xkb_mod_mask_t mask = 0;
    // Higher than the bit count of any 32-bit mask, so the first usable mask always wins.
    int bits = 99;
};

// The mask with the fewest modifiers that reaches the level, none when
// every mask needs a lock.
void ConsiderLevel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout, xkb_level_index_t level,
                   const TModifiers& mods, TFound& best)
{
    xkb_mod_mask_t masks[MaxMasks];
    const size_t n = xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks, MaxMasks);
    for (size_t i = 0; i < n; ++i) {
        // One lock bit rules out this mask only; another mask for the same level may still do.
        if (masks[i] & mods.locks)
            continue;
        const int bits = std::popcount(masks[i]);
        // The strict comparison keeps the earlier find on a tie. A plain key has mask 0 and 0
        // bits, so it beats a key with Shift, which has 1.
        if (bits < best.bits)
            best = {key, masks[i], bits};
    }
}

// Passed through the void pointer of xkbcommon's key callback. It must outlive the walk, and best
// is updated in place from key to key.
struct TSearch {
    xkb_keymap* keymap;
    xkb_layout_index_t layout;
    char32_t c;
    TModifiers mods;
    TFound best;
};

void VisitKey(xkb_keymap* keymap, xkb_keycode_t key, void* data)
{
    auto& s = *static_cast<TSearch*>(data);
    // Keys can have different numbers of layouts, so the index is checked for each key before its
    // levels are asked for.
    if (s.layout >= xkb_keymap_num_layouts_for_key(keymap, key))
        return;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, s.layout);
    for (xkb_level_index_t level = 0; level < levels; ++level)
        if (CharOfLevel(keymap, key, s.layout, level) == s.c)
            ConsiderLevel(keymap, key, s.layout, level, s.mods, s.best);
}

}  // namespace

// Takes over the caller's references to context and keymap; the destructor gives them back. The
// connection is only borrowed.
TXkbCharKeys::TXkbCharKeys(xkb_context* context, xkb_keymap* keymap, void* connection, int32_t device)
    : FContext(context), FKeymap(keymap), FConnection(connection), FDevice(device)
{
}

TXkbCharKeys::~TXkbCharKeys()
{
    xkb_keymap_unref(FKeymap);
    xkb_context_unref(FContext);
}

std::unique_ptr<TXkbCharKeys> TXkbCharKeys::ForDisplay()
{
#if QT_CONFIG(xcb)
    // On a platform other than X11 the interface is null, which leads to the null return below.
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    // The extension has to be set up on the connection before the device and keymap can be asked
    // for.
    if (connection == nullptr
        || !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = device < 0 || context == nullptr
                             ? nullptr
                             : xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // Reached with no device, no context or no keymap; xkb_context_unref accepts null, so one exit
    // serves all three.
    if (keymap == nullptr) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<TXkbCharKeys>(new TXkbCharKeys(context, keymap, connection, device));
#else
    return nullptr;
#endif
}

std::unique_ptr<TXkbCharKeys> TXkbCharKeys::ForLayout(const char* layout)
{
    // Keeps the XKB_DEFAULT environment variables from filling in the names left null below, so
    // the result does not depend on the user's environment.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names = {nullptr, nullptr, layout, nullptr, nullptr};
    xkb_keymap* keymap =
        context == nullptr ? nullptr : xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        xkb_context_unref(context);
        return nullptr;
    }
    // Without a connection ActiveLayout answers 0, the first layout, and the device number is not
    // used.
    return std::unique_ptr<TXkbCharKeys>(new TXkbCharKeys(context, keymap, nullptr, -1));
}

// The group the user switched to; asked each time, as it changes at will.
uint32_t TXkbCharKeys::ActiveLayout() const
{
    if (FConnection == nullptr)
        return 0;
    xkb_state* state =
        xkb_x11_state_new_from_device(FKeymap, static_cast<xcb_connection_t*>(FConnection), FDevice);
    if (state == nullptr)
        return 0;
    // The effective layout combines the depressed, latched and locked ones. It is read before the
    // state is released.
    const xkb_layout_index_t layout = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
    xkb_state_unref(state);
    return layout;
}

std::optional<TCharKey> TXkbCharKeys::KeyFor(char32_t c)
{
    TSearch search{FKeymap, ActiveLayout(), c, ModifiersOf(FKeymap), {}};
    xkb_keymap_key_for_each(FKeymap, VisitKey, &search);
    if (search.best.key == XKB_KEYCODE_INVALID)
        return std::nullopt;
    const xkb_mod_mask_t mask = search.best.mask;
    const bool levelThree = (mask & search.mods.levelThree) != 0;
    TCharKey key;
    key.Shift = (mask & search.mods.shift) != 0;
    // A character on the third level sets both Ctrl and Alt, though its mask need hold neither. On
    // a German layout the euro sign gives Ctrl, Alt and the label E.
    key.Ctrl = levelThree || (mask & search.mods.ctrl) != 0;
    key.Alt = levelThree || (mask & search.mods.alt) != 0;
    key.KeyChar = KeyCharOf(FKeymap, search.best.key, search.layout, c);
    return key;
}
