#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

// Reading and writing the letter-keyed text forms of the format records:
// entries of a key, a value and a closing "|". Numbers are decimal with an
// optional "-" and use "." whatever the locale.
namespace FormatEntries {

// An optional "-" and the digits up to the first other byte, with 32-bit
// wrap-around; nothing when there is neither sign nor digit.
std::optional<int32_t> ReadInt(QByteArrayView value);
// The leading digits, no sign.
std::optional<uint32_t> ReadUInt(QByteArrayView value);
// A fixed-point number such as "150.00", rounded to the nearest integer
// (halves to even); nothing when it starts with no number.
std::optional<int32_t> ReadFixed(QByteArrayView value);

QByteArray Fixed(int32_t value, int decimals);  // 150 -> "150.00"

// The bytes of value up to the first "|" or, when stopAtBackslash, "\".
QByteArrayView UpToBar(QByteArrayView value, bool stopAtBackslash = false);

// Font names travel with each space as byte 02.
QByteArray EncodeFontName(const QString& name);
QString DecodeFontName(QByteArrayView name);

// Walks entries from "|" to "|". At() is the text from the current entry's
// first byte on; Skip... move to the next entry.
class TEntryWalker {
public:
    explicit TEntryWalker(QByteArrayView text) : FText(text) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    QByteArrayView At() const { return FText.sliced(FPos); }
    char Key() const { return FText[FPos]; }
    void NextEntry();          // past the next "|"
    QByteArrayView TakeUpToDoubleBar(qsizetype offset);  // from At()+offset; past the "||"

private:
    QByteArrayView FText;
    qsizetype FPos = 0;
};

char UpperKey(char key);  // "a".."z" as capitals

}  // namespace FormatEntries
