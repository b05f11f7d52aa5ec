#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// One line as the page layout recorded it: where it starts in the main
// text, its number within its chapter and on its page, and its vertical
// place on the page.
struct TUmbruchZeile {
    int32_t A = 0;
    int32_t nKZeile = 0;
    int32_t Y = 0;
    int32_t nPZeile = 0;
};

// One page of a document's page-break state. Zeilen ascend by A.
struct TUmbruchPage {
    int32_t CatA = 0;   // main-text position the page reaches in the combined layout
    int32_t A = 0;      // main-text position at which the page ends
    int32_t Done = 0;   // bits of the page's completed work
    std::vector<TUmbruchZeile> Zeilen;
    int32_t Page = 0;
    uint8_t PTyp = 0;   // numbering style of Page

    QString FormattedPageNumber() const;
};
