/*
 * Reads an optional sign and decimal digits, refusing the whole argument at the first other
 * character, so "12x" changes nothing.
 */
#include "layout/LineCommands.h"

int32_t ApplyChapterLineCommand(int32_t counter, const QByteArray& arg)
{
    const char sign = arg.startsWith('+') || arg.startsWith('-') ? arg.front() : 0;
    const QByteArray digits = sign != 0 ? arg.mid(1) : arg;
    if (digits.isEmpty())
        return counter;
    uint32_t n = 0;
    for (const char d : digits) {
        if (d < '0' || d > '9')
            return counter;
        n = n * 10u + uint32_t(d - '0');
    }
    // Unsigned arithmetic wraps where signed overflow would be undefined: 3 with "-5" gives -2.
    const auto value = uint32_t(counter);
    return int32_t(sign == '+' ? value + n : sign == '-' ? value - n : n);
}
