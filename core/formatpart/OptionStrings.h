#pragma once

#include <QByteArrayView>
#include <QList>
#include <cstdint>

// The option strings of the document format: 8-bit texts of fields
// separated by "|", each a key of one or two letters and a value. Keys are
// read in either letter case. Readers of these strings meet damaged text
// from files: nothing here throws, and numbers saturate instead of wrapping.
namespace OptionStrings {

// The fields of text in order; the text ends at its first NUL byte.
QList<QByteArrayView> Fields(QByteArrayView text);
// Whether field begins with key, letters compared without case.
bool HasKey(QByteArrayView field, QByteArrayView key);
// An optional "-" and the decimal digits up to the first other byte,
// clamped to the Integer range; 0 when there are no digits.
int32_t ReadInt(QByteArrayView value);
// Whether value is wholly an optional "-" and at least one digit.
bool IsInteger(QByteArrayView value);
// The same clamped to min..max.
int32_t ReadInt(QByteArrayView value, int32_t min, int32_t max);

}  // namespace OptionStrings
