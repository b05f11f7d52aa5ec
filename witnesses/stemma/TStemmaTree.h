#pragma once

#include "witnesses/stemma/TStemmaGroup.h"

#include <cstdint>
#include <vector>

// The tree over the weighed groups: a parent for each group by one of three
// algorithms, the display model, and which groups are shown at what depth.
class TStemmaTree {
public:
    enum class TAlgorithm { Simple = 0, NoOverlap = 1, SimpleAll = 2 };
    enum TModell { Raw = 0, BottomUp = 1 };

    TGruppenArr Gr;
    int32_t MinValue[3] = {1000, 100, 100};   // conflation thresholds, per cent
    int32_t MaxValue[3] = {1, 1, 1};
    int32_t Modell = BottomUp;
    int32_t MaxLevel = 1;

    // Parents, children, sigla (the witness lists of the document's sigla,
    // in order) and the largest weights; resets the thresholds.
    void Build(TAlgorithm Algorithm, const std::vector<std::vector<TMs>>& SiglaMss);
    // Marks the shown groups for the threshold of the current model,
    // orders children and finds MaxLevel. Conflation is on when the bar is enabled.
    void Layout(int32_t Threshold, bool Conflation);
    // The conflation bar's maximum for a model.
    static int32_t BarMaximum(int32_t Modell) { return Modell == Raw ? 1000 : 100; }

    int32_t V(const TGruppe& g) const { return g.Value[Modell]; }
    // Visible single witnesses below a group.
    int32_t VisibleBelow(int32_t g) const;
    // Whether group i lies below group a in the tree (a is on its mother chain).
    bool IsBelow(int32_t i, int32_t a) const;
    // The first group drawn within 10 pixels of the point, -1 none.
    int32_t GroupAt(QPoint p) const;
    // "1,2: 60/70 D" for the status line.
    QString Describe(int32_t g) const;
    bool ConflationOn() const { return FConflation; }

private:
    void ChooseParents(TAlgorithm Algorithm);
    void MarkVisible(int32_t a);
    bool FConflation = false;
};
