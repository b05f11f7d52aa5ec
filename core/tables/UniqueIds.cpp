#include "core/tables/UniqueIds.h"

#include "core/numbers/NumberParsing.h"
#include "platform/TAppContext.h"

#include <QDate>
#include <cmath>

namespace {

constexpr int64_t IdsPerDay = 10'000'000;
constexpr uint64_t Base = 52;

// The last id handed out in this run; one per application context.
struct TLastUniqueId {
    int64_t FValue = 0;
};

// Days since the date origin as a fraction, as the date-time type counts them.
double DaysSinceOrigin(const QDateTime& now)
{
    static const QDate Origin(1899, 12, 30);
    return double(Origin.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86'400'000.0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int LetterValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    return -1;
}

// Unsigned arithmetic wraps, so every 64-bit id, negative ones too, comes
// back from its letters unchanged.
uint64_t AddDigit(uint64_t value, int digit)
{
    return value * Base + uint64_t(digit);
}

}  // namespace

int64_t NewUniqueId()
{
    TAppContext& context = TAppContext::Current();
    int64_t& last = context.Global<TLastUniqueId>().FValue;
    // llrint rounds halves to even, as the date-time arithmetic does.
    int64_t id = std::llrint(DaysSinceOrigin(context.Clock().Now()) * double(IdsPerDay));
    if (id <= last)
        id = last + 1;
    last = id;
    return id;
}

QByteArray NewUniqueIdStr()
{
    return IdToLetters(NewUniqueId());
}

QByteArray IdToLetters(int64_t id)
{
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    uint64_t value = uint64_t(id);
    QByteArray letters;
    // The test for 0 comes before the division: that gives the leading "A".
    while (true) {
        letters.prepend(Digits[value % Base]);
        if (value == 0)
            return letters;
        value /= Base;
    }
}

int64_t LettersToId(QByteArrayView text)
{
    if (!text.isEmpty() && IsDigit(text.front()))
        return StrToInt64StrictA(text);
    uint64_t value = 0;
    for (const char c : text) {
        const int digit = LetterValue(c);
        if (digit >= 0)
            value = AddDigit(value, digit);
    }
    return int64_t(value);
}

int64_t PLettersToId(QByteArrayView text)
{
    if (!text.isEmpty() && IsDigit(text.front()))
        return LeadingInt64A(text);
    uint64_t value = 0;
    for (const char c : text) {
        const int digit = LetterValue(c);
        if (digit < 0)
            break;
        value = AddDigit(value, digit);
    }
    return int64_t(value);
}
