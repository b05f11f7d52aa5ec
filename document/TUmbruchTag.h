#pragma once

#include <QByteArray>
#include <cstdint>

// A named place in the text (an "r" command) whose page and line other
// documents' references ask for; every number is -1 until known.
struct TUmbruchTag {
    QByteArray Tag;
    int32_t P1 = -1, P2 = -1;    // pages
    int32_t PZ1 = -1, PZ2 = -1;  // lines on those pages
    int32_t A1 = -1, A2 = -1;    // main-text positions
};
