#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <array>
#include <cstdint>
#include <string_view>

// Constant tables that give meaning to numbers stored in formats and files:
// numbering styles, witness attributes, OpenType features and alternates,
// character-set names with their code pages, and the default punctuation
// lists. All of it is constant data, initialised at compile time.

// One numbering style. Zero is the code point of the digit zero of a decimal
// digit set, or the first letter of a lettered series (the last three rows),
// or 0 for a style with its own rules. Code is the number stored in formats.
struct TNumberingStyle {
    QStringView Name;
    char32_t Zero;
    int32_t Code;
};

// In the order the numbering lists show them.
extern const std::array<TNumberingStyle, 69> NumberingStyles;

// The first row with this code; nullptr when none has it (callers then write
// arabic numbers).
const TNumberingStyle* FindNumberingStyle(int32_t code);

// Row k describes bit k of a witness reference's attribute byte.
struct TWitnessAttribute {
    char Letter;
    std::string_view Abbreviation;  // empty for the plain witness (bit 0)
};

extern const std::array<TWitnessAttribute, 7> WitnessAttributes;

// Switching a feature on enables Tag and disables AntiTag; switching it off
// does the reverse.
struct TOpenTypeFeature {
    std::string_view Tag;
    std::string_view AntiTag;  // empty: none
    int32_t Flg;               // the feature's number in TOTFlags
    QStringView Name;
};

// In display order.
extern const std::array<TOpenTypeFeature, 20> OpenTypeFeatures;

struct TOpenTypeAlternate {
    std::string_view Tag;
    uint32_t Flag;  // what FAlternate holds above its low 10 bits for this kind
    QStringView Name;
};

extern const std::array<TOpenTypeAlternate, 6> OpenTypeAlternates;

struct TCharsetCodePage {
    std::string_view Name;  // lower case
    int32_t CodePage;
};

extern const std::array<TCharsetCodePage, 37> CharsetCodePages;

// The code page of the first row whose name equals the declared name in
// lower case; 0 when no row matches.
int32_t CharsetToCodePage(QStringView charsetName);

// Defaults of a document's extra punctuation (characters that never belong to
// words) and of the characters that belong to words although they would not
// by default.
inline constexpr QStringView DefaultInterpunktPlus = u"|";
inline constexpr QStringView DefaultInterpunktMinus = u"^-\u0374\u0375\u0384\u1FBD\u1FBF\u200C";

// Combo-box helpers, written against the small part of the combo-box
// interface they need (clear, addItem with data, count, currentIndex,
// itemData, setCurrentIndex), so that this layer stays free of widgets.

// Clears the box, adds First (object value 0) when it is not empty, then the
// numbering-style names in table order, each carrying its code.
template <class TComboBox>
void FillNumberingStyles(TComboBox& box, const QString& first)
{
    box.clear();
    if (!first.isEmpty())
        box.addItem(first, QVariant(int32_t(0)));
    for (const TNumberingStyle& style : NumberingStyles)
        box.addItem(style.Name.toString(), QVariant(style.Code));
}

// The object value of the selected item; -1 when nothing is selected.
template <class TComboBox>
int32_t GetComboObject(const TComboBox& box)
{
    const int index = box.currentIndex();
    if (index < 0 || index >= box.count())
        return -1;
    return box.itemData(index).toInt();
}

// Selects the first item carrying this value; none is selected when no item
// carries it.
template <class TComboBox>
void SelectComboObject(TComboBox& box, int32_t value)
{
    for (int index = 0; index < box.count(); ++index) {
        if (box.itemData(index).toInt() == value) {
            box.setCurrentIndex(index);
            return;
        }
    }
    box.setCurrentIndex(-1);
}
