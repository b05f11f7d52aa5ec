#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The few conversions between UTF-16 text, UTF-8 and stored marked-up text
// that the byte store needs. Kept behind this small header so the store can
// later call the program's shared conversion routines instead.
namespace TextCodec {

// The code point of the UTF-8 sequence at bytes[0], reading at most
// available bytes. Invalid, truncated or over-long sequences, surrogates and
// values above U+10FFFF give U+FFFD; available <= 0 gives 0.
char32_t DecodeUtf8(const uint8_t* bytes, int32_t available);

// UTF-16 text as stored marked-up text (UTF-8 with the reserved characters
// escaped, lone LF as CR LF, hexadecimal escapes resolved); "|" stays.
QByteArray StrToMarkup(const QString& text);

// Plain bytes made safe inside marked-up text: "^", "\", "{" and "}"
// become their caret escapes; "|" stays.
QByteArray EscapeMarkup(const char* bytes, int32_t count);

// The character a caret escape "^" + letter shows; 0 for the escapes that
// stand for no character; any other letter shows itself.
char32_t CaretCodeChar(char32_t letter);

}  // namespace TextCodec
