// The flag bits of references: the options dialog over the entries at the
// caret or in a selection, and the commands that set or clear one bit.
#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/markup/TScopedMark.h"
#include "editor/apparatus/TAppNotWnd.h"
#include "editor/apparatus/TApparatusDialogs.h"
#include "editor/toolwindows/TWindowHost.h"

#include <QList>

namespace {

constexpr int32_t CleanReference = 41087;
constexpr int32_t AppNotWndFlagsApplyReferenceOptions = 41270;
constexpr int32_t ChangeToTextStep = 1142;

struct TFlagCommand {
    int32_t id;
    uint16_t bit;
    bool set;
};

// Each row names one bit and whether the command sets or clears it: 41082 sets bit 1 and 41081
// clears it. Bit 8 has only a clearing command, the one that also reaches cross references.
constexpr TFlagCommand FlagCommands[] = {
    {41081, 1, false}, {41082, 1, true},   {41083, 2, true},   {41084, 2, false},
    {41085, 4, true},  {41086, 4, false},  {41087, 8, false},  {41273, 32, true},
    {41274, 32, false}, {41276, 64, true}, {41277, 64, false},
};

const TFlagCommand* FlagCommandOf(int32_t id)
{
    for (const TFlagCommand& c : FlagCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

int32_t Percent(int32_t done, int32_t total)
{
    // Widened to 64 bits because done * 100 would overflow 32 bits for positions above some 21
    // million. An empty range gives 0 instead of dividing by zero; 50 of 200 gives 25.
    return total > 0 ? int32_t(int64_t(done) * 100 / total) : 0;
}

// Watches the part for changes while it lives.
class TChangeWatch {
public:
    explicit TChangeWatch(TDCFile& F) : FF(F) { FF.SetChangeWatch(Changed); }
    ~TChangeWatch() { FF.RemoveChangeWatch(Changed); }
    // Not copyable, since the part is given this object's own Changed and the destructor must
    // withdraw exactly that one.
    TChangeWatch(const TChangeWatch&) = delete;
    TChangeWatch& operator=(const TChangeWatch&) = delete;
    bool Changed = false;

private:
    TDCFile& FF;
};

}  // namespace

void TAppNotWnd::EditReference(int32_t A1, int32_t A2, int32_t RecParam)
{
    TDCFile& F = Part();
    uint16_t flags = 0, mask = 0;
    // Collects the flags of the entries in the range first, so that the dialog can start from
    // their present state.
    F.GetEintragFlagRaster('W', A1, A2, flags, mask);
    if (RecParam == -1) {
        if (!TApparatusDialogs::Current().ReferenceOptions(flags, mask))
            return;
        if (!MacroPlaying())
            Host().RecordCommand(AppNotWndFlagsApplyReferenceOptions, PackTriStateBits(flags, mask));
    } else {
        // Packed options come from a recorded or direct command, so they are neither asked for nor
        // recorded again.
        UnpackTriStateBits(RecParam, flags, mask);
    }
    TChangeWatch watch(F);
    {
        TBusyCursor busy;
        TWindowUpdateHold hold(F);
        int32_t end = A2;
        // The end is held as a mark, not as a fixed number, because updating the references can
        // change the length of the text before it.
        TScopedMark endMark(F, end);
        for (int32_t p = A2 >= 0 ? F.SearchUntil(std::max(A1, 0), end, "{W") : -1; p >= 0 && p <= end;
             p = F.SearchUntil(p + 2, end, "{W")) {
            Host().SetStatusGauge(Percent(p - A1, end - A1));
            F.ChangeEintragFlagExact(p, flags, mask);
            // The flags are changed before the update, so that the reference is rebuilt from the
            // new ones.
            AppNot().UpdateReference(p);
            if (AbortFormatting())
                break;
        }
        Host().SetStatusGauge(0);
    }
    // One step covers the whole run, including what was changed before an abort; a run that
    // changed nothing closes none.
    if (watch.Changed && Document() != nullptr)
        Document()->SetUndo(ChangeToTextStep, false);
    Update1(-1);
}

bool TAppNotWnd::ManipulateReference(int32_t MsgItemID, int32_t N, int32_t M)
{
    // The helpers below dereference the table row without a test, so an unknown id must be turned
    // away here.
    if (FlagCommandOf(MsgItemID) == nullptr)
        return false;
    if (M >= 0 && M < N)
        std::swap(N, M);
    TChangeWatch watch(Part());
    if (M < 0)
        ChangeOneFlag(MsgItemID, N);
    else if (!ChangeRangeFlags(MsgItemID, N, M))
        ChangeOneFlag(MsgItemID, N);
    else
        Update1(-1);
    // The answer comes from the watch, not from the helpers, which report only that a tag was
    // found.
    return watch.Changed;
}

// The cross reference between the relevant entry and N is the one to clean
// when there is one: the caret stands after it.
int32_t TAppNotWnd::FlagTarget(int32_t MsgItemID, int32_t N)
{
    TDCFile& F = Part();
    const int32_t entry = AppNot().GetRelevantReference(N);
    if (MsgItemID != CleanReference)
        return entry;
    // Without an entry, only a cross reference that starts before N can be the target.
    if (entry < 0)
        return N >= 1 ? F.SearchBack(N, "{R") : -1;
    if (entry <= N) {
        const int32_t cross = F.SearchBack(N + 1, "{R");
        // With the entry at 40 and N at 60, a cross reference at 50 is chosen, but one at 30 lies
        // before the entry and the entry is taken. A failed search gives -1 and also ends at the
        // entry.
        return cross >= entry ? cross : entry;
    }
    // Here the entry follows N, so only a cross reference on the way to it can take precedence.
    const int32_t cross = F.SearchUntil(std::max(N, 0), entry, "{R");
    return cross >= 0 && cross < entry ? cross : entry;
}

bool TAppNotWnd::ChangeOneFlag(int32_t MsgItemID, int32_t N)
{
    const TFlagCommand& c = *FlagCommandOf(MsgItemID);
    const int32_t tag = FlagTarget(MsgItemID, N);
    if (tag < 0)
        return false;
    Part().ChangeEintragFlag(tag, c.bit, c.set);
    RefreshReference(tag, true);
    return true;
}

// Every entry (for cleaning every reference) that starts in N..M-1; false
// when there was none.
bool TAppNotWnd::ChangeRangeFlags(int32_t MsgItemID, int32_t N, int32_t M)
{
    const TFlagCommand& c = *FlagCommandOf(MsgItemID);
    TDCFile& F = Part();
    const QList<QByteArray> tags =
        MsgItemID == CleanReference ? QList<QByteArray>{"{W", "{R"} : QList<QByteArray>{"{W"};
    TBusyCursor busy;
    TWindowUpdateHold hold(F);
    int32_t end = M;
    TScopedMark endMark(F, end);
    bool any = false;
    int32_t previous = N - 1;
    for (int32_t p = F.Search(N, tags); p >= 0 && p < end; p = F.Search(p + 2, tags)) {
        // Counting from N - 1 makes the gauge start at 0. With N = 101 and the end at 300, a
        // previous tag at 200 shows 100 of 200, or 50 percent.
        Host().SetStatusGauge(Percent(previous - (N - 1), end - (N - 1)));
        F.ChangeEintragFlag(p, c.bit, c.set);
        RefreshReference(p, false);
        any = true;
        previous = p;
        if (AbortFormatting())
            break;
    }
    Host().SetStatusGauge(0);
    return any;
}

void TAppNotWnd::RefreshReference(int32_t A, bool Force)
{
    // The letter after the brace tells the kind of tag. Force matters for cross references only: a
    // single change demands the update, a range does not.
    if (Part().GetChar(A + 1) == 'R')
        Part().UpdateCrossRef(A, Force, false, 0, nullptr);
    else
        AppNot().UpdateReference(A);
}
