#pragma once

#include <QByteArray>
#include <QString>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

// Typed conditional values and small numeric helpers.

inline QString IfThenStr(bool flag, const QString& ifTrue, const QString& ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline QByteArray IfThenAnsiStr(bool flag, const QByteArray& ifTrue, const QByteArray& ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline int32_t IfThenInt(bool flag, int32_t ifTrue, int32_t ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline uint32_t IfThenCardinal(bool flag, uint32_t ifTrue, uint32_t ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline double IfThenFloat(bool flag, double ifTrue, double ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline char IfThenAnsiChar(bool flag, char ifTrue, char ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline char16_t IfThenChar(bool flag, char16_t ifTrue, char16_t ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

inline void* IfThenPtr(bool flag, void* ifTrue, void* ifFalse)
{
    return flag ? ifTrue : ifFalse;
}

// Assign and return the value.
inline int32_t AssignInt(int32_t& v, int32_t value)
{
    return v = value;
}

inline void* AssignPtr(void*& v, void* value)
{
    return v = value;
}

inline uint8_t AssignByte(uint8_t& v, uint8_t value)
{
    return v = value;
}

inline void AssignStrBoth(QString& a, const QString& value, QString& b)
{
    const QString copy = value;  // value may be a or b
    a = copy;
    b = copy;
}

// -1 for true, 0 for false.
inline int32_t BoolToLongBool(bool flag)
{
    return flag ? -1 : 0;
}

inline bool IntToBool(int32_t n)
{
    return n != 0;
}

inline void SwapInt(int32_t& a, int32_t& b)
{
    std::swap(a, b);
}

inline void MinMax(int32_t a, int32_t b, int32_t& lo, int32_t& hi)
{
    lo = a < b ? a : b;
    hi = a < b ? b : a;
}

// min when value < min, else the smaller of value and max.
inline int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    return value < max ? value : max;
}

inline double MinFloat(double a, double b)
{
    return a < b ? a : b;
}

// Between a and b in either order, the bounds excluded or included.
inline bool IsStrictlyBetween(int32_t value, int32_t a, int32_t b)
{
    return (a < value && value < b) || (b < value && value < a);
}

inline bool IsBetween(int32_t value, int32_t a, int32_t b)
{
    return (a <= value && value <= b) || (b <= value && value <= a);
}

inline bool IsBetweenFloat(double value, double a, double b)
{
    return (a <= value && value <= b) || (b <= value && value <= a);
}

// 1-based index of the lowest set bit; 0 for 0.
inline int32_t BitToIndex(uint32_t mask)
{
    return mask == 0 ? 0 : std::countr_zero(mask) + 1;
}

// The mask with bit index - 1 set; 0 for an index outside 1..32.
inline uint32_t IndexToBit(int32_t index)
{
    return index < 1 || index > 32 ? 0 : uint32_t(1) << (index - 1);
}

// The nearest Integer, halves to the even neighbour (the default
// floating-point rounding mode), saturated at the Integer bounds so that
// absurd factors, coordinates or imported lengths cannot make the
// conversion undefined. NaN gives the lowest Integer.
inline int32_t RoundToInt(double x)
{
    const double rounded = std::nearbyint(x);
    if (!(rounded > double(std::numeric_limits<int32_t>::min())))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

// Num / Den to the nearest integer, halves to the even neighbour, exactly
// (no floating point): the form for ratios of integers. Den must be > 0.
inline int64_t RoundRatio(int64_t Num, int64_t Den)
{
    int64_t q = Num / Den;
    int64_t r = Num % Den;
    if (r < 0) {
        --q;
        r += Den;
    }
    if (2 * r > Den || (2 * r == Den && q % 2 != 0))
        ++q;
    return q;
}

// The same for Int64, saturated at its bounds; NaN gives 0.
inline int64_t RoundToInt64(double x)
{
    if (std::isnan(x))
        return 0;
    const double rounded = std::nearbyint(x);
    if (rounded >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (rounded <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(rounded);
}
