/*
 * Gathers the characters the font store reports as missing into one warning box, a line for each,
 * and shows nothing when there are none; TPageDrawer::DrawPage calls it after each drawing on a
 * device.
 */
#include "print/makeup/MissingCharacterNotice.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/fonts/TFontStore.h"
#include "resources/StringTable.h"

#include <QStringList>
#include <unicode/uchar.h>

namespace {

constexpr int32_t MissingCharactersText = 5620, MissingCharactersCaption = 5621;
constexpr size_t MissingCharactersMostNamed = 40;  // a longer list would not fit the box

QString MissingCharacterName(char32_t c)
{
    char name[128] = {};
    UErrorCode status = U_ZERO_ERROR;
    u_charName(UChar32(c), U_UNICODE_CHAR_NAME, name, int32_t(sizeof(name)), &status);
    // Padded to at least four digits: 0xE9 becomes U+00E9, while 0x1F600 keeps its five.
    const QString code = QStringLiteral("U+%1").arg(uint32_t(c), 4, 16, QLatin1Char('0')).toUpper();
    // A control character has no such name and yields an empty string without an error, so both
    // checks are needed to fall back to the bare code.
    return U_SUCCESS(status) && name[0] != 0 ? code + u' ' + QString::fromLatin1(name) : code;
}

}  // namespace

void TellMissingCharacters(TFontStore& fonts)
{
    const std::vector<char32_t> missing = fonts.TakeMissingToTell();
    if (missing.empty())
        return;
    QStringList lines;
    for (size_t i = 0; i < missing.size() && i < MissingCharactersMostNamed; ++i)
        lines << MissingCharacterName(missing[i]);
    if (missing.size() > MissingCharactersMostNamed)
        lines << QStringLiteral("…");
    TAppContext::Current().UI().MessageBox(
        LoadStr(MissingCharactersText).replace(QStringLiteral("%s"), lines.join(u'\n')),
        LoadStr(MissingCharactersCaption), MsgBox::Ok | MsgBox::IconWarning);
}
