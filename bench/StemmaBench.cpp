// The stemma's weighing: one entry of r readings among 40 present
// witnesses, where the unions grow as C(r + 1, 5), and a whole apparatus
// of 10,000 entries of 3 to 8 readings. Counters give the registered
// unions and the groups found.

#include "witnesses/stemma/TStemmaSource.h"
#include "witnesses/stemma/TStemmaWeighing.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t StemmaBenchWitnesses = 40;

std::vector<TMs> StemmaBenchPresent()
{
    std::vector<TMs> present;
    for (uint32_t w = 1; w <= StemmaBenchWitnesses; ++w)
        present.push_back({w, 0});
    return present;
}

// r readings over the present witnesses, each of one or two witnesses.
std::vector<std::vector<TMs>> StemmaBenchReadings(int32_t r, uint32_t seed)
{
    std::vector<std::vector<TMs>> readings;
    for (int32_t i = 0; i < r; ++i) {
        const uint32_t w = (seed * 7 + uint32_t(i)) % StemmaBenchWitnesses + 1;
        readings.push_back({{w, 0}});
        if ((seed + uint32_t(i)) % 3 == 0)
            readings.back().push_back({w % StemmaBenchWitnesses + 1, 0});
    }
    return readings;
}

// An apparatus of entries with 3 to 8 readings, every witness present throughout.
class TStemmaBenchSource : public TStemmaSource {
public:
    explicit TStemmaBenchSource(int32_t entries) : FEntries(entries) {}
    bool NextBlock(int32_t A, TStemmaBlock& Block) override
    {
        // entry e holds readings at positions 100 e + 10 k
        const int32_t e = A / 100;
        int32_t k = (A % 100 + 9) / 10;
        if (k >= 3 + e % 6)
            return NextBlock((e + 1) * 100, Block);
        if (e >= FEntries)
            return false;
        Block.B1 = e * 100 + k * 10;
        Block.B2 = Block.B1 + 5;
        Block.Entry = e * 100;
        Block.Reading = true;
        Block.Mss = StemmaBenchReadings(k + 1, uint32_t(e)).back();
        return true;
    }
    void AdvancePresent(int32_t, std::vector<TMs>& Present) override
    {
        if (Present.empty())
            Present = StemmaBenchPresent();
    }
    int32_t Length() override { return FEntries * 100; }
    bool EscapePressed(bool) override { return false; }

private:
    int32_t FEntries;
};

void StemmaWeighOneEntry(benchmark::State& state)
{
    const int32_t r = int32_t(state.range(0));
    const std::vector<TMs> present = StemmaBenchPresent();
    const auto readings = StemmaBenchReadings(r, 1);
    int64_t unions = 0;
    size_t groups = 0;
    for (auto _ : state) {
        TGruppenArr gr;
        TStemmaWeighing weighing(gr);
        weighing.CloseEntry(readings, present, 5, nullptr);
        unions = weighing.Registrations();
        groups = gr.size();
    }
    state.counters["unions"] = double(unions);
    state.counters["groups"] = double(groups);
}
BENCHMARK(StemmaWeighOneEntry)->DenseRange(5, 30, 5)->Unit(benchmark::kMillisecond);

void StemmaWeighApparatus(benchmark::State& state)
{
    int64_t unions = 0;
    size_t groups = 0;
    for (auto _ : state) {
        TStemmaBenchSource source(10000);
        TGruppenArr gr;
        TStemmaWeighing weighing(gr);
        weighing.Read(source, 5);
        unions = weighing.Registrations();
        groups = gr.size();
    }
    state.counters["unions"] = double(unions);
    state.counters["groups"] = double(groups);
}
BENCHMARK(StemmaWeighApparatus)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
