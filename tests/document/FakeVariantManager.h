#pragma once

#include "document/text/entries/TVariantManager.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

// What the fake rebuilder is told to do, and what it records. The installer
// owns one; every sink made while it is installed shares it.
struct TFakeVariantState {
    // GetVariant returns False and writes nothing for a reading whose plain
    // text (trimmed) is one of these, or whose T1 is one of these.
    std::set<QByteArray> RefuseTexts;
    std::set<int32_t> RefusePositions;
    // The file maker throws EFileError; Complete throws EFileError.
    bool FailCreate = false;
    bool FailComplete = false;

    // One line per call, in call order (see FakeVariantManager.cpp for the
    // exact wording of each line).
    std::vector<QByteArray> Log;
};

// A recording stand-in for the witness-text rebuilder. It rebuilds a
// reading simply: the main text up to the entry, then the reading's text
// (keywords of the document format cut out) in place of the lemma; with
// the "add" keyword the text follows the lemma, with "praem" it precedes
// it, with "om" (or no text) the lemma goes. The main text is read from the
// document's main-text part.
class TFakeVariantManager : public TVariantManager {
public:
    enum class TSinkKind { String, Markup, File };

    TFakeVariantManager(TFakeVariantState& State, TDateiBasic& D, TSinkKind Kind);
    ~TFakeVariantManager() override;

    bool GetVariant(TAppFile& App, int32_t W, int32_t& NextTextWord, int32_t ET, int32_t T1, int32_t T2,
                    int32_t K1, int32_t K2, bool NotPositive) override;
    void TakeText(int32_t W1, int32_t W2, bool InVariant) override;
    void TakeSpaceBefore(int32_t W, bool InVariant) override;
    void AppendText(const QByteArray& S) override;
    void SetReadingSpan(int32_t W1, int32_t W2) override;
    bool CommAdd() const override { return FCommAdd; }
    QByteArray Txt() const override;
    void Complete() override;

    // Where the text goes: the caller's string, or a file written on Complete.
    QByteArray* FOut = nullptr;
    QString FFileName;
    TFileKind FFileKind = TFileKind::Document;

private:
    void Write(const QByteArray& markup);
    void WriteWords(int32_t W1, int32_t W2);
    void WriteSpaceBefore(int32_t W);
    void Log(const QByteArray& line);

    TFakeVariantState& FState;
    TDateiBasic& FD;
    TSinkKind FKind;
    QByteArray FCollected;  // markup sink and file sinks: the marked-up text
    bool FCommAdd = false;
    bool FCompleted = false;
    bool FInSpan = false;  // separators only between words FSpanW1..FSpanW2
    int32_t FSpanW1 = 0;
    int32_t FSpanW2 = -1;
};

// Installs makers of fake sinks in the current application context for its
// lifetime and restores the makers that were installed before.
//
// Log lines:
//   "CreateString", "CreateMarkup", "CreateFile <Document|UnicodeText|AnsiText> <file name>"
//   "GetVariant W=<W> Next=<NextTextWord before> ET=<ET> T=<T1>..<T2> K=<K1>..<K2>|none NP=<0|1> \"<reading>\" -> <0|1>"
//   "TakeText <W1> <W2> <InVariant 0|1>", "TakeSpaceBefore <W> <0|1>", "AppendText \"<S>\"",
//   "SetReadingSpan <W1> <W2>",
//   "Complete", "Destroyed" (a file sink also logs "Discarded" when destroyed without Complete).
// Sinks write: String appends plain text (byte 29 as a space) to the
// caller's string; Markup collects the parts' marked-up bytes (Txt());
// File writes on Complete: Document the marked-up bytes, UnicodeText the
// plain text as UTF-16LE with a byte-order mark, AnsiText the plain text
// as Latin-1 ("?" for what it cannot hold).
class TFakeVariantInstaller {
public:
    TFakeVariantInstaller();
    ~TFakeVariantInstaller();
    TFakeVariantInstaller(const TFakeVariantInstaller&) = delete;
    TFakeVariantInstaller& operator=(const TFakeVariantInstaller&) = delete;

    TFakeVariantState& State() { return *FState; }
    const std::vector<QByteArray>& Log() const { return FState->Log; }
    // The log lines that start with Prefix.
    std::vector<QByteArray> Calls(const QByteArray& Prefix) const;
    // The whole log, one line each, joined with "\n".
    QByteArray LogText() const;

private:
    std::unique_ptr<TFakeVariantState> FState;
    TVariantManager::TMakers FPrevious;
};
