#pragma once

#include "core/compare/TDiff.h"

#include <QString>
#include <vector>
#include <cstdint>
#include <memory>
#include <optional>

// The collation of a witness against the main text, word by word: each text
// is read as a sequence of words through a moving window with a word cache
// (TTextData), and TWordDiffData decides whether two words count as the same,
// tolerating case, diacritics, small letter differences and normalisation
// rules, but never where a neighbouring word would match better.

// What the collation reads of a main-text part. Word numbers count from 0.
class TWordSource {
public:
    virtual ~TWordSource() = default;
    // The plain text of one word alone, as lemmata use it.
    virtual QString EntryText(int32_t word) = 0;
    virtual int32_t WordNumberAt(int32_t pos) = 0;
    // The last position of the text proper (inside the part's framing).
    virtual int32_t TextEnd() = 0;
    // Caret and selection mark of the part's window (mark below 0: no
    // selection); false when the part has no window.
    virtual bool Selection(int32_t& caret, int32_t& mark) = 0;
};

// Rewrites a word by rules; bef and aft are context the rules may see but
// never change.
class TWordNormalisation {
public:
    virtual ~TWordNormalisation() = default;
    virtual QString Normalise(const QString& s, const QString& bef, const QString& aft) = 0;
};

// The rules of a normalisation list file: one pair per line, a pattern, a
// TAB and its replacement (TRegExNormalisation in its PlainWords style).
// Nothing (no normalisation) when the name is empty, the file cannot be read
// or it holds no rules. Matching is bounded: a rule whose match runs into the
// limits stops being applied, it never hangs the collation.
std::unique_ptr<TWordNormalisation> LoadWordNormalisation(const QString& rulesFile);

// One text as a window over its words, with a cache of 1000 words around the
// last one read, grown with the window so that it always holds the window and
// 1000 words more. Indices are absolute word numbers; the window is [B, B + Len)
// and the words to compare end before Count.
class TTextData {
public:
    static constexpr int32_t CacheSize = 1000;
    static constexpr int32_t CacheStep = 500;  // the collation's window size

    // normalisation is shared by both texts and not owned; null for none.
    TTextData(TWordSource& AF, TWordNormalisation* ANormalization, bool SelectedOnly);

    void Add(int32_t i);
    void Offset(int32_t i);
    // Empties the window at its start, so that the next one is measured
    // from there.
    void Restart();

    // The word at absolute index i ("" below 0); an empty word reads as one
    // blank.
    QString GetWort(int32_t i);
    QString GetWortL(int32_t i);     // full lower-case mapping
    QString GetWortNoDia(int32_t i);  // lower case, decomposed, marks removed
    // k = 1 lower case, k = 2 without diacritics, otherwise as read.
    QString WortKind(int32_t i, int32_t k);

    int32_t B() const { return FB; }
    int32_t Len() const { return FLen; }
    bool Fin() const { return FFin; }
    int32_t Count() const { return FCount; }
    int32_t I() const { return FI; }
    void SetI(int32_t i) { FI = i; }
    int32_t WBas() const { return FWBas; }

private:
    struct TWortRec {
        std::optional<QString> W, WL, WNoDia;
    };
    TWortRec& Record(int32_t i);  // moves the cache so that it holds i
    void MoveCache(int32_t newBase);
    QString ReadWord(int32_t i);  // from the part, without caret codes
    QString RawWordOrEmpty(int32_t i);

    TWordSource& FF;
    TWordNormalisation* FNormalization;  // not owned
    std::vector<TWortRec> FW;
    int32_t FWBas = 0;
    int32_t FLen = 0;
    int32_t FB = 0;
    bool FFin = false;
    int32_t FCount = 0;
    int32_t FI = 0;
};

// The collation's comparer: item I1 of the main text's window against item I2
// of the witness's window.
class TWordDiffData : public TDiffData {
public:
    // A rules file that cannot be read means no normalisation, silently.
    TWordDiffData(TWordSource& AT1, TWordSource& AT2, const QString& FNNormalize, bool SelectedOnly);
    TWordDiffData(TWordSource& AT1, TWordSource& AT2, std::unique_ptr<TWordNormalisation> normalization,
                  bool SelectedOnly);

    bool Equal(int32_t I1, int32_t I2) override;

    TTextData& T1() { return FT1; }
    TTextData& T2() { return FT2; }

private:
    enum class TSimilarity { Similar, NotSimilar, Refused };
    TSimilarity SimilarityTest(int32_t a, int32_t b, int32_t kind);
    TSimilarity Similarity(int32_t a, int32_t b);
    bool JoinedWordIsCloser(int32_t a, int32_t b, int32_t d);
    bool OtherWordIsCloser(int32_t a, int32_t b, int32_t d);
    bool ExactFormNearby(int32_t a, int32_t b);

    std::unique_ptr<TWordNormalisation> FNormalization;  // owned; null for none
    TTextData FT1;
    TTextData FT2;
};
