#pragma once

#include "core/keyboard/TKeyboardFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// One key of the active layout: the key typed and up to four code points it
// produces; unused places hold 0.
struct TKeyboardMap {
    char32_t Key = 0;
    std::array<char32_t, 4> Txt{};
};

// One two-key combination: the character before the caret (C1), the key
// now typed after its own mapping (C2), and what replaces C1.
struct TKeyboardPair {
    char32_t C1 = 0;
    char32_t C2 = 0;
    std::array<char32_t, 4> Txt{};
};

// The program's own keyboard layouts, read from the definition files: the
// list of layouts with their writing direction or font ("Keyboards"), the
// layout that goes with a font ("Fonts"), and for the one active layout its
// keys (Map, unique by key) and combinations (Pairs, unique by C1 and C2),
// both sorted by what they produce. It translates each keystroke. One
// global object while the main window lives (Keyboard()).
class TKeyboard {
public:
    explicit TKeyboard(TKeyboardFile file);
    ~TKeyboard();
    TKeyboard(const TKeyboard&) = delete;
    TKeyboard& operator=(const TKeyboard&) = delete;

    // Activates layout KB; an empty name deactivates.
    void FromName(const QString& KB);
    // Activates the layout "Fonts" gives the font; none without an entry.
    void FromFont(const QString& Font);
    // Activates the I-th layout of the list (from 1; 0 deactivates). Name
    // comes back as the font to apply for a font entry, else empty. An I
    // above the count does nothing.
    void FromNumber(int32_t I, QString& Name, bool& RightToLeft);
    bool KeyboardIsRTL() const;
    bool FontIsRTL(const QString& F) const;
    QString GetName() const;
    // True with the text a key gives; BackSpace when it replaces LastChar.
    bool GetResult(char32_t LastChar, char32_t ThisChar, QString& ResStr, bool& BackSpace) const;
    // The keys that type Ch with the active layout.
    QString GetShortcut(char32_t Ch) const;
    bool IsKeyUsed(char32_t Ch) const;

    // The keyboard map's list: one item per key and per one-character
    // combination, sortable as text by first code point.
    QStringList ListboxItems() const;
    QString ListboxItemToText(const QString& item) const;
    char32_t ListboxItemToUTF32(const QString& item) const;
    // The keys typed for the item: a key, or the shortcuts of both pair keys.
    QString ListboxItemKeys(const QString& item) const;

    const QStringList& Keyboards() const { return FKeyboards; }
    const std::vector<TKeyboardMap>& Map() const { return FMap; }
    const std::vector<TKeyboardPair>& Pairs() const { return FPairs; }
    bool IsEffective() const { return FIsEffective; }
    int32_t ActKeyboard() const { return FActKeyboard; }

    // Called after every activation with the name asked for: the status
    // bar and the keyboard map follow.
    std::function<void(const QString& KB)> OnActivated;

private:
    void ReadTastoviaKeys(const QString& KB);
    void ReadLayoutKeys(const QString& KB);
    void ReadTastoviaPairs(const QString& KB);
    void ReadLayoutPairs(const QString& KB);
    void RemoveDuplicatesAndSort();
    int32_t KeyboardValue(const QString& name) const;  // -1 for a name not listed
    QString FontLayout(const QString& font, const QString& fallback) const;
    const TKeyboardMap* MapOfKey(char32_t key) const;
    const TKeyboardMap* MapProducing(char32_t c) const;
    const TKeyboardPair* PairProducing(char32_t c) const;
    const std::array<char32_t, 4>* ItemTxt(const QString& item) const;  // none for a bad item

    TKeyboardFile FFile;
    QStringList FKeyboards;            // layout names, file order
    std::vector<int32_t> FValues;      // 0/1 layout, 2/3 font; 1 and 3 right to left
    std::vector<std::pair<QString, QString>> FFonts;  // font, layout
    int32_t FActKeyboard = -1;
    std::vector<TKeyboardMap> FMap;
    std::vector<TKeyboardPair> FPairs;
    bool FIsEffective = false;
};

// The global keyboard while one exists; none before the main window.
TKeyboard* Keyboard();

// An internal layout is in effect: a copy of IsEffective after each
// activation; the preferences dialog clears it.
bool& KeyboardEffective();

// The produced code points of 32 and above, as text.
QString KeyboardText(const std::array<char32_t, 4>& Txt);
