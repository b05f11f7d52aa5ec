#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// What a document layout keeps of its stored pages after From while the
// pages after an edit are made again, beside their records in the page
// history: per part (the apparatus parts, then the notes parts) the page
// text the stored pages laid out after page From, from the length it had
// at the end of page From; the page-break record's done bits of each page
// (page From + 1 first); and whether the stored pages went on beyond the
// last of them; and per page the number of the main-text word it ends at
// and the position it reaches, as its record was written.
struct TStoredPagesAside {
    int32_t From = 0;
    std::vector<int32_t> PageTextFrom;
    std::vector<QByteArray> PageTextTails;
    std::vector<int32_t> Done;
    std::vector<int32_t> EndWords;
    std::vector<int32_t> Reached;
    bool HasNextPage = false;
};
