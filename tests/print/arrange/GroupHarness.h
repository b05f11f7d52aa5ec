#pragma once

#include "DocumentTestSupport.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/PageDriver.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class TDateiFormat;
class TDateiPrint;
class TTeil;

// A part's block on the page: Lines lines of the harness's line height;
// no lines means the part has nothing on the page.
struct TPartSpec {
    int32_t Lines = 0;
    bool Fixed = false;      // its distance above is fixed
    bool DontFloat = false;  // it stays on its document's side
};

// One document of the group: its text lines on the page and its two parts
// in print order.
struct TDocSpec {
    int32_t TextLines = 0;
    TPartSpec First;
    TPartSpec Second;
};

// The page state of one to three documents as their layouts leave it
// after the lines of a page (the pages finished), arranged as a group. Every format starts with
// the page top at 200 and the page bottom at 2000 tmm, no gaps and
// spacing limits that never switch to the last page's spacing.
class TGroupHarness {
public:
    static constexpr int32_t LineH = 50000;     // fine units
    static constexpr int32_t PageTop = 200000;  // fine units
    static constexpr int32_t PageBottom = 2000000;

    explicit TGroupHarness(const std::vector<TDocSpec>& Docs);
    TGroupHarness(std::initializer_list<TDocSpec> Docs) : TGroupHarness(std::vector<TDocSpec>(Docs)) {}
    int32_t Arrange(int32_t Mode) { return Outs.Arrange(Mode); }
    TDateiFormat& Format(int32_t i) const;
    // Sets a value in every document's format.
    template <class F>
    void ForAllFormats(F Set)
    {
        for (int32_t i = 1; i <= Outs.nPO(); ++i)
            Set(Format(i));
    }
    TDateiPrint& P(int32_t i) const { return Outs.PO(i); }
    // The part of document i at place k (1 or 2) of the print order.
    TTeil& Part(int32_t i, int32_t k) const;
    int32_t TextTop(int32_t i) const;
    int32_t PartTop(int32_t i, int32_t k) const;

    TDocumentTest Test;  // the documents' context; first made, last gone
    TPrintOuts Outs;

private:
    void SetUpText(TDateiPrint& D, int32_t Lines);
    static void SetUpPart(TTeil& T, const TPartSpec& Spec);

    TFakePageGroup FGroup;
    std::vector<std::unique_ptr<TDateiPrint>> FDocs;
};
