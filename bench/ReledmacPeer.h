#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <benchmark/benchmark.h>

// The peer of the page benchmarks: pdflatex with reledmac, where installed.
// No exporter writes reledmac source yet, so it reports why it is skipped.
inline void BM_ReledmacPeer(benchmark::State& state)
{
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    QProcess probe;
    if (!pdflatex.isEmpty()) {
        probe.start(QStringLiteral("kpsewhich"), {QStringLiteral("reledmac.sty")});
        probe.waitForFinished();
    }
    if (pdflatex.isEmpty() || probe.readAllStandardOutput().trimmed().isEmpty())
        state.SkipWithError("skipped: pdflatex with reledmac (texlive-humanities) is not installed");
    else
        state.SkipWithError("skipped: the reledmac export of the dense edition is not written yet");
    for (auto _ : state) {
    }
}
