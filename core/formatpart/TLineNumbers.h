#pragma once

#include <QByteArray>
#include <cstdint>

// Line numbering of one margin: what the numbers count by, how often a
// number is printed and how far a number may move up.
struct TLineNumbers {
    enum TArt : uint8_t { lnNone = 0, lnPage = 1, lnChapter = 2, lnColumn = 3 };
    static constexpr int32_t MaxWieOft = 8;  // characters

    uint8_t Art = lnNone;
    QByteArray WieOft;  // the interval as text: every n-th line
    int32_t Shift = 0;  // lines

    void TransferChanges(const TLineNumbers& old, const TLineNumbers& neu);
};
