#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class TDatei;

// The answers to a difference shown for confirmation.
enum class TCollationAnswer : uint8_t {
    Accept,     // this one becomes a reading
    Skip,       // this one is dropped
    AcceptAll,  // this one and every later one, without asking
    CancelAll,  // this one and every later one are dropped
};

// One difference as the confirmation shows it: the main-text passage with
// the lemma in the middle, the reading, and where the witness's words are,
// so that the facsimile areas linked to them can be found.
struct TCollationQuestion {
    QString Before;                    // up to four main-text words before the lemma
    QString Text;                      // the lemma
    QString After;                     // up to four words after it
    QString Reading;                   // as plain text
    QByteArray* ReadingMarkup = nullptr;  // not owned; set when the reading may be edited
    TDatei* Document = nullptr;        // not owned: its format gives the keywords
    TDatei* Witness = nullptr;         // not owned
    int32_t B1 = -1;                   // the witness's words of the difference
    int32_t B2 = -1;
};

using TCollationConfirm = std::function<TCollationAnswer(TCollationQuestion&)>;

// What a collation run shows while it works and how the user stops it.
class TCollationProgress {
public:
    virtual ~TCollationProgress() = default;
    // The status text beside the run ("Collating...", the result).
    virtual void SetStatus(const QString& text) = 0;
    // Asked after every window of words: true ends the run there.
    virtual bool StopRequested() = 0;
};
