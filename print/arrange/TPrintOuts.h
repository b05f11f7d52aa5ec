#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TDateiFormat;
class TDateiPrint;

// The page layouts of a group of associated documents, document 1 (the
// master) first, and what the arrangement of a page asks of the group:
// which documents stand on which side of a spread and whether a side has
// anything on it. Documents are 1-based in every query.
class TPrintOuts {
public:
    TPrintOuts() = default;
    TPrintOuts(const TPrintOuts&) = delete;
    TPrintOuts& operator=(const TPrintOuts&) = delete;
    ~TPrintOuts();

    // Takes the layout of the next document.
    void AddPO(std::unique_ptr<TDateiPrint> P);
    // The layout of the next document, owned elsewhere (a document laid
    // out on its own, a test driver).
    void AttachPO(TDateiPrint* P);

    int32_t nPO() const { return int32_t(FPO.size()); }
    TDateiPrint& PO(int32_t i) const { return *FPO[size_t(i - 1)]; }
    // The master's format; null when it has none.
    TDateiFormat* MasterFormat() const;
    TDateiFormat* Format(int32_t i) const;
    uint8_t FileCombination() const;

    // Facing pages: a layout that spreads the group over two sides, and
    // more than one document.
    bool TwoPages() const;
    // The first document of the second side; nPO + 1 without one.
    int32_t POZweiteSeite() const;
    // The side (1 or 2) of document i.
    int32_t nPOtoSeite(int32_t i) const;
    bool Page1IsEmpty() const;
    bool Page2IsEmpty() const;
    // Document i laid out text on the page; in the interleaved layouts
    // white space alone does not count.
    bool HasTextOnPage(int32_t i) const;

    // Places the blocks of the current page of every document (mode bit 0
    // final placement, bit 1 marks pages that would rather stay
    // incomplete); the free space in fine units, negative on overflow.
    int32_t Arrange(int32_t Mode);

private:
    bool SideIsEmpty(int32_t Side) const;

    std::vector<TDateiPrint*> FPO;                   // not owned unless in FOwned
    std::vector<std::unique_ptr<TDateiPrint>> FOwned;
};
