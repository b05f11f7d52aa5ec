/*
 * Lays out sigla and witnesses recursively, in a measuring pass or a painting pass that share
 * their arithmetic. Level walks the sigla in order, gives each applicable one the witnesses it
 * covers as a level of its own, places the label over it and removes those witnesses from its set;
 * the remainder is written as numbers. Right edges travel back as return values, while the lowest
 * point is collected in FLowest across the whole recursion, so Lowest() is complete once the
 * outermost Level has returned.
 */
#include "dialogs/sigla/WitnessGroupsDrawing.h"

#include "core/format/TSchrift.h"
#include "core/numbers/IndexColors.h"
#include "core/witnesses/Constellations.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/formatdescription/SiglumDrawing.h"
#include "document/format/TDateiFormat.h"
#include "platform/draw/TDeviceContext.h"

#include <algorithm>

namespace {

constexpr int32_t GroupsLabelHeight = 18;
constexpr int32_t GroupsLevelDrop = 20;
constexpr TColorRef GroupsSilver = 0xC0C0C0;

class TGroupsPainter {
public:
    TGroupsPainter(TDateiFormat& format, TDeviceContext& dc, int32_t realm,
                   const std::vector<TWitnessReading>& readings, bool draw)
        : FFormat(format), FDC(dc), FRealm(realm), FReadings(readings), FDraw(draw)
    {
    }

    // One level at (x, y) for the set, from siglum index s on; its right edge.
    int32_t Level(int32_t x, int32_t y, std::vector<TBlockMs> set, int32_t s);
    int32_t Lowest() const { return FLowest; }

private:
    bool Applies(std::vector<TBlockMs>& set, const TSiglum& sig) const;
    int32_t SingleReading(const TSiglum& sig) const;  // 0 none
    int32_t WriteNumbers(int32_t x, int32_t y, const std::vector<TBlockMs>& set);

    TDateiFormat& FFormat;
    TDeviceContext& FDC;
    int32_t FRealm;
    const std::vector<TWitnessReading>& FReadings;
    bool FDraw;
    int32_t FLowest = 0;
};

int32_t TGroupsPainter::Level(int32_t x, int32_t y, std::vector<TBlockMs> set, int32_t s)
{
    // The top level at y 5 reaches down to 23, the next one at 25 to 43.
    FLowest = std::max(FLowest, y + GroupsLabelHeight);
    // The set is passed by value, so neither clearing the flags nor subtracting witnesses touches
    // the caller's vector.
    for (TBlockMs& ms : set)
        ms.Done = false;
    int32_t right = x;
    for (int32_t i = s; i < FFormat.nSigla() && !set.empty(); ++i) {
        const TSiglum& sig = FFormat.Sigla[size_t(i)];
        if (!sig.InRealm(FRealm) || !Applies(set, sig))
            continue;
        const int32_t start = std::max(x, right);
        const int32_t width = DrawSiglum(FFormat, i + 1, FDC, QRect(0, 0, 1, GroupsLabelHeight), GroupsLabelHeight,
                                         FRealm, false, 0);
        int32_t labelX = start;
        if (sig.nMss() >= 2) {
            // The group below gets the shared witnesses and starts at the next siglum, so the
            // recursion ends at the latest with the end of the list.
            std::vector<TBlockMs> own = set;
            IntersectBlockMss(own, sig.Mss);
            const int32_t below = Level(start, y + GroupsLevelDrop, own, i + 1);
            // Centres the label over the group but never left of its start. With start 4, below
            // 104 and width 20 it lands at 40; with below 24 the formula gives 0 and start wins.
            labelX = std::max(start, (start + below + 8) / 2 - width / 2 - 8);
            right = std::max(right, below);
        }
        if (const int32_t reading = SingleReading(sig); reading != 0 && FDraw)
            FDC.FillRect(labelX, y, labelX + width + 6, y + GroupsLabelHeight,
                         TBrush{false, TColorRef(IndexColor(reading))});
        if (FDraw)
            DrawSiglum(FFormat, i + 1, FDC, QRect(labelX, y, width + 6, GroupsLabelHeight), GroupsLabelHeight,
                       FRealm, true, 0);
        right = std::max(right, labelX + width + 3 + 4);
        // Later sigla on this level compete only for the witnesses still left, and the loop stops
        // once none are.
        SubtractBlockMss(set, sig.Mss);
    }
    right = WriteNumbers(std::max(x, right), y, set);
    if (FDraw) {
        // The line begins one level higher and ends at the lowest label reached so far, so it also
        // spans the deeper groups drawn before it.
        FDC.SelectPen(TPen{TPenKind::Solid, 1, GroupsSilver});
        FDC.MoveTo(right, y - GroupsLevelDrop);
        FDC.LineTo(right, FLowest);
    }
    return right;
}

bool TGroupsPainter::Applies(std::vector<TBlockMs>& set, const TSiglum& sig) const
{
    try {
        return FFormat.SiglumApplies(set, sig, false, nullptr, nullptr);
    } catch (const EConstellationTooDeep&) {
        return false;
    }
}

// Gives the reading shared by the siglum's witnesses that have one: 2 and 2 give 2, while 2 and 3
// give 0. Witnesses without an entry in FReadings are passed over, but an entry of 0 or less rules
// out a colour.
int32_t TGroupsPainter::SingleReading(const TSiglum& sig) const
{
    int32_t reading = 0;
    for (const TMs& ms : sig.Mss)
        for (const TWitnessReading& r : FReadings)
            if (IsSameWitness(r.Ms, ms)) {
                if (r.Reading <= 0 || (reading != 0 && reading != r.Reading))
                    return 0;
                reading = r.Reading;
            }
    return reading;
}

int32_t TGroupsPainter::WriteNumbers(int32_t x, int32_t y, const std::vector<TBlockMs>& set)
{
    if (set.empty())
        return x;
    FDC.SaveDC();
    TFontKey font;
    font.FaceName = DefaultSchrift.SchriftFontName();
    font.Height = GroupsLabelHeight;
    FDC.SelectFont(font);
    FDC.SetTextAlign(TDeviceContext::AlignTop | TDeviceContext::AlignLeft | TDeviceContext::AlignNoUpdateCP);
    for (const TBlockMs& ms : set) {
        const QString text = BlockMsToText(ms);
        if (FDraw)
            FDC.TextOut(x, y, text);
        // Advances in the measuring pass too, so both passes return the same edge: texts 10 and 14
        // wide from x 4 end at 36.
        x += FDC.TextExtent(text) + 4;
    }
    FDC.RestoreDC(-1);
    return x;
}

}  // namespace

QSize DrawWitnessGroups(TDateiFormat& format, TDeviceContext& dc, const std::vector<TBlockMs>& mss, int32_t realm,
                        const std::vector<TWitnessReading>& readings, bool draw)
{
    TGroupsPainter painter(format, dc, realm, readings, draw);
    const int32_t right = painter.Level(4, 5, mss, 0);
    return {right + 10, painter.Lowest() + 10};
}
