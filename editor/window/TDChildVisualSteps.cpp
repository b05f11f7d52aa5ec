#include "core/TPreferences.h"
#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"
#include "editor/toolwindows/TWindowHost.h"

#include <algorithm>
#include <climits>

namespace {

// Left and right pixel edge of a caret stop; a right-to-left glyph has its
// edges the other way round in the table.
int32_t LeftOf(const TCaretZeile& cz, int32_t i)
{
    return std::min(cz.X1(i), cz.X2(i));
}

int32_t RightOf(const TCaretZeile& cz, int32_t i)
{
    return std::max(cz.X1(i), cz.X2(i));
}

bool RunsRightToLeft(const TCaretZeile& cz, int32_t i)
{
    return i >= 0 && i < int32_t(cz.Pos.size()) && (cz.Pos[size_t(i)].Flg & 1) != 0;
}

}  // namespace

bool TDChild::VisualStepsWanted() const
{
    return Preferences().VisualCursor && !FHost.MacroRecording() && !FHost.MacroPlaying();
}

// Places the caret for a visual step: the caret line's last stop and the
// caret's x on it. False when the steps are logical ones.
bool TDChild::PrepareVisualStep(int32_t& n, int32_t& x)
{
    if (F == nullptr || !VisualStepsWanted())
        return false;
    SetCaretToActPos(false, true);
    n = std::min(CaretZeile.N, int32_t(CaretZeile.Pos.size()) - 1);
    x = CaretXOf(PosCaret) - LuToPixelX(Mapping(), 0);
    return true;
}

// Logical steps toward Target until it is reached or no step moves.
void TDChild::WalkTo(int32_t Target)
{
    while (PosCaret != Target) {
        const int32_t before = PosCaret;
        Target > PosCaret ? CaretRightVisible() : CaretLeftVisible();
        if (PosCaret == before)
            break;
    }
}

void TDChild::VisualCaretRight()
{
    int32_t n = 0;
    int32_t x = 0;
    if (!PrepareVisualStep(n, x)) {
        CaretRightVisible();
        return;
    }
    const TCaretZeile& cz = CaretZeile;
    int32_t best = -1;
    int32_t bestDistance = INT_MAX;
    for (int32_t i = 0; i <= n; ++i) {
        if (RightOf(cz, i) <= x || cz.A(i) + 1 == PosCaret)
            continue;
        if (LeftOf(cz, i) <= x) {
            best = i;
            break;
        }
        if (RightOf(cz, i) - x < bestDistance) {
            bestDistance = RightOf(cz, i) - x;
            best = i;
        }
    }
    if (best >= 0) {
        WalkTo(F->CorrectCaretPosition(cz.A(best) + 1));
        return;
    }
    for (int32_t i = 1; i <= n; ++i)
        if (RightOf(cz, i) > x) {
            WalkTo(RunsRightToLeft(cz, i) ? PosCaret - 1 : PosCaret + 1);
            return;
        }
    TwoStepsOut(true);
}

void TDChild::VisualCaretLeft()
{
    int32_t n = 0;
    int32_t x = 0;
    if (!PrepareVisualStep(n, x)) {
        CaretLeftVisible();
        return;
    }
    const TCaretZeile& cz = CaretZeile;
    int32_t best = -1;
    int32_t bestDistance = INT_MAX;
    for (int32_t i = n; i >= 0; --i) {
        if (RightOf(cz, i) >= x || cz.A(i) + 1 == PosCaret)
            continue;
        if (x - RightOf(cz, i) < bestDistance) {
            bestDistance = x - RightOf(cz, i);
            best = i;
        }
    }
    int32_t target = -1;
    if (best >= 0) {
        target = F->CorrectCaretPosition(cz.A(best) + 1);
    } else {
        for (int32_t i = n; i >= 1 && target < 0; --i)
            if (LeftOf(cz, i) < x)
                target = RunsRightToLeft(cz, i) ? PosCaret + 1 : PosCaret - 1;
    }
    if (target < 0) {
        TwoStepsOut(false);
        return;
    }
    target = std::clamp(target, PosFirst(), PosLast());
    target < PosCaret ? CaretLeftVisible() : CaretRightVisible();
}

// No stop in the wanted direction: two logical steps out of the line, the
// other way in a right-to-left line.
void TDChild::TwoStepsOut(bool Right)
{
    const TCaretZeile& cz = CaretZeile;
    const int32_t last = std::min(cz.N, int32_t(cz.Pos.size()) - 1);
    const bool leftToRight = last < 1 || cz.X1(1) < cz.X1(last);
    const bool stepRight = leftToRight ? Right : !Right;
    for (int k = 0; k < 2; ++k)
        stepRight ? CaretRightVisible() : CaretLeftVisible();
}
