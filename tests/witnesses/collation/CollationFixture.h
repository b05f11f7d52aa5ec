#pragma once

#include "tests/witnesses/reconstruction/RebuilderFixture.h"

#include "witnesses/collation/TCollationQuestion.h"
#include "witnesses/collation/TCollationRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The status texts a run shows and a stop asked for after a number of
// windows (-1: never).
class TRecordingCollationProgress : public TCollationProgress {
public:
    void SetStatus(const QString& text) override { FStatus << text; }
    bool StopRequested() override { return FStopAfter >= 0 && ++FAsked >= FStopAfter; }

    QStringList FStatus;
    int32_t FStopAfter = -1;
    int32_t FAsked = 0;
};

// An edition with a critical apparatus (keywords om., add., praem., iter.,
// three sigla A, B, C for witnesses 1 to 3) whose main text is collated
// against witness files written by the test.
class TCollationEdition {
public:
    explicit TCollationEdition(const QByteArray& text, const QByteArray& apparatus = "\r\n");

    TDatei& D() { return FEdition.D(); }
    TAppFile& App() { return FEdition.App(); }
    TDocumentTest& Test() { return FEdition.Test(); }
    // A plain-text witness file (UTF-8); gives its path.
    QString TextWitness(const QString& name, const QByteArray& text);
    // A document witness: main text and the entries of its first apparatus.
    QString DocumentWitness(const QString& name, const QByteArray& text, const QByteArray& notes);

    // A setup for witness 1..3 by its siglum A..C.
    TCollationSetup Setup(int32_t witness = 1);
    // Runs a collation of file; gives the readings added.
    int32_t Collate(const QString& file, TCollationSetup setup, TCollationConfirm confirm = nullptr);
    int32_t Collate(const QString& file, int32_t witness = 1) { return Collate(file, Setup(witness)); }

    // The apparatus as "W1[-W2] fFLAG: text | ..." per entry, the text plain
    // with sigla as their letters.
    QString Entries();
    // Witness 1 rebuilt from the main text and the apparatus, as the 8-bit
    // witness export writes it, white space simplified.
    QString RebuiltWitness();

    TRecordingCollationProgress Progress;

private:
    TRebuildEdition FEdition;
};
