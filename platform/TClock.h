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
};

class TSystemClock : public TClock {
public:
    uint32_t GetTickCount() override;
    QDateTime Now() override;
};
