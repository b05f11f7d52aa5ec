#pragma once

#include "document/text/store/TUndo.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class TDatei;
class TDateiFormat;

// One changed run of a character delta that turns a string S into T: the
// characters of S after index IO1 up to index IO2 give way to TN.
struct TZKDiffRecA {
    int32_t IO1 = -1;  // last unchanged index of S before the run; -1 at the start
    int32_t IO2 = -1;  // last index of S in the run; IO1 when the run only inserts
    QByteArray TN;     // the characters of T in the run's place
    bool operator==(const TZKDiffRecA&) const = default;
};
using TZKDiffA = std::vector<TZKDiffRecA>;

// An undo record that keeps one of the document's settings texts (its
// format, its sigla) as a delta against the text after the change, so a
// small change costs little however long the text is. Payload: the number
// of runs, then IO1, IO2 (int32 each) and TN (length-prefixed) per run.
class TUndoAnsiStrFormat : public TUndo {
public:
    TUndoAnsiStrFormat() = default;
    // Diff turns NewFormat into OldFormat.
    TUndoAnsiStrFormat(const QByteArray& OldFormat, const QByteArray& NewFormat);

    // The text this record keeps, read from a format.
    virtual QByteArray FormatToString(TDateiFormat& Format) = 0;
    // Before the change: keeps the text as it is.
    void Prepare1(TDateiFormat& OldFormat);
    // After the change: Diff from the kept text and the text now.
    virtual void Prepare2(TDateiFormat& NewFormat);

    void ReadFromStream(QIODevice& S) override;
    void WriteToStream(QIODevice& S) const override;

    // The delta that turns S into O: the runs where the two differ, found
    // by the sequence comparer.
    static TZKDiffA MakeDelta(const QByteArray& O, const QByteArray& S);
    // S with the delta applied; raises EQrxError when a run lies outside S.
    static QByteArray ApplyDelta(const QByteArray& S, const TZKDiffA& Diff);

    TZKDiffA Diff;     // turns the text after the change into the text before it
    QByteArray FrmO;   // the text before the change, from Prepare1 to Prepare2 only

protected:
    // Takes over A, a record of a later change of the same text: Diff then
    // leads from the current text back past both changes.
    bool MergeDelta(TDatei& D, const TUndoAnsiStrFormat& A);
};
