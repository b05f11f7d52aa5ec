#pragma once

#include "PdfTextCensus.h"
#include "ReledmacSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// The peer of the page benchmarks: pdflatex with reledmac typesets the same
// edition (ReledmacSource.h), with the three runs reledmac needs before its
// line numbers and notes stand, from a folder without auxiliary files.
// Reports the pages, the PDF bytes per page and what pdftotext reads in the
// file beside what the edition holds. Skipped where pdflatex or reledmac is
// not installed (scripts/bench-packages.txt lists them).
//
// LECTIORA_BENCH_PDF_DIR, when set, keeps the source and the PDF there.
namespace reledmac_peer_detail {

inline QString Missing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
        return QStringLiteral("pdflatex is not installed");
    QProcess probe;
    probe.start(QStringLiteral("kpsewhich"), {QStringLiteral("reledmac.sty")});
    probe.waitForFinished(-1);
    if (probe.readAllStandardOutput().trimmed().isEmpty())
        return QStringLiteral("reledmac is not installed");
    return {};
}

// One pdflatex run; the log's last lines when it fails.
inline QString Run(const QString& Folder)
{
    QProcess tex;
    tex.setWorkingDirectory(Folder);
    tex.start(QStringLiteral("pdflatex"), {QStringLiteral("-interaction=batchmode"), QStringLiteral("-halt-on-error"),
                                           QStringLiteral("peer.tex")});
    if (!tex.waitForFinished(-1))
        return QStringLiteral("pdflatex did not run");
    if (tex.exitStatus() == QProcess::NormalExit && tex.exitCode() == 0)
        return {};
    QFile log(QDir(Folder).filePath(QStringLiteral("peer.log")));
    log.open(QIODevice::ReadOnly);
    return QStringLiteral("pdflatex failed: ") + QString::fromUtf8(log.readAll().right(600));
}

// The auxiliary files of earlier runs: each timed pass starts without them.
inline void RemoveAuxiliaries(const QString& Folder)
{
    QDir dir(Folder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name != QStringLiteral("peer.tex"))
            dir.remove(name);
}

}  // namespace reledmac_peer_detail

inline void RunReledmacPeer(benchmark::State& State, const TMakeupEdition& Edition, const QString& KeepAs)
{
    using namespace reledmac_peer_detail;
    if (const QString missing = Missing(); !missing.isEmpty()) {
        const std::string why = ("skipped: " + missing + " (scripts/bench-packages.txt)").toStdString();
        State.SkipWithError(why.c_str());
        for (auto _ : State) {
        }
        return;
    }
    QTemporaryDir temp;
    const QString folder = temp.path();
    const QByteArray source = ReledmacSource(Edition);
    QFile tex(QDir(folder).filePath(QStringLiteral("peer.tex")));
    tex.open(QIODevice::WriteOnly);
    tex.write(source);
    tex.close();
    QString failed;
    double seconds = 0;
    for (auto _ : State) {
        RemoveAuxiliaries(folder);
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < 3 && failed.isEmpty(); ++run)
            failed = Run(folder);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!failed.isEmpty()) {
        const std::string why = failed.toStdString();
        State.SkipWithError(why.c_str());
        return;
    }
    const QString pdf = QDir(folder).filePath(QStringLiteral("peer.pdf"));
    QFile log(QDir(folder).filePath(QStringLiteral("peer.log")));
    log.open(QIODevice::ReadOnly);
    const auto written = QRegularExpression(QStringLiteral("Output written on .*\\((\\d+) pages?, (\\d+) bytes\\)"))
                             .match(QString::fromUtf8(log.readAll()));
    const double pages = written.captured(1).toDouble();
    State.counters["pages"] = pages;
    State.counters["PDF bytes/page"] = written.captured(2).toDouble() / std::max(pages, 1.0);
    State.counters["three runs s"] = seconds;
    State.counters["pages/s"] = pages / std::max(seconds, 1e-9);
    TPdfTextCensus::OfFile(pdf).Report(State);
    const TPdfTextCensus want = TPdfTextCensus::Expected(Edition);
    State.counters["edition words"] = double(want.Words);
    State.counters["edition readings"] = double(want.Readings);
    State.counters["edition notes"] = double(want.Notes);
    if (const QString keep = qEnvironmentVariable("LECTIORA_BENCH_PDF_DIR"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& ext : {QStringLiteral(".tex"), QStringLiteral(".pdf")}) {
            QFile::remove(QDir(keep).filePath(KeepAs + ext));
            QFile::copy(QDir(folder).filePath(QStringLiteral("peer") + ext), QDir(keep).filePath(KeepAs + ext));
        }
    }
}
