/*
 * Turns the weighed groups into a tree and decides what of it is shown. Build needs the weights
 * and AllAncestors that TStemmaWeighing fills in; it picks a mother for each group and derives
 * children and sigla. Layout then works upwards from the single witnesses for one threshold and
 * can be repeated without a new Build. A mother always has more witnesses than its child, so
 * mother chains end and the recursions terminate. Groups refer to each other by index into Gr, so
 * its order must not change after weighing.
 */
#include "witnesses/stemma/TStemmaTree.h"

#include <algorithm>
#include <cmath>
#include <QStringList>

namespace stemma_tree_detail {
int32_t StemmaShared(const TGruppe& a, const TGruppe& b)
{
    // Neither list holds duplicates, so the number of equal pairs is the size of the intersection.
    int32_t m = 0;
    for (const TMs& x : a.Ms)
        for (const TMs& y : b.Ms)
            if (x.Ms == y.Ms && x.Attr == y.Attr)
                ++m;
    return m;
}

bool StemmaSameWitnesses(std::vector<TMs> a, const std::vector<TMs>& sortedB)
{
    // Only a is normalised here; sortedB must already be in that form, as the Ms of a group is.
    a = StemmaSortedWitnesses(std::move(a));
    return std::equal(a.begin(), a.end(), sortedB.begin(), sortedB.end(),
                      [](const TMs& x, const TMs& y) { return x.Ms == y.Ms && x.Attr == y.Attr; });
}
}  // namespace stemma_tree_detail

void TStemmaTree::Build(TAlgorithm Algorithm, const std::vector<std::vector<TMs>>& SiglaMss)
{
    // Parents are chosen by the bottom-up weight, whichever model is displayed.
    for (TGruppe& g : Gr)
        g.Value[2] = g.Value[1];
    for (TGruppe& g : Gr) {
        std::vector<int32_t> direct = g.AllAncestors;
        // Drops ancestors that contain another, smaller ancestor: for {1,2}, {1,2,3} stays and
        // {1,2,3,4} goes. Running backwards keeps the indices still to be visited valid after an
        // erase. Comparing with the shrinking list is enough, because whatever contains a dropped
        // ancestor also contains the smaller one that caused the drop.
        for (int32_t i = int32_t(direct.size()) - 1; i >= 0; --i) {
            const TGruppe& a = Gr[size_t(direct[size_t(i)])];
            const bool containsOther = std::any_of(direct.begin(), direct.end(), [&](int32_t o) {
                return o != direct[size_t(i)] && a.nMs() > Gr[size_t(o)].nMs() && a.Contains(Gr[size_t(o)]);
            });
            if (containsOther)
                direct.erase(direct.begin() + i);
        }
        g.DirectAncestors = std::move(direct);
    }
    for (TGruppe& g : Gr) {
        g.Flags = 0;
        g.Mother = -1;
        g.Children.clear();
    }
    ChooseParents(Algorithm);
    for (size_t i = 0; i < Gr.size(); ++i)
        if (Gr[i].Mother >= 0)
            Gr[size_t(Gr[i].Mother)].Children.push_back(int32_t(i));
    for (TGruppe& g : Gr) {
        g.Siglum = -1;
        for (size_t s = 0; s < SiglaMss.size(); ++s)
            if (!SiglaMss[s].empty() && stemma_tree_detail::StemmaSameWitnesses(SiglaMss[s], g.Ms)) {
                // The first siglum with this witness list wins, and 1 is added because sigla count
                // from 1.
                g.Siglum = int32_t(s) + 1;
                break;
            }
    }
    for (int j = 0; j < 3; ++j) {
        // Starting at 1 keeps the maximum usable as a divisor when all weights are 0.
        MaxValue[j] = 1;
        for (const TGruppe& g : Gr)
            MaxValue[j] = std::max(MaxValue[j], g.Value[j]);
    }
    MinValue[0] = 1000;
    MinValue[1] = MinValue[2] = 100;
}

void TStemmaTree::ChooseParents(TAlgorithm Algorithm)
{
    auto heaviest = [&](const std::vector<int32_t>& among, bool skipExcluded) {
        int32_t best = -1;
        for (const int32_t a : among)
            if (!(skipExcluded && Gr[size_t(a)].Has(TGruppe::FlagExcluded))
                && (best < 0 || Gr[size_t(a)].Value[2] > Gr[size_t(best)].Value[2]))
                best = a;
        return best;
    };
    if (Algorithm != TAlgorithm::NoOverlap) {
        for (TGruppe& g : Gr)
            g.Mother = heaviest(Algorithm == TAlgorithm::Simple ? g.DirectAncestors : g.AllAncestors, false);
        return;
    }
    std::vector<int32_t> order(Gr.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int32_t(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return Gr[size_t(a)].Value[2] > Gr[size_t(b)].Value[2]; });
    // Goes through the sizes upwards, heavier groups first within a size, and each surviving group
    // excludes those that overlap it only in part. {3,4} thus excludes {1,2,3} whatever their
    // weights, as size 2 comes before size 3. Single witnesses are never excluded.
    for (int32_t k = 1;; ++k) {
        // Looked up before the round, so the largest size still gets its own round before the loop
        // ends.
        const bool more = std::any_of(Gr.begin(), Gr.end(),
                                      [&](const TGruppe& g) { return !g.Has(TGruppe::FlagExcluded) && g.nMs() > k; });
        for (const int32_t gi : order) {
            TGruppe& G = Gr[size_t(gi)];
            if (G.Has(TGruppe::FlagExcluded) || G.nMs() != k || k < 2)
                continue;
            for (const int32_t hi : order) {
                TGruppe& H = Gr[size_t(hi)];
                if (hi == gi || H.Has(TGruppe::FlagExcluded) || H.nMs() < 2)
                    continue;
                const int32_t m = stemma_tree_detail::StemmaShared(G, H);
                if (m > 0 && m < G.nMs() && m < H.nMs())
                    H.Flags |= TGruppe::FlagExcluded;
            }
        }
        if (!more)
            break;
    }
    // A surviving group takes only a surviving mother; an excluded one may hang below any
    // ancestor.
    for (TGruppe& g : Gr)
        g.Mother = heaviest(g.AllAncestors, !g.Has(TGruppe::FlagExcluded));
}

int32_t TStemmaTree::VisibleBelow(int32_t g) const
{
    const TGruppe& G = Gr[size_t(g)];
    if (!G.Has(TGruppe::FlagVisible))
        return 0;
    if (G.nMs() == 1)
        return 1;
    int32_t n = 0;
    for (const int32_t c : G.Children)
        n += VisibleBelow(c);
    return n;
}

bool TStemmaTree::IsBelow(int32_t i, int32_t a) const
{
    for (int32_t m = Gr[size_t(i)].Mother; m >= 0; m = Gr[size_t(m)].Mother)
        if (m == a)
            return true;
    return false;
}

void TStemmaTree::MarkVisible(int32_t a)
{
    TGruppe& A = Gr[size_t(a)];
    // A second arrival means that branches meet here, so the group must be drawn. The chain above
    // was marked by the first arrival and is not climbed again, so this branch counts only once
    // there.
    if (A.Has(TGruppe::FlagVisible)) {
        A.Flags &= uint8_t(~TGruppe::FlagPassedThrough);
        return;
    }
    A.Flags |= TGruppe::FlagVisible;
    const int32_t p = A.Mother;
    if (p < 0)
        return;
    // Until a second path arrives, a group between its mother and one branch is only passed
    // through. Roots have returned above and are always drawn.
    if (A.nMs() > 1)
        A.Flags |= TGruppe::FlagPassedThrough;
    MarkVisible(p);
    if (!FConflation)
        return;
    // With a mother of weight 200 and a threshold of 90, other ancestors from 180 up are shown
    // too. The 64-bit product avoids overflow for large weights.
    const int64_t x = int64_t(V(Gr[size_t(p)])) * MinValue[Modell] / 100;
    if (x <= 5)
        return;
    for (const int32_t o : Gr[size_t(a)].AllAncestors)
        if (o != p && V(Gr[size_t(o)]) >= x)
            MarkVisible(o);
}

void TStemmaTree::Layout(int32_t Threshold, bool Conflation)
{
    MinValue[Modell] = Threshold;
    FConflation = Conflation;
    for (TGruppe& g : Gr) {
        g.Pos.setX(-1);
        // The excluded flag stays, as it belongs to the parents chosen in Build.
        g.Flags &= uint8_t(~(TGruppe::FlagVisible | TGruppe::FlagPassedThrough));
    }
    for (size_t i = 0; i < Gr.size(); ++i)
        if (Gr[i].nMs() == 1)
            MarkVisible(int32_t(i));
    // Counted once before sorting, so the comparison need not walk the subtrees; ties keep their
    // order.
    std::vector<int32_t> below(Gr.size());
    for (size_t i = 0; i < Gr.size(); ++i)
        below[i] = VisibleBelow(int32_t(i));
    for (TGruppe& g : Gr)
        std::stable_sort(g.Children.begin(), g.Children.end(),
                         [&](int32_t a, int32_t b) { return below[size_t(a)] > below[size_t(b)]; });
    MaxLevel = 1;
    std::vector<std::pair<int32_t, int32_t>> stack;
    for (size_t i = 0; i < Gr.size(); ++i)
        if (Gr[i].Has(TGruppe::FlagVisible) && Gr[i].Mother < 0)
            stack.emplace_back(int32_t(i), 1);
    while (!stack.empty()) {
        const auto [g, level] = stack.back();
        stack.pop_back();
        MaxLevel = std::max(MaxLevel, level);
        const TGruppe& G = Gr[size_t(g)];
        // Levels have to count as PlaceGroup counts depth, where a passed-through group adds none;
        // otherwise the bottom line of witnesses would not match.
        for (const int32_t c : G.Children)
            if (Gr[size_t(c)].Has(TGruppe::FlagVisible))
                stack.emplace_back(c, G.Has(TGruppe::FlagPassedThrough) ? level : level + 1);
    }
}

int32_t TStemmaTree::GroupAt(QPoint p) const
{
    for (size_t i = 0; i < Gr.size(); ++i) {
        const QPoint d = Gr[i].Pos - p;
        // Only groups with a place from the last drawing or measuring can be hit; a distance
        // rounded to 10 still counts.
        if (Gr[i].Pos.x() >= 0 && std::lround(std::hypot(double(d.x()), double(d.y()))) <= 10)
            return int32_t(i);
    }
    return -1;
}

QString TStemmaTree::Describe(int32_t g) const
{
    const TGruppe& G = Gr[size_t(g)];
    QStringList labels;
    for (const TMs& m : G.Ms)
        labels << StemmaWitnessLabel(m);
    QString s = labels.join(QLatin1Char(',')) + QStringLiteral(": ") + QString::number(G.Value[0])
                + QLatin1Char('/') + QString::number(G.Value[1]);
    if (G.Has(TGruppe::FlagExcluded))
        s += QStringLiteral(" D");
    return s;
}
