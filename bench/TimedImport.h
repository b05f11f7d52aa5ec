#pragma once

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/Errors.h"

#include <QString>
#include <benchmark/benchmark.h>

// Times the import of file once per iteration; closing the document is not
// timed. A failed import ends the benchmark with an error.
inline void TimeImports(benchmark::State& state, const QString& file)
{
    for (auto _ : state) {
        TDatei* D = nullptr;
        try {
            D = Dateien().Import(file, false);
        } catch (const ESilentAbort&) {
        }
        if (D == nullptr) {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        D->CloseWithoutSaving();
        state.ResumeTiming();
    }
}
