#pragma once

#include "MakeupEdition.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// What pdftotext reads in a PDF of the page benchmarks' edition, counted
// so that two typesetters' files can be seen to hold the same words and
// entries: the words "w<n>" (the main text and the entries' lemmas), the
// readings of both apparatus parts ("lectio<n>", the second's begin with
// "alia"), the notes ("nota") and the words of the long entry ("longa<n>").
// A line number set right before a word does not hide it.
struct TPdfTextCensus {
    int64_t Words = 0;
    int64_t Readings = 0;
    int64_t SecondReadings = 0;
    int64_t Notes = 0;
    int64_t LongWords = 0;
    bool Read = false;

    static TPdfTextCensus OfFile(const QString& Pdf)
    {
        TPdfTextCensus census;
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
            return census;
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        auto count = [&](const QString& pattern) {
            int64_t n = 0;
            for (auto it = QRegularExpression(pattern).globalMatch(text); it.hasNext(); it.next())
                ++n;
            return n;
        };
        census.Words = count(QStringLiteral("(?<![A-Za-z])w\\d+(?!\\d)"));
        census.Readings = count(QStringLiteral("\\blectio\\d+\\b"));
        census.SecondReadings = count(QStringLiteral("\\balia\\b"));
        census.Notes = count(QStringLiteral("\\bnota\\b"));
        census.LongWords = count(QStringLiteral("\\blonga\\d+\\b"));
        census.Read = true;
        return census;
    }

    static TPdfTextCensus OfBytes(const QByteArray& Pdf)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("census.pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Pdf) != Pdf.size())
            return {};
        file.close();
        return OfFile(path);
    }

    // What a complete PDF of the edition reads: every main-text word, and
    // each entry's lemma, reading and words.
    static TPdfTextCensus Expected(const TMakeupEdition& Edition)
    {
        auto lines = [](const QByteArray& part) { return int64_t(part.count("\r\n")); };
        TPdfTextCensus census;
        const int64_t notes = lines(Edition.Notes);
        const int64_t first = lines(Edition.Apparatus);
        const int64_t second = lines(Edition.Apparatus2);
        census.Words = Edition.Words + notes + first + second;
        census.Readings = first + second;
        census.SecondReadings = second;
        census.Notes = notes;
        census.LongWords = int64_t(Edition.Apparatus.count(" longa"));
        census.Read = true;
        return census;
    }

    void Report(benchmark::State& State) const
    {
        if (!Read) {
            State.counters["read"] = 0;
            return;
        }
        State.counters["words read"] = double(Words);
        State.counters["readings read"] = double(Readings);
        State.counters["second readings read"] = double(SecondReadings);
        State.counters["notes read"] = double(Notes);
        State.counters["long words read"] = double(LongWords);
    }
};
