#pragma once

#include "core/format/TSchrift.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/text/part/TLocation.h"
#include "document/text/find/TTextSearchServices.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TAppNotFile;
class TLemmaOccurrences;
class TTxtFile;

// Computes the reference text of one apparatus or notes entry from the
// main text and writes it into the entry: an optional line-number part,
// then the lemma (the referenced words, abridged to first word, connector
// and last word for long ranges, with occurrence indices), or the number of
// the footnote mark the entry is tied to. Nothing is written when the text
// and the tag are already as computed, so refreshing an up-to-date part
// changes nothing. The texts are built whole and never cut; a text too long
// for a reference is replaced by the error text.
class TEntryReference {
public:
    TEntryReference(TAppNotFile& part, TTxtFile& text);
    void Update(int32_t A, ::TLocation* HasChanged, int32_t FromWord);

private:
    struct TWordText {
        QByteArray Display;     // plain text as shown in the lemma
        QByteArray Comparison;  // referenceable characters only
        bool JoinedBefore = false;
        bool JoinedAfter = false;
    };

    bool ReadTag(int32_t A, int32_t FromWord);
    void SetUp();
    bool FootnoteEntry();
    void TakeLineSpan();
    bool Abridged() const;
    bool WritesLineNumbers() const;
    void LineNumberPart();
    void Lemma();
    void EndLemma();
    void InsertHyphenation();
    void Write(::TLocation* HasChanged);

    // Lemma pieces.
    int32_t DisplayFlagsFor(const QByteArray& raw) const;
    TWordText WordText(int32_t a, int32_t b) const;
    void AppendWords(int32_t a, int32_t b);
    QByteArray FormattedFragment(int32_t a, int32_t b) const;
    QByteArray PartSpans(const QByteArray& fragment, int32_t a) const;
    QByteArray SearchText(int32_t from, int32_t to) const;
    int32_t InitialChapterRule() const;
    void AppendIndex(const TWordText& word, int32_t lineStart, int32_t before, int32_t after, int32_t lineEnd);
    const TLemmaOccurrences* LongLine(int32_t lineStart, int32_t lineEnd) const;
    int32_t CountOccurrences(const TWordText& word, int32_t from, int32_t to, const TLemmaOccurrences* line) const;
    bool OccursAfter(const TWordText& word, int32_t from, int32_t lineEnd, const TLemmaOccurrences* line) const;
    void OpenLemmaFont();
    void CloseSpan();
    QByteArray Label(int32_t pos, bool withLine, int32_t* lineAt = nullptr) const;
    QByteArray FontText(const TSchrift& font) const;
    TSchrift EndLineFont() const;

    TAppNotFile& FPart;
    TTxtFile& FText;
    int32_t FA = 0;
    TAppEintrag FEntry;
    TEintragHyphenation FHyph;
    uint16_t FStoredFlag = 0;
    uint16_t FFlag = 0;
    int32_t FNewO = 0;
    int32_t FNewP = -1;
    int32_t FC1 = 0, FC2 = 0;
    int32_t FP1 = 0, FP2 = 0, FQ1 = 0, FQ2 = 0;
    int32_t FW1 = 0, FW2 = 0;
    uint8_t FMode = 0;
    int32_t FZl1 = 0, FZl2 = 0, FZl3 = 0;
    int32_t FIndexSum = 0;
    QByteArray FLineText;  // the line-number part
    QByteArray FR;         // the lemma part
    bool FSpanOpen = false;
    TSchrift FStartFormat;  // the format at the start of the reference text
    TSchrift FLemmaFont;
    QString FPlus, FMinus;  // the format's punctuation lists
    TTranslitTable FTable;  // of the reference texts; no rows: none
};
