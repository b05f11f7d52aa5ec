/*
 * Maps a flat line number onto two arrays of six single-byte letters and converts between those
 * bytes and text. Reading and typing split alike: below 6 the first array, from 6 on the second
 * with 6 subtracted.
 */
#include "dialogs/preferences/TZidLetters.h"

#include "core/text/LegacyCodePage.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t NotesNameId = 2;
constexpr int32_t ApparatusNameId = 3;
constexpr int32_t ZidPartsPerKind = 6;

}  // namespace

QStringList TZidLetters::Lines() const
{
    QStringList lines;
    for (int32_t line = 0; line < LineCount; ++line) {
        const bool notes = line < ZidPartsPerKind;
        lines << Letter(line) + QStringLiteral(" => ") + LoadStr(notes ? NotesNameId : ApparatusNameId) + u' '
                     + QString::number(line % ZidPartsPerKind + 1);
    }
    return lines;
}

QString TZidLetters::Letter(int32_t line) const
{
    if (line < 0 || line >= LineCount)
        return QString();
    const char letter = line < ZidPartsPerKind ? CN[size_t(line)] : CA[size_t(line - ZidPartsPerKind)];
    return FromLegacyCodePage(QByteArray(1, letter));
}

bool TZidLetters::Type(int32_t line, const QString& typed)
{
    char* letter = LetterAt(line);
    if (letter == nullptr || typed.isEmpty())
        return false;
    // A high surrogate is taken together with its partner, as half a pair is no character to
    // convert.
    const QByteArray bytes = ToLegacyCodePage(typed.left(typed.at(0).isHighSurrogate() ? 2 : 1));
    // The cast keeps bytes from 128 up from counting as negative where char is signed.
    if (bytes.isEmpty() || uint8_t(bytes.at(0)) <= 32 || *letter == bytes.at(0))
        return false;
    *letter = bytes.at(0);
    return true;
}

char* TZidLetters::LetterAt(int32_t line)
{
    if (line < 0 || line >= LineCount)
        return nullptr;
    return line < ZidPartsPerKind ? &CN[size_t(line)] : &CA[size_t(line - ZidPartsPerKind)];
}
