#pragma once

#include "print/arrange/TArrangeVar.h"

#include <array>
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
    void ExpandInternally(int32_t j);
    bool ReceivedSyncSpace(int32_t j) const;
    bool TakesPartInSync(int32_t j) const;
    bool MayAlignAt(int32_t j, int32_t l) const;
    int32_t CorrectedY(int32_t j, int32_t l) const;
    // Filling (TPageArrangementFill.cpp).
    void Fill();
    bool SideHasGaps(int32_t S) const;
    void StretchText(int32_t j, int32_t Extra);
    int32_t ArrangeTextTextNotes();
    int32_t ArrangeColumnsOnBase();
    int32_t ArrangeStacked();
    // Floating notes (TPageArrangementFloating.cpp).
    int32_t ArrangeFloating();
    void PlaceFloatingTexts();
    void StackFloatingParts();
    // Numbers the text blocks of both sides (those without text too when
    // AllTexts) and spaces the parts on their sides.
    void SpaceFloating(bool AllTexts);
    void SpaceTeilFloating(TTeil& T);
    void ShiftTeilBySpacing(TTeil& T);
    void MarkFloating();
    // Lines moved to the facing side (TPageArrangementFloatSplit.cpp).
    int32_t FloatOverflow();
    void CollectTeile();
    void FloatTeilForward();
    void FloatTeilBackward();
    // Parts from Nr on (in the order of FTeile, from 1) stand on side 2,
    // those before it on side 1; Nr itself goes to side 2 from its line
    // Line on (1: whole). A line past its last keeps it on side 1.
    void FloatFrom(int32_t Nr, int32_t Line);
    // Of the split lines tried from Line by Step up to Last, the one that
    // leaves both sides fitting with the most even free space; Line when
    // none does.
    int32_t BalancedSplit(int32_t Nr, int32_t Line, int32_t Step, int32_t Last);
    bool BalancedFloating() const;
    void StackFloatingSplit();
    void StackTeilFloating(TTeil& T);
    int32_t FloatSideOf(int32_t Nr) const;
    void FindSplitTeile();
    void ShiftReversed();
    int32_t Side2Bottom(const TTeil& T) const;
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
    // Per document (from 1): its last synchronised line, 0 none, and each
    // line it was synchronised at with the room it was given there.
    std::vector<int32_t> FLastSynced;
    std::vector<std::vector<std::array<int32_t, 2>>> FSyncSpace;

    // Floating notes: every part of the page in the order of the
    // documents and their print order, with its document.
    struct TOrderedTeil {
        TTeil* T;
        int32_t Doc;
    };
    std::vector<TOrderedTeil> FTeile;
    // The place in FTeile (from 1) from which on the parts stand on side 2;
    // 0: every part on its document's side; past the end: all on side 1.
    int32_t FFloatAt = 0;
    bool FFloatSplit = false;  // the part at FFloatAt keeps its first lines on side 1
    int32_t FTeilNr = 0;       // the part walked, its place in FTeile
};
