#pragma once

#include "PartTestSupport.h"
#include "document/text/part/TDocumentEvents.h"

#include <QByteArray>
#include <vector>

// A document that records what its main text reports.
class TWordDatei : public TFakeDatei, public TDocumentEvents {
public:
    TWordDatei() : TFakeDatei(false) {}

    void ChangeWords(const TChangeWord& change) override { FChanges.push_back(change); }
    void TextChangedFrom(int32_t N) override { FTextChanged = FTextChanged < 0 ? N : std::min(FTextChanged, N); }
    void PageBreakTextChange(int32_t N, int32_t DP) override { FPageShifts.push_back({N, DP}); }
    int32_t CleanUpOnSaving() const override { return FCleanUpOnSaving; }

    std::vector<TChangeWord> FChanges;
    std::vector<std::pair<int32_t, int32_t>> FPageShifts;
    int32_t FTextChanged = -1;
    int32_t FCleanUpOnSaving = 0;
};

// The delimiter count before A, read straight off the text.
int32_t NaiveWord(const QByteArray& text, int32_t A);
// The start and end of word W as the word-number rule defines them.
int32_t NaiveWordStart(const QByteArray& text, int32_t W);
int32_t NaiveWordEnd(const QByteArray& text, int32_t W);
// The plain texts of the words of a framed main text.
std::vector<QByteArray> NaiveWords(const QByteArray& text);
