/*
 * Turns the entries of one apparatus part into columns along the main text, each with the main
 * lane and lanes for the readings open there. Build walks the entries in order: an entry closes
 * the last column before its first word, moves its witnesses onto reading lanes and schedules an
 * event that brings them back to lane 0 after its last word. Witness lists add breaks where the
 * present witnesses change. FRR keeps the columns between builds, so a later build goes on from
 * the last one; the layout is then computed afresh.
 */
#include "witnesses/roadmap/TRoadmapModel.h"

#include "core/numbers/IndexColors.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TBusyCursor.h"
#include "platform/TUserInteraction.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace roadmap_model_detail {

constexpr int32_t RoadmapBuildAhead = 50;   // words built past the requested one
constexpr int32_t RoadmapGaugeAhead = 100;  // the gauge runs only this far ahead
constexpr int32_t RoadmapLaneGap = 5;       // pixels between a lane's lines and the next label
constexpr int32_t RoadmapLineStep = 4;      // pixels between witness lines
constexpr int32_t RoadmapColumnGap = 16;    // pixels between the widest label and the next column

bool RoadmapHasMs(const std::vector<TMs>& list, const TMs& ms)
{
    return std::any_of(list.begin(), list.end(), [&](const TMs& m) { return IsSameWitness(m, ms); });
}

void RoadmapRemoveMss(std::vector<TMs>& list, const std::vector<TMs>& gone)
{
    std::erase_if(list, [&](const TMs& m) { return RoadmapHasMs(gone, m); });
}

void RoadmapAddMss(std::vector<TMs>& list, const std::vector<TMs>& more)
{
    for (const TMs& m : more)
        if (!RoadmapHasMs(list, m))
            list.push_back(m);
}

// The order does not count. The test holds only for lists without duplicates: A, A against A, B
// would pass, as the sizes agree and each A is found. Two empty lists are equal.
bool RoadmapSameSet(const std::vector<TMs>& a, const std::vector<TMs>& b)
{
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const TMs& m) { return RoadmapHasMs(b, m); });
}

// The busy cursor and the gauge for one build, ended however it ends.
class TRoadmapBusy {
public:
    explicit TRoadmapBusy(const std::function<void(int32_t)>& gauge) : FGauge(gauge) {}
    ~TRoadmapBusy()
    {
        if (FGauge)
            FGauge(0);
    }

private:
    TBusyCursor FCursor;
    const std::function<void(int32_t)>& FGauge;
};

}  // namespace roadmap_model_detail


// What one build keeps: the present witnesses, the pending rejoin events
// (word -> the witnesses that come back to the main lane there; an event
// without witnesses is a column break), and the witness-list scan.
struct TRoadmapModel::TBuild {
    std::vector<TBlockMs> Present;
    int32_t PresentWord = 0;
    std::map<int32_t, std::vector<TMs>> Events;
    bool HasLists = false;
    int32_t NextBreak = -1;              // -1: not scanned yet
    std::vector<std::pair<TAppFile*, int32_t>> ListParts;  // part and read position; -1 exhausted
};

TRoadmapModel::TRoadmapModel(TAppFile& AApp) : FApp(AApp) {}

TDatei& TRoadmapModel::Datei() const
{
    return *static_cast<TDatei*>(FApp.Datei());
}

TTxtFile& TRoadmapModel::Text() const
{
    return *Datei().Format->TxtFile;
}

int32_t TRoadmapModel::Words() const
{
    TTxtFile& text = Text();
    // The last word's number, counted from 0; a text without any word has none.
    const int32_t last = text.Pos2Wort(text.PosLast() - 6);
    if (last <= 0 && text.GetWort(0).trimmed().isEmpty())
        return 0;
    return last + 1;
}

void TRoadmapModel::Clear()
{
    // Only the columns go: FAllMss, its show flags and FNextID stay, so witness colours hold and
    // lane IDs go on counting.
    FRR.clear();
}

bool TRoadmapModel::ChangeWord(int32_t W)
{
    if (FRR.empty())
        return false;
    // With columns at words 0, 10 and 20, W = 12 falls in the second: only the first is left and
    // the result is true. W = 25 falls in the last, which stays, as Build takes the last column up
    // again anyway. A cut at the first column empties the map.
    const int32_t c = ColumnOfWord(W);
    if (c + 1 >= int32_t(FRR.size()))
        return false;
    FRR.resize(size_t(c));
    return true;
}

int32_t TRoadmapModel::ColumnOfWord(int32_t W) const
{
    int32_t c = 0;
    for (int32_t i = 0; i < int32_t(FRR.size()); ++i)
        if (FRR[size_t(i)].W1 <= W)
            c = i;
    return c;
}

void TRoadmapModel::AddToAllMss(const std::vector<TBlockMs>& mss)
{
    for (const TBlockMs& m : mss)
        if (!std::any_of(FAllMss.begin(), FAllMss.end(), [&](const TBlockMs& a) { return IsSameWitness(a, m); }))
            FAllMss.push_back(m);
}

void TRoadmapModel::BringPresentTo(TBuild& b, int32_t W)
{
    if (!b.HasLists) {
        if (!FGotUsedMss) {
            int32_t n = 0;
            FApp.GetUsedMss(FUsedMss, n);
            FUsedMss.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(FUsedMss.size()))));
            FGotUsedMss = true;
        }
        b.Present = FUsedMss;
        AddToAllMss(b.Present);
        return;
    }
    if (W < b.PresentWord)
        return;
    Datei().UpdatePresentMss(b.PresentWord, W, b.Present);
    b.PresentWord = W;
    AddToAllMss(b.Present);
    // The scan runs at first use and then when W reaches the next marked entry, so that the events
    // behind it are known before the build passes them.
    if (b.NextBreak < 0 || W >= b.NextBreak)
        ScanBreakpoints(b, W);
}

// Reads the witness lists on past W: a "[" or "]" after an entry
// schedules a column break at its word or one word later, where the
// witnesses change. The scan stops at the first marked entry after W, the
// next breakpoint: had it stopped at an unmarked one, the build could pass
// the marks behind it before scanning again, and their breaks would come
// too late or behind the last column.
void TRoadmapModel::ScanBreakpoints(TBuild& b, int32_t W)
{
    int32_t next = INT32_MAX;
    for (auto& [part, pos] : b.ListParts) {
        while (pos >= 0) {
            TAppEintrag e;
            if (!part->ReadEintrag(pos, e, nullptr)) {
                pos = -1;
                break;
            }
            const int32_t tagEnd = part->Search(pos + 2, "\\W}");
            const int32_t following = part->Search(pos + 2, "{W");
            bool marked = false;
            if (tagEnd >= 0) {
                const int32_t until = following >= 0 ? following : part->PosLast();
                const QByteArray between = until > tagEnd ? part->GetAnsiString(tagEnd, until - 1) : QByteArray();
                // Indexing alone creates the event, empty, and leaves the witnesses of one already
                // there untouched. For an entry at word 7, "[" breaks at 7 and "]" at 8.
                if (between.contains('['))
                    b.Events[e.W1];
                if (between.contains(']'))
                    b.Events[e.W1 + 1];
                marked = between.contains('[') || between.contains(']');
            }
            if (e.W1 > W && marked) {
                // pos stays on this entry, so the next scan reads it again. The events made twice
                // carry no witnesses and add no column where one already starts.
                next = std::min(next, e.W1);
                break;
            }
            pos = following;
        }
    }
    b.NextBreak = next;
}

// Makes the last column agree with the present set: absent witnesses leave their lanes, and a
// present one found on no lane joins the main lane. This can leave reading lanes empty; AddEntry
// and TakeRejoinEvents erase those.
void TRoadmapModel::AlignLanesWithPresent(TBuild& b)
{
    TRoadmapColumn& last = FRR.back();
    std::vector<TMs> present;
    for (const TBlockMs& m : b.Present)
        present.push_back(m.AsMs());
    for (TRoadmapLane& lane : last.V)
        std::erase_if(lane.Src, [&](const TMs& m) { return !roadmap_model_detail::RoadmapHasMs(present, m); });
    for (const TMs& m : present) {
        const bool onLane = std::any_of(last.V.begin(), last.V.end(),
                                        [&](const TRoadmapLane& l) { return roadmap_model_detail::RoadmapHasMs(l.Src, m); });
        if (!onLane)
            last.V[0].Src.push_back(m);
    }
}

// The last column ends after word W; the next one starts with copies of its
// lanes (no labels).
void TRoadmapModel::CloseLastColumn(TBuild& b, int32_t W)
{
    TRoadmapColumn& last = FRR.back();
    last.V[0].T = Text().GetEntryText(last.W1, W).simplified();
    TRoadmapColumn next;
    next.W1 = W + 1;
    next.X = last.X;
    for (const TRoadmapLane& lane : last.V)
        next.V.push_back({lane.ID, lane.W2, QString(), -1, lane.Src});
    FRR.push_back(std::move(next));
    BringPresentTo(b, W + 1);
    AlignLanesWithPresent(b);
}

void TRoadmapModel::TakeRejoinEvents(TBuild& b, int32_t upTo, int32_t S)
{
    while (!b.Events.empty() && b.Events.begin()->first <= upTo) {
        // Copied and erased before the column closes: CloseLastColumn can scan the witness lists
        // and add events to this map, and the loop test then sees them too.
        const auto [word, mss] = *b.Events.begin();
        b.Events.erase(b.Events.begin());
        if (word < S)
            continue;
        // Columns only ever grow to the right.
        if (FRR.back().W1 < word)
            CloseLastColumn(b, word - 1);
        // Taken only now, since CloseLastColumn may have moved the columns in memory. A reading on
        // words 3 to 5 has its event at 6: the old column closes at 5, the new one starts with
        // copies of its lanes, and the witnesses go from there back to lane 0.
        TRoadmapColumn& last = FRR.back();
        for (size_t i = 1; i < last.V.size(); ++i)
            roadmap_model_detail::RoadmapRemoveMss(last.V[i].Src, mss);
        roadmap_model_detail::RoadmapAddMss(last.V[0].Src, mss);
        // Emptied lanes go before the next event copies the column on.
        last.V.erase(std::remove_if(last.V.begin() + 1, last.V.end(),
                                    [](const TRoadmapLane& l) { return l.Src.empty(); }),
                     last.V.end());
    }
}

std::vector<TMs> TRoadmapModel::ReadingWitnesses(int32_t M1, int32_t M2)
{
    std::vector<TMs> out;
    std::vector<TBlockMs> mss;
    int32_t b1 = 0, b2 = 0, n = 0;
    // A block found past the reading belongs to the next one.
    if (M2 < M1 || !FApp.GetMssBlock(M1, b1, b2, mss, n) || b1 > M2)
        return out;
    // Duplicates are dropped because RoadmapSameSet counts on lists without them.
    for (int32_t i = 0; i < n && i < int32_t(mss.size()); ++i)
        if (!roadmap_model_detail::RoadmapHasMs(out, mss[size_t(i)].AsMs()))
            out.push_back(mss[size_t(i)].AsMs());
    return out;
}

QString TRoadmapModel::ReadingText(int32_t tag, int32_t W1, int32_t T1, int32_t T2, bool notPositive)
{
    QByteArray text;
    try {
        std::unique_ptr<TVariantManager> sink = TVariantManager::CreateString(Datei(), text);
        int32_t next = W1;
        sink->GetVariant(FApp, W1, next, tag, T1, T2 - 1, -1, -1, notPositive);
    } catch (const std::exception&) {
        // If the sink throws, the label falls back to the plain text of the reading. T2 is one
        // past its end, so T1 == T2 gives an empty label.
        text = T2 > T1 ? FApp.GetPlainString(T1, T2 - 1, 0) : QByteArray();
    }
    return QString::fromUtf8(text).trimmed();
}

// The track of the previous column with the same witnesses goes on, unless
// another lane of this column already carries it.
int32_t TRoadmapModel::LaneIDFor(const std::vector<TMs>& src, const TRoadmapColumn& column)
{
    if (FRR.size() > 1) {
        const TRoadmapColumn& prev = FRR[FRR.size() - 2];
        for (size_t i = 1; i < prev.V.size(); ++i) {
            if (!roadmap_model_detail::RoadmapSameSet(prev.V[i].Src, src))
                continue;
            const int32_t id = prev.V[i].ID;
            // Witnesses A and B on lane 3 for words 3 to 5 that read together again from word 6
            // get 3 back: the rejoin event has erased the copied lane by then, so the ID is free.
            const bool taken = std::any_of(column.V.begin(), column.V.end(),
                                           [&](const TRoadmapLane& l) { return l.ID == id; });
            if (!taken)
                return id;
            break;
        }
    }
    return FNextID++;
}

void TRoadmapModel::AddEntry(TBuild& b, int32_t tag, int32_t W1, int32_t W2)
{
    if (FRR.back().W1 < W1)
        CloseLastColumn(b, W1 - 1);
    AlignLanesWithPresent(b);
    std::vector<TMs> present;
    for (const TBlockMs& m : b.Present)
        present.push_back(m.AsMs());
    std::vector<TMs>& event = b.Events[W2 + 1];

    TRoadmapColumn& last = FRR.back();
    // Entries that end earlier lie nearer the main lane: with reading lanes ending at words 4 and
    // 9, an entry ending at 6 gets place 2, between them. Place 0 is the main lane's, so 1 is the
    // least.
    int32_t ins = 1;
    for (int32_t i = 1; i < int32_t(last.V.size()); ++i)
        if (last.V[size_t(i)].W2 < W2)
            ins = i + 1;
    TVariants readings;
    FApp.GetVariants(tag, readings, false);
    for (size_t j = 0; j < readings.size(); ++j) {
        const TVariant& v = readings[j];
        std::vector<TMs> block = ReadingWitnesses(v.M1, v.M2);
        int32_t place = ins;
        if (FRR.size() > 1) {
            const TRoadmapColumn& prev = FRR[FRR.size() - 2];
            const size_t readingLanes = std::min(prev.V.size(), last.V.size());
            for (size_t i = 1; i < readingLanes; ++i)
                if (roadmap_model_detail::RoadmapSameSet(prev.V[i].Src, block)) {
                    place = int32_t(i);
                    break;
                }
        }
        ++ins;
        place = std::clamp<int32_t>(place, 1, int32_t(last.V.size()));
        // Absent witnesses are dropped before the event is filled, or they would be put on the
        // main lane when it is taken.
        std::erase_if(block, [&](const TMs& m) { return !roadmap_model_detail::RoadmapHasMs(present, m); });
        roadmap_model_detail::RoadmapAddMss(event, block);
        // A witness is on one lane at a time: the new lane takes it from the main lane or from
        // another reading.
        for (TRoadmapLane& other : last.V)
            roadmap_model_detail::RoadmapRemoveMss(other.Src, block);
        TRoadmapLane lane;
        lane.W2 = W2;
        lane.T = ReadingText(tag, W1, v.T1, v.T2, j > 0);
        lane.ID = LaneIDFor(block, last);
        lane.Src = std::move(block);
        last.V.insert(last.V.begin() + place, std::move(lane));
    }
    AlignLanesWithPresent(b);
    // A reading with no present witness, or one whose witnesses this entry took over, leaves no
    // lane. begin() + 1 spares the main lane, which may be empty.
    last.V.erase(std::remove_if(last.V.begin() + 1, last.V.end(), [](const TRoadmapLane& l) { return l.Src.empty(); }),
                 last.V.end());
}

void TRoadmapModel::Build(int32_t LeftWord)
{
    const roadmap_model_detail::TRoadmapBusy busy(Gauge);
    TBuild b;
    TDatei& D = Datei();
    b.HasLists = D.HasMssList();
    for (int32_t j = 1; j <= D.Format->nApp(); ++j)
        if (TAppFile* part = D.Format->AppFile(j); part != nullptr && part->GetMssListe() != 0)
            b.ListParts.emplace_back(part, part->Search(0, "{W"));

    int32_t S = 0;
    if (FRR.empty()) {
        FRR.push_back({0, 5, {TRoadmapLane{}}});
        BringPresentTo(b, 1);
        for (const TBlockMs& m : b.Present)
            FRR.back().V[0].Src.push_back(m.AsMs());
    } else {
        S = FRR.back().W1;
        BringPresentTo(b, S);
        AlignLanesWithPresent(b);
    }

    const int32_t words = Words();
    const int32_t partLength = std::max(FApp.PosLast(), 1);
    int32_t tag = FApp.Search(0, "{W");
    while (true) {
        TAppEintrag e;
        const bool end = tag < 0 || !FApp.ReadEintrag(tag, e, nullptr);
        const int32_t W1 = end ? words : e.W1;
        if (Gauge && W1 > LeftWord + roadmap_model_detail::RoadmapGaugeAhead && !end)
            Gauge(int32_t(int64_t(tag) * 100 / partLength));
        // This comes before the entry itself: witnesses whose readings end before W1 must be back
        // on the main lane when AddEntry places the new ones.
        TakeRejoinEvents(b, W1, S);
        if (end) {
            if (FRR.back().W1 < W1)
                CloseLastColumn(b, W1 - 1);
            break;
        }
        if (e.W2 >= S) {
            // Such an entry was open at the point where this build resumes: its lanes were copied
            // along, but its event went with the old TBuild. With S = 10, an entry on words 8 to
            // 12 gets its event at 13 again.
            if (e.W1 < S) {
                TVariants readings;
                FApp.GetVariants(tag, readings, false);
                std::vector<TMs>& event = b.Events[e.W2 + 1];
                for (const TVariant& v : readings)
                    roadmap_model_detail::RoadmapAddMss(event, ReadingWitnesses(v.M1, v.M2));
            } else {
                AddEntry(b, tag, e.W1, e.W2);
            }
        }
        // Tested after the entry is added, so the entry that passes the limit is still taken in:
        // with LeftWord 100 the build stops after the first one that starts beyond word 150.
        if (e.W1 > LeftWord + roadmap_model_detail::RoadmapBuildAhead)
            break;
        tag = FApp.Search(tag + 2, "{W");
    }
    // Witnesses met for the first time start as shown. Flags already set keep their places,
    // because FAllMss is only appended to.
    FMssShow.resize(FAllMss.size(), true);
    Layout();
}

bool TRoadmapModel::IsShown(const TMs& ms) const
{
    for (size_t i = 0; i < FAllMss.size(); ++i)
        if (IsSameWitness(FAllMss[i], ms))
            return i >= FMssShow.size() || FMssShow[i];
    return true;
}

bool TRoadmapModel::IsDrawn(const TRoadmapLane& lane) const
{
    return lane.Src.empty() ||
           std::any_of(lane.Src.begin(), lane.Src.end(), [&](const TMs& m) { return IsShown(m); });
}

int32_t TRoadmapModel::WidestLabel(const TRoadmapColumn& column) const
{
    int32_t widest = 0;
    for (const TRoadmapLane& lane : column.V)
        if (IsDrawn(lane) && !lane.T.isEmpty())
            widest = std::max(widest, MeasureLabel ? MeasureLabel(lane.T) : int32_t(lane.T.size()) * 7);
    return widest;
}

int32_t TRoadmapModel::WitnessY(const TRoadmapLane& lane, const TMs& ms) const
{
    if (lane.Y < 0 || !IsShown(ms))
        return -1;
    int32_t before = 0;
    for (const TMs& m : lane.Src) {
        // For a lane at Y = 17, the third shown witness has two before it: 17 + 4 + 4 * 2 = 29.
        // Hidden ones take no step.
        if (IsSameWitness(m, ms))
            return lane.Y + roadmap_model_detail::RoadmapLineStep + roadmap_model_detail::RoadmapLineStep * before;
        if (IsShown(m))
            ++before;
    }
    return -1;
}

uint32_t TRoadmapModel::MssToColor(const TMs& ms) const
{
    for (size_t i = 0; i < FAllMss.size(); ++i)
        if (IsSameWitness(FAllMss[i], ms))
            return IndexColor(int32_t(i));
    return 0;
}

TRoadmapModel::THit TRoadmapModel::HitTest(int32_t x, int32_t y, bool dblClick) const
{
    THit hit;
    if (FRR.empty())
        return hit;
    // The last column is the default. An earlier one reaches to 10 pixels before the next: with
    // the next at 60, x = 50 still belongs to it and 51 does not.
    size_t c = FRR.size() - 1;
    for (size_t i = 0; i + 1 < FRR.size(); ++i)
        if (FRR[i + 1].X - 10 >= x) {
            c = i;
            break;
        }
    for (const TRoadmapLane& lane : FRR[c].V) {
        if (lane.Y < 0)
            continue;
        for (const TMs& ms : lane.Src) {
            const int32_t wy = WitnessY(lane, ms);
            if (wy < 0)
                continue;
            // A line at 21 takes y from 19 to 22 and the next at 25 takes 23 to 26, so
            // neighbouring ranges meet without overlap. A double click drops the upper limit, so a
            // y above the first line takes that line.
            if (y <= wy + 1 && (y >= wy - 2 || dblClick)) {
                hit.Hit = true;
                hit.Ms = ms;
                hit.W1 = FRR[c].W1;
                hit.W2 = lane.W2;
                return hit;
            }
        }
    }
    return hit;
}

void TRoadmapModel::Layout()
{
    LayoutLanes();
    LayoutColumns();
}

// Baselines: each drawn lane goes below the one before it; a track keeps
// its height forwards while the following columns carry it and backwards
// over earlier reading lanes, and a change reaching back revisits from the
// column before.
void TRoadmapModel::LayoutLanes()
{
    const int32_t h = std::abs(FFontHeight);
    for (TRoadmapColumn& column : FRR)
        for (TRoadmapLane& lane : column.V)
            lane.Y = -1;
    auto laneWithID = [](TRoadmapColumn& column, int32_t id, bool readingOnly) -> TRoadmapLane* {
        for (size_t i = readingOnly ? 1 : 0; i < column.V.size(); ++i)
            if (column.V[i].ID == id)
                return &column.V[i];
        return nullptr;
    };
    FBottom = h + roadmap_model_detail::RoadmapLaneGap;
    size_t c = 0;
    while (c < FRR.size()) {
        int32_t next = h + roadmap_model_detail::RoadmapLaneGap;
        size_t restart = FRR.size();
        for (size_t i = 0; i < FRR[c].V.size(); ++i) {
            TRoadmapLane& lane = FRR[c].V[i];
            if (!IsDrawn(lane))
                continue;
            // A lane that is already low enough keeps its height, even with a gap above it, so
            // that its track stays level.
            if (lane.Y < next) {
                lane.Y = next;
                for (size_t f = c + 1; f < FRR.size(); ++f) {
                    TRoadmapLane* same = laneWithID(FRR[f], lane.ID, false);
                    if (same == nullptr)
                        break;
                    same->Y = lane.Y;
                }
                size_t earliest = c;
                if (lane.ID != 0)
                    for (size_t back = c; back-- > 0;) {
                        TRoadmapLane* same = laneWithID(FRR[back], lane.ID, true);
                        if (same == nullptr)
                            break;
                        same->Y = lane.Y;
                        earliest = back;
                    }
                // A lane pushed down in an earlier column may now overlap the lanes below it
                // there, so the pass goes back: an earliest column of 5 restarts at 4, and 1 is
                // the least.
                if (earliest < c)
                    restart = std::min(restart, std::max<size_t>(earliest, 2) - 1);
            }
            // Leaves room for the lane's witnesses, shown or not, and then for the next label: Y =
            // 17 with 3 witnesses at font height 12 gives 17 + 12 + 12 + 5 = 46.
            next = lane.Y + roadmap_model_detail::RoadmapLineStep * int32_t(lane.Src.size()) + h + roadmap_model_detail::RoadmapLaneGap;
        }
        FBottom = std::max(FBottom, next);
        c = restart < FRR.size() ? restart : c + 1;
    }
}

void TRoadmapModel::LayoutColumns()
{
    if (FRR.empty()) {
        FPaintWidth = 0;
        return;
    }
    FRR[0].X = 0;
    for (size_t c = 1; c < FRR.size(); ++c)
        FRR[c].X = FRR[c - 1].X + WidestLabel(FRR[c - 1]) + roadmap_model_detail::RoadmapColumnGap;
    const TRoadmapColumn& last = FRR.back();
    // The width of the whole map is estimated from the stretch built so far: with 1000 words, a
    // last column at word 200 and a right edge of 3000 pixels it is 15000. Once the last column
    // starts at Words(), the estimate equals the right edge.
    const double right = double(last.X + WidestLabel(last));
    // An empty main text ends at word 0: no division, the labels' width.
    FPaintWidth = last.W1 > 0 ? int32_t(std::nearbyint(double(Words()) * right / double(last.W1))) : int32_t(right);
    FPaintWidth = std::max(FPaintWidth, int32_t(right));
}
