#pragma once

#include "platform/TRect.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Integer, hexadecimal and floating-point readers and writers for the text
// forms of records and settings. Except for FloatToFixed, which is for the
// user's eyes, they use "." whatever the locale. Integers keep 32-bit
// wrapping where a text holds more digits than fit.

// A text that should have been a number was not one.
class EConvertError : public EQrxError {
public:
    explicit EConvertError(const std::string& what) : EQrxError(what) {}
};

QByteArray IntToStrA(int32_t n);
QByteArray Int64ToStrA(int64_t n);

// An optional "-" and decimal digits only; throws EConvertError "String is
// empty" or "String is not numeric". A lone "-" is 0.
int32_t StrToIntStrictA(const QByteArray& s);
// Decimal digits only, no sign; the same errors.
uint32_t StrToUIntStrictA(const QByteArray& s);
bool TryStrToIntA(const QByteArray& s, int32_t& n);
int32_t StrToIntDefA(const QByteArray& s, int32_t defaultValue);
// The Int64 form never wraps: a number beyond 64 bits is "String is not
// numeric" too, so an id read from a text cannot turn into another one.
int64_t StrToInt64StrictA(QByteArrayView s);
bool TryStrToInt64A(QByteArrayView s, int64_t& n);
// The leading decimal digits of s (no sign), as far as the number still
// fits in 64 bits; 0 when there are none.
int64_t LeadingInt64A(QByteArrayView s);

// Lenient readers of a NUL-terminated text: an optional "-" (not for the
// unsigned forms) and the leading digits; 0 when there are none. A null
// pointer reads as an empty text.
int32_t PAnsiCharToInt(const char* p);
uint32_t PAnsiCharToUInt(const char* p);
int32_t PCharToInt(const char16_t* p);
// Advance p over what they read. ScanIntA is true when a sign or a digit
// was read, ScanUIntA when a digit was.
bool ScanIntA(const char*& p, int32_t& n);
bool ScanUIntA(const char*& p, uint32_t& n);
// True for an empty text too.
bool IsAllDigits(const char16_t* p);

// "left,top,right,bottom", cut at the first "|" (or, without one, at the
// first "\"); a missing or malformed number throws EConvertError.
TRect StrToRectA(const QByteArray& s);

// n >= 0 in lower-case hexadecimal, padded with "0" to at least digits.
// Negative values are written as their 32-bit two's complement.
QString IntToHexL(int32_t n, int32_t digits);
QByteArray IntToHexLA(int32_t n, int32_t digits);
QByteArray HexA(int32_t n, int32_t digits);
// The value of one hexadecimal digit of either case; -1 for any other
// character (UTF-16 unit, byte or code point).
int32_t HexDigitValue(uint32_t c);
// Hexadecimal digits of either case; -1 when any other character occurs,
// 0 for an empty text. Only the last 8 digits count.
int32_t HexToInt(const QString& s);
int32_t HexToIntA(const QByteArray& s);
int32_t HexToIntBufA(const char* p, int32_t count);

// Fixed notation with "." right-aligned in width characters.
QByteArray FloatToFixedA(int32_t width, int32_t decimals, double x);
// The same without trailing zeros and then a trailing "." (when decimals > 0).
QByteArray FloatToTrimmedA(int32_t width, int32_t decimals, double x);
// Fixed notation in the user's locale, without group separators.
QString FloatToFixed(int32_t digits, double x);

// The standard conversion: optional blanks, sign, digits with an optional
// "." and an optional exponent, optional blanks. False when the text is not
// wholly a number; failPos is then the index where reading stopped.
bool TryTextToFloat(const char* text, int32_t length, double& value, int32_t& failPos);
// A number at the start of a text: at most 15 characters, the 8-bit form
// also ending at a byte of 124 or above ("|"); a text that fails is cut
// where it failed and read again; 0 when nothing can be read.
double PAnsiCharToFloat(const char* p);
double PCharToFloat(const char16_t* p);
