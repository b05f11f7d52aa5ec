#pragma once

#include "print/arrange/TArrangeVar.h"

#include <cstdint>
#include <vector>

class TDateiFormat;
class TDateiPrint;
class TPrintOuts;
class TSpBlockInfo;
class TTeil;

// One arrangement of the current page of a group: where every text block
// and every apparatus and notes block stands, how the free space is shared
// out between them and which page line each block starts with.
class TPageArrangement {
public:
    static constexpr int32_t FinalPlacement = 1;
    static constexpr int32_t MarkIncomplete = 2;

    explicit TPageArrangement(TPrintOuts& AOuts) : Outs(AOuts) {}

    // The free space of the page (the smallest over documents and sides),
    // negative when it overflows.
    int32_t Arrange(int32_t Mode);

    // The spacing mode that holds on the current side for document j's
    // format: the last page's once the free space passes the limit.
    int32_t ChooseSpacing(int32_t j) const;

    const TArrangeVar& Var() const { return V; }

private:
    void Prepare();
    // Vertical synchronisation of parallel documents and the alignment of
    // their text bottoms (TPageArrangementSync.cpp).
    bool SyncActive() const;
    void Synchronise();
    void AlignBottoms();
    void RaiseSharedLines(const std::vector<int32_t>& SyncedAt);
    bool MayAlignAt(int32_t j, int32_t l) const;
    int32_t CorrectedY(int32_t j, int32_t l) const;
    int32_t ArrangeTextTextNotes();
    int32_t ArrangeColumnsOnBase();
    int32_t ArrangeStacked();
    // Floating notes (TPageArrangementFloating.cpp).
    int32_t ArrangeFloating();
    void PlaceFloatingTexts();
    void StackFloatingParts();
    void SpaceFloating();
    void SpaceTeilFloating(TTeil& T);
    void MarkFloating();
    void SpaceInterleaved();
    void FindTextBottoms(TArrangeVar::TSides& Bottom) const;

    using TTeilStep = void (TPageArrangement::*)(TTeil&);
    void ForEachTeil(TTeilStep Step);
    void StackTeil(TTeil& T);
    // A part without text on the page breaks a run of fixed distances; one
    // with text takes its first page line. Whether the part is spaced.
    bool NumberTeilLines(TTeil& T, bool OnPage);
    void SpaceTeil(TTeil& T);
    void SpaceTeilInterleaved(TTeil& T);
    int32_t InterleavedShift(int32_t Spacing) const;

    TDateiPrint& Doc(int32_t j) const;
    const TDateiFormat* Fmt(int32_t j) const;
    int32_t TextHeight(int32_t j) const;
    int32_t PageBottom(int32_t j) const;
    int32_t MaxApparatAbstand(int32_t j) const;
    bool ExemptFromAlign(int32_t j) const;
    bool RestartPageLine() const;
    bool FloatingHeader() const;
    bool Final() const { return (V.Flgs & FinalPlacement) != 0; }
    bool Marks() const { return (V.Flgs & MarkIncomplete) != 0; }

    TPrintOuts& Outs;
    TArrangeVar V;
    uint8_t FC = 0;
    // Per document (from 1): its last synchronised line, 0 none.
    std::vector<int32_t> FLastSynced;
};
