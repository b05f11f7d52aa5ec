#pragma once

#include "UndoTestSupport.h"
#include "document/seams/TDateiShell.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <vector>

class TAppFile;
class TTxtFile;

// A footnote mark of apparatus part 1 as the main text holds it.
QByteArray AppMark(int32_t number);

// Main text "w0 w1 ... w(n-1)" with a mark of apparatus part 1 behind each
// word listed (ascending). A mark adds two word delimiters, so the mark
// behind word k, with m marks before it, is word k + 2m + 1.
QByteArray MarkedText(int32_t words, const std::vector<int32_t>& markedWords);
std::vector<int32_t> MarkWords(const std::vector<int32_t>& markedWords);

// One apparatus entry per word number, "{W" flag 1, note "note k".
QByteArray FootnoteEntries(const std::vector<int32_t>& W1s);

// Records what the status line shows.
class TStatusShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override { FStatus << text; }
    void SetStatusGauge(int32_t percent) override { FGauge.push_back(percent); }
    QStringList FStatus;
    std::vector<int32_t> FGauge;
};

// A shown document (fake windows, undo store, fake line breaker) with the
// main text and apparatus part 1 given; the apparatus shows footnotes.
class TFootnoteDoc {
public:
    TFootnoteDoc(const QByteArray& text, const QByteArray& apparatus, const QByteArray& notes = "");
    TDatei& D() { return *FD; }
    TTxtFile& Text();
    TAppFile& App();
    TStatusShell& Shell() { return *FShell; }
    TRecordingInteraction& UI() { return FTest.UI(); }

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
    TStatusShell* FShell = nullptr;
};

// W1-W2 of every entry of a part, in text order: "2 5-8 11".
QByteArray EntryWords(TDCFile& part);
