#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class TFile;

// The referenceable words of one long stretch of the main text (a line
// that is a whole paragraph, a chapter), reduced once and indexed by word,
// so that each entry on it counts its lemma's occurrences before and after
// it without reducing the stretch again. A piece of the stretch is
// answered only where it begins and ends between two steps of the
// reduction: there its words are those of the piece reduced alone.
class TLemmaOccurrences {
public:
    struct TLemma {
        QList<QByteArray> Words;  // the comparison text split at blanks
        bool JoinedBefore = false;
        bool JoinedAfter = false;
    };

    // The stretch of text holding from..to, reduced with the flags and
    // character lists given; kept, while the text is unchanged, for the
    // next entry.
    static const TLemmaOccurrences& Of(TFile& text, int32_t from, int32_t to, int32_t flags, const QString& exclude,
                                       const QString& include);

    // The lemma's occurrences at word bounds in the piece from..to; none
    // when the stretch cannot tell.
    std::optional<int32_t> Count(const TLemma& lemma, int32_t from, int32_t to) const;
    // The first CR or LF in from..to, -1 for none; none when the stretch
    // does not hold from..to.
    std::optional<int32_t> NextBreak(int32_t from, int32_t to) const;

private:
    struct TToken {
        int32_t Start;  // in the plain text
        int32_t End;
        int32_t Key;    // index into FKeys
        bool JoinedBefore;
        bool JoinedAfter;
    };
    // A word of a piece as the piece alone gives it.
    struct TPieceWord {
        QByteArray Key;
        bool JoinedBefore;
        bool JoinedAfter;
    };

    TLemmaOccurrences() = default;
    void Build(TFile& text, int32_t from, int32_t to, int32_t flags, const QString& exclude, const QString& include);
    bool Holds(int32_t from, int32_t to) const { return FValid && FFrom <= from && to <= FTo; }
    std::optional<int32_t> PlainAt(int32_t pos) const;
    TPieceWord WordOf(int32_t start, int32_t end, int32_t ps, int32_t pe) const;
    int32_t InnerCount(const TLemma& lemma, int32_t first, int32_t last, int32_t ps, int32_t pe) const;

    friend struct TLemmaOccurrencesCache;

    bool FValid = false;
    int32_t FFrom = 0;
    int32_t FTo = -1;
    int32_t FReadable = -1;             // the last position whose bytes the reduction saw
    QByteArray FPlain;
    std::vector<int32_t> FPlaceRaw;    // positions in the text between steps
    std::vector<int32_t> FPlacePlain;  // the plain text's length there
    std::vector<TToken> FTokens;
    QHash<QByteArray, int32_t> FKeyIds;  // a word without soft hyphens
    std::vector<QByteArray> FKeyTexts;
    std::vector<std::vector<int32_t>> FTokensOfKey;  // ascending token indices
    std::vector<int32_t> FBreaks;                    // positions of CR and LF
};
