/*
 * Builds the label texts that tell how to type a character, what its number is and which block it
 * belongs to. KeyLabel tries the sources in order of preference and formats the winner through the
 * helpers above it; the other two depend on the character alone.
 */
#include "editor/charmap/CharmapLabels.h"

#include "core/text/Utf8.h"
#include "resources/StringTable.h"
#include "resources/UnicodeBlockTable.h"

namespace {

constexpr char32_t LastKeyLabelled = 0xFF;
constexpr int32_t ShiftTextId = 590, CtrlTextId = 591, AltTextId = 592;

QString ModifiedKey(const TCharKey& key)
{
    QString s;
    if (key.Shift)
        s += LoadStr(ShiftTextId) + u'+';
    if (key.Ctrl)
        s += LoadStr(CtrlTextId) + u'+';
    if (key.Alt)
        s += LoadStr(AltTextId) + u'+';
    return s + key.KeyChar;
}

// There is no typing by decimal number here; the desktop's input methods
// take the code in hexadecimal after Ctrl+Shift+U.
QString UnicodeInput(char32_t c)
{
    // For U+00E9 this gives "é": Ctrl+Shift+U E9, the quotes included.
    const char32_t text[] = {c};
    return u'"' + QString::fromUcs4(text, 1) + QStringLiteral("\": Ctrl+Shift+U ")
           + QString::number(uint32_t(c), 16).toUpper();
}

}  // namespace

QString KeyLabel(char32_t c, const std::optional<TCharKey>& key, const QString& programShortcut)
{
    QString label;
    // A key found for a character above U+00FF is passed over, so the program's shortcut or the
    // number is shown instead.
    if (key && c <= LastKeyLabelled)
        label = ModifiedKey(*key);
    else if (!programShortcut.isEmpty())
        label = programShortcut;
    else
        label = c <= LastKeyLabelled ? UnicodeInput(c) : UPlusStr(c);
    // Doubling comes last so that it covers an ampersand from any source, be it the key, the
    // shortcut or the quoted character itself.
    return label.replace(u'&', QStringLiteral("&&"));
}

QString NumberLabel(char32_t c)
{
    return QString::number(uint32_t(c)) + QStringLiteral(" = ") + UPlusStr(c);
}

QString BlockLabel(char32_t c)
{
    for (const TUnicodeBlockRow& row : UnicodeBlockTable())
        if (c >= row.First && c <= row.Last)
            return QString::fromLatin1(row.Name);
    return {};
}
