#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The byte classes of VRNA project files. Codes are written between the
// bytes 0xAE and 0xAF of the files' OEM code page (« and »).
namespace vrna {

constexpr uint8_t CodeOpen = 0xAE;
constexpr uint8_t CodeClose = 0xAF;
constexpr int32_t MaxEntries = 1260;  // entries of one apparatus line
constexpr int32_t MaxWords = 1260;    // words of one text line

bool IsSeparator(uint8_t c);
bool IsWordLetter(uint8_t c, bool greekText);
bool IsSiglumLetter(uint8_t c, bool greekSigla);
// The delimiters of marked-up text: each one written counts a word.
bool IsDelimiter(uint8_t c);

// The letters of a font span for a code whose first four characters name a
// type ("i+" for SSFN ...); false when the code names none. SSNO answers
// true with no letters: back to normal type.
bool TypeCodeLetters(QByteArrayView code, QByteArray& letters);

// The code that starts at text[pos] (a CodeOpen), without its brackets, and
// the position after its closing byte; nested pairs are counted.
QByteArray CodeAt(const QByteArray& text, int32_t pos, int32_t& after);

}  // namespace vrna
