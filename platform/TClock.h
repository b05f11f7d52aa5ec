#pragma once

#include <QDateTime>
#include <cstdint>

// Time as the program sees it: a millisecond tick counter that wraps like the
// original's 32-bit tick count, and the local date and time.
class TClock {
public:
    virtual ~TClock() = default;
    virtual uint32_t GetTickCount() = 0;  // ms since an arbitrary start
    virtual QDateTime Now() = 0;          // local time
    // The same counter without the wrap: clocks that only count 32 bits
    // are extended by counting their wraps, so read one at least every
    // 49 days.
    virtual uint64_t GetTickCount64();

private:
    uint32_t FLastTicks = 0;
    uint64_t FWraps = 0;
};

class TSystemClock : public TClock {
public:
    uint32_t GetTickCount() override;
    QDateTime Now() override;
    uint64_t GetTickCount64() override;
};
