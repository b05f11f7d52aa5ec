#pragma once

#include "document/text/entries/TVariantManager.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class TAppFile;
class TDCFile;
class TDatei;
class TTxtFile;

// Rebuilds the text of one witness: the main text word by word, and where
// the caller hands over a reading the witness attests, that reading applied
// by its keywords (omission, addition, prefix, repetition, transposition of
// the document format; the fixed markers "sl.", "mg.", "ac.", "pc."). It
// writes nothing itself: the nine output operations below, in this order,
// are the sink's. Positions are byte positions of a part; every range
// handed to a sink ends before its second position.
class TVMRebuilder : public TVariantManager {
public:
    explicit TVMRebuilder(TDatei& ADatei);

    bool GetVariant(TAppFile& App, int32_t W, int32_t& NextTextWord, int32_t ET, int32_t T1, int32_t T2,
                    int32_t K1, int32_t K2, bool NotPositive) override;
    void TakeText(int32_t W1, int32_t W2, bool InVariant) override;
    void TakeSpaceBefore(int32_t W, bool InVariant) override;
    void SetReadingSpan(int32_t W1, int32_t W2) override;
    // OutTxt of the range without its leading and trailing white space.
    void OutTrimTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant);

    // What the reading last passed to GetVariant holds.
    bool CommAdd() const override { return FCommAdd; }
    bool CommPraem() const { return FCommPraem; }
    bool CommIter() const { return FCommIter; }
    bool CommOm() const { return FCommOm; }
    bool CommTr() const { return FCommTr; }
    bool CommPos() const { return FCommPos; }
    bool CommAcPc() const { return FCommAcPc; }

    // The output operations ----------------------------------------------
    // Around a variant that goes into a note: the lemma, then the note.
    virtual void BeginVariant() = 0;
    virtual void EndLemma() = 0;
    virtual void BeginNote() = 0;
    virtual void NoteText(TDCFile& F, int32_t A1, int32_t A2) = 0;
    virtual void NoteLiteral(const QByteArray& S) = 0;
    virtual void EndNote() = 0;
    // Once per reading, after its keywords were recognised: False leaves
    // the reading out, and GetVariant writes nothing.
    virtual bool AcceptVariant() { return true; }
    // Main text or reading text; InVariant marks main text written as
    // part of an addition or a prefix.
    virtual void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) = 0;
    // The ninth, AppendText (literal separators: " " and the word joint,
    // byte 29), is declared by the interface the callers drive.

protected:
    // The plain text of A1 .. A2-1 with caret codes resolved; tabs become
    // blanks, the word separator a blank with separatorAsSpace and nothing
    // otherwise. Line ends become blanks, or with paragraphLines are written
    // CR LF, so that a text file holds a paragraph a line. UTF-8.
    static QByteArray PlainText(TDCFile& F, int32_t A1, int32_t A2, bool separatorAsSpace,
                                bool paragraphLines = false);

    TDatei& D;  // not owned
    // A reading set apart stands for its span's text with the marks: an
    // omission leaves them out too, an addition follows them.
    bool FWholeSpan = false;

private:
    struct TRange {
        int32_t start;
        int32_t end;  // exclusive
        bool IsEmpty() const { return start >= end; }
    };

    TTxtFile& Text() const;
    int32_t LastWord() const;
    // Byte range of the separator before main-text word W (W >= 1).
    std::pair<int32_t, int32_t> SeparatorBefore(int32_t W) const;
    // Byte range of main-text words W1..W2 as TakeText writes it.
    TRange Words(int32_t W1, int32_t W2) const;
    // The lemma's own text, between its head (the marks before it) and its
    // tail (the punctuation and closings after it).
    TRange Core(int32_t W1, int32_t W2) const;
    // The lemma W1..W2 with the main text from word From before it, less
    // its tail.
    void TakeLemma(int32_t From, int32_t W1, int32_t W2, bool InVariant);
    // Head and tail stay in place whatever becomes of the lemma; each is
    // False when nothing of it was written. The head leaves out its last
    // DropLast marks, the tail its first DropFirst and its clause marks up
    // to DropRank (see ClauseMarkRank).
    bool TakeLemmaHead(int32_t W1, int32_t W2, bool InVariant, int32_t DropLast = 0);
    void TakeLemmaCore(int32_t W1, int32_t W2, bool InVariant);
    bool TakeLemmaTail(int32_t W1, int32_t W2, bool InVariant, int32_t DropRank = 0, int32_t DropFirst = 0,
                       int32_t From = -1);
    int32_t AdditionTailStart(int32_t W1, int32_t W2) const;
    struct TMark {
        int32_t start;
        int32_t end;
        char32_t c;
    };
    // The visible characters of the main text from From to To.
    std::vector<TMark> Marks(int32_t From, int32_t To) const;
    // How many pairs of the head's and the tail's marks enclose the lemma alone.
    int32_t EnclosingPairs(int32_t W1, int32_t W2) const;
    // How strongly the marks after word W separate it from the next (0
    // when W is no word).
    int32_t TailRank(int32_t W) const;

    void ReadKeywords(TAppFile& App, int32_t T1, int32_t T2, const QString& plain);
    bool CutKeyword(TAppFile& App, int32_t T1, int32_t T2, const QString& plain, const QString& keyword);
    bool IsBlank(TAppFile& App, const TRange& r) const;
    bool HasOwnText(TAppFile& App) const;
    bool OwnMarkAt(TAppFile& App, bool atEnd) const;
    bool OmitsMarks(TAppFile& App) const;

    void Addition(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2);
    void Prefix(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2);
    void InNote(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2, int32_t T1, int32_t T2, int32_t K1,
                int32_t K2, bool ownText);
    void Transposition(int32_t& NextTextWord, int32_t W1, int32_t W2);
    void Replacement(TAppFile& App, int32_t& NextTextWord, int32_t W, int32_t W1, int32_t W2, bool ownText);
    void Repetition(bool spaceBefore, int32_t W, int32_t W1, int32_t W2);
    void Omission(bool spaceBefore, int32_t W, int32_t W1, int32_t W2, bool marksToo);

    int32_t SpaceTaken = 0;  // the word whose separator was last written outside a reading
    bool FInSpan = false;    // readings stand for words FSpanW1..FSpanW2 alone
    int32_t FSpanW1 = 0;
    int32_t FSpanW2 = -1;
    bool FCommAdd = false;
    bool FCommPraem = false;
    bool FCommIter = false;
    bool FCommOm = false;
    bool FCommTr = false;
    bool FCommPos = false;
    bool FCommAcPc = false;
    std::vector<TRange> FRanges;  // the reading less the keywords cut out of it
};
