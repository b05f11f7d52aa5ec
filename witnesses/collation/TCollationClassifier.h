#pragma once

#include "witnesses/collation/TCollationDifference.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TDateiFormat;
class TTextData;
class TTxtFile;

// How differences that vanish under normalisation are treated.
struct TNormalisationOptions {
    bool NormalizedEntries = false;  // drop what vanishes under the options below
    bool IgnoreCasing = false;
    bool IgnoreDiacritics = false;
    bool IgnoreWhitespace = false;

    // 2 without diacritics, 1 lower case, 0 as read (TTextData::WortKind).
    int32_t WordKind() const { return IgnoreDiacritics ? 2 : IgnoreCasing ? 1 : 0; }
};

// An orthographic variant: the same word in other letter case, or edit
// distance at most min(3, (shorter length + 1) div 3) and at most 2.
bool IsOrthographicVariant(const QString& a, const QString& b);

// The reading's division into words moved towards the main text's words L:
// with more words than L, spaces are dropped (last first) where that brings
// the reading closer to L; with missingWords words fewer, a space goes in
// for each where it brings the reading closer by the least amount.
QString AdjustWordDivision(QString reading, const QString& L, int32_t extraWords, int32_t missingWords);

// Turns a pending difference into the reading to write: trims empty words,
// tells additions, prefixes, repetitions, omissions and mixed readings
// apart, composes the apparatus keywords of the document's format, hides
// orthographic variants and drops what normalisation makes vanish.
class TCollationClassifier {
public:
    // T1, T2: the comparer's word sequences of main text and witness.
    TCollationClassifier(TTextData& T1, TTextData& T2, TTxtFile& mainText, TTxtFile& witnessText,
                         const TDateiFormat& format, const TNormalisationOptions& options);

    TCollationDraft Classify(const TCollationDifference& diff);

    // Plain text of main-text words a1..a2 (empty for a1 < 0).
    QString MainText(int32_t a1, int32_t a2);
    QString WitnessText(int32_t b1, int32_t b2);

private:
    bool IsEmptyWord(TTextData& T, int32_t i);
    void Trim(TCollationDifference& d);
    void ClassifyInto(TCollationDraft& draft);
    void ClassifyAddition(TCollationDraft& draft);
    void ClassifyOmission(TCollationDraft& draft);
    int32_t SlideOntoTheWitnessMarks(TCollationDifference& d);
    void SetOmission(TCollationDraft& draft, int32_t witnessBefore, int32_t witnessAfter);
    void ClassifyMixed(TCollationDraft& draft);
    bool StartsPrefix(const TCollationDifference& d);
    bool AddedAfterAMark(TCollationDraft& draft);
    bool ReadsWithTheMarkBefore(TCollationDraft& draft);
    int32_t WitnessWordBefore(int32_t b);
    bool NextWordStandsBare(int32_t a);
    int32_t NextWord(int32_t a);
    static QString Head(TTxtFile& text, int32_t w);
    static QString Tail(TTxtFile& text, int32_t w);
    bool Normalise(TCollationDraft& draft);  // true: the draft is settled
    bool NarrowOverWhitespace(TCollationDraft& draft);
    void AdjustReading(TCollationDraft& draft);
    bool AllWordsSimilar(const TCollationDifference& d);
    bool IsSwapOfTwoWords(const TCollationDifference& d);
    bool TakeRepetition(TCollationDifference& d, int32_t& firstCopy);
    bool RepeatsWithItsMarks(TCollationDraft& draft, int32_t firstCopy);
    QStringList Words(TTextData& T, int32_t i1, int32_t i2);
    QStringList Forms(TTextData& T, int32_t i1, int32_t i2);
    QString Joined(TTextData& T, int32_t i1, int32_t i2);
    void SetKeyword(TCollationDraft& draft, const QString& keyword);
    void Compose(TCollationDraft& draft, const QString& keyword);
    static bool Blank(const QString& keyword) { return keyword.trimmed().isEmpty(); }

    TTextData& FT1;
    TTextData& FT2;
    TTxtFile& FMain;
    TTxtFile& FWitness;
    const TDateiFormat& FFormat;
    TNormalisationOptions FOptions;
};
