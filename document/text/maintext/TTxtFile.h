#pragma once

#include "document/text/maintext/TAbschnittFile.h"
#include "core/markup/TTextStatus.h"
#include "core/sections/TChapter.h"
#include "core/witnesses/TChangeWord.h"

#include <array>
#include <vector>

class THdlFile;
struct TFootnote;
class TAppNotFile;

// The main text of a document. Everything outside it refers to it by word
// number: the number of delimiter bytes (space, CR, TAB, byte 29) before a
// position, markup included. Every change reports the word numbers it
// shifted, keeps the header/footer sections in step with its own and
// moves the page-break state.
class TTxtFile : public TAbschnittFile {
public:
    // A word-number anchor: Wort delimiters lie before Pos.
    struct TWortPos {
        int32_t Pos = 1;
        int32_t Wort = 0;
    };
    static constexpr int32_t AnchorCount = 5;

    static std::unique_ptr<TTxtFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName = QString());
    // A part in memory that records no undo: empty without PC, else the
    // framed text PC.
    static std::unique_ptr<TTxtFile> CreateVirtual(TDateiBasic* ADatei, const char* PC = nullptr);

    void ResetAll();
    void OnMetricChange() override;
    void OnDocumentFormatChange() override;

    // Identity.
    QString IDStr() const override { return QStringLiteral("T"); }
    int32_t StandardTemplateID() const override { return -256; }
    int32_t DCFileIndex() const override { return 0; }
    QString Caption() const override;
    TWindowClass WindowClass() const override { return TWindowClass::TxtWnd; }
    TDCFile* TxtFile() override { return this; }
    bool PageZitat() const override { return true; }
    int32_t TextFilePos1(int32_t A) override { return A; }
    int32_t TextFilePos2(int32_t A) override { return A; }
    // The part's own section format overlaid by the next section tag at or
    // after N.
    void Pos2Abschnitt(int32_t N, TAbschnitt& A) override;
    // The laid-out position of position A of part F; a text laid out from
    // links into several parts (the page layout's) overrides the mappings.
    virtual int32_t FilePos2Pos(const TDCFile* F, int32_t A) const { return F == this ? A : -1; }
    // The part that position A of the laid-out text comes from.
    virtual TDCFile* GetTextFile(int32_t A) { return this; }
    virtual int32_t GetRelevantWord(int32_t A) { return Pos2Wort(A); }
    int32_t GetPageRefWort(int32_t N) override { return Pos2Wort(N); }

    // Word numbers.
    virtual int32_t Pos2Wort(int32_t A);
    virtual void Wort2Pos(int32_t W, int32_t& WP1, int32_t& WP2);
    void Wort2Pos(int32_t W1, int32_t W2, int32_t& WP1, int32_t& WP2);
    int32_t Wort2Pos(int32_t W);
    int32_t Wort2Pos2(int32_t W);
    bool WordStartsPhrase(int32_t W);
    // Word texts (TTxtFileWords.cpp): word i without its delimiter as plain
    // text and as a fragment; the lemma text of words W1..W2 (Flags < 0:
    // the lemma flags), empty for W1 < 0 or W2 < W1.
    QByteArray GetWort(int32_t i);
    QByteArray GetFormattedWort(int32_t i);
    QString GetEntryText(int32_t W1, int32_t W2, int32_t Flags = -1);
    // A copy with entries or for a cut names the words as they are now:
    // the document's queued word changes are applied first.
    void MarkedToQRXText(int32_t N, int32_t M, QByteArray* HData, int32_t Flags) override;
    bool IsFootnote(int32_t W);
    bool Wort2RefWort(int32_t A, int32_t& W);
    void GetSynchronize(int32_t N, int32_t M, int32_t& W1, int32_t& W2) override;

    // Synchronisation values of associated documents: FileSync 1 counts
    // paragraphs, 2 chapters, 3 synchronisation commands.
    void DocumentSync(int32_t& Wort, double& Sync, uint8_t FileSync, bool ToSync);
    double Wort2DocumentSync(int32_t W, uint8_t FileSync);
    int32_t DocumentSync2Wort(double S, uint8_t FileSync);

    void Insert(int32_t N, int32_t M, const char* PC) override;
    void NotifyAfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    void InsertHyphenation(int32_t A, const QByteArray& HyS) override;
    void CleanUpDeletedTemplates() override;

    // Chapters ---------------------------------------------------------------
    // The "{" of the chapter tag in force at A: the last one at or before
    // A's next visible character; -1 when none.
    int32_t Pos2ChapterPos(int32_t A);
    TChapter Pos2ChapterData(int32_t A);
    void GetChapterData(int32_t A, TChapter& Ch) override;
    // The chapter tags around A within 1023 bytes (Zl2 = Zl3).
    void Pos2ChapterGrenzen(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3);

    // Lines ------------------------------------------------------------------
    // A line of the cache: A where it ends (the next line's start), FKZ its
    // number in its chapter, negated when a chapter tag lies inside it.
    struct TLinePosition {
        int32_t A = 0;
        int32_t FKZ = 0;
    };
    void SetTextStatus(int32_t& A, TTextStatus& S, bool Relevant) override;
    // Extends the line cache to cover A; whether it does.
    bool GetLinePositions(int32_t A);
    // From the line cache only; false when it does not reach A.
    bool Pos2nKZeile(int32_t A, int32_t& nKZ, int32_t* lA = nullptr, int32_t* NextnKZ = nullptr,
                     int32_t* ActPos = nullptr);
    // The line holding A: Zl1 its start, Zl2 the next line's start, Zl3 the
    // end of the line after. Without UsePage cut at a chapter tag inside.
    void Pos2Zeile(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3, bool UsePage);
    void Pos2ZeileCheckChapter(int32_t A, int32_t& Zl1, int32_t& Zl2);
    int32_t Pos2EstablishChapterLinePos(int32_t A) override;

    // Labels -----------------------------------------------------------------
    // Labels are plain UTF-8; lZN above 0 limits them to that many bytes,
    // cut on a character boundary.
    void Pos2ChapterZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer = nullptr,
                             int32_t* Zeile = nullptr);
    virtual void Pos2ZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer = nullptr,
                              int32_t* Zeile = nullptr);
    void Pos2PageZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer = nullptr,
                          int32_t* Zeile = nullptr, int32_t* Seite = nullptr);
    // The place of chapter caption Cap ("*" + tail: relative to the chapter
    // in force at N), line Z (below 0: the chapter tag); -1 when none.
    int32_t FindLocation(int32_t N, const QString& Cap, int32_t Z);

    // Footnote marks (TTxtFileFootnotes.cpp); A is the position of a mark's
    // space. Pos2Footnote answers the same kind of position, -1 for none.
    void UpdateFootnote(int32_t A, ::TLocation* HasChanged) override;
    int32_t Pos2Footnote(int32_t B, int32_t B1, TFootnote& FR, bool Ref);
    void ChangeFootnote(int32_t N, int32_t M, const TFootnote& FR, bool Ref);
    // The numbered mark with FR's identifier (FR receives it): its position
    // + 1, 0 when none.
    int32_t GetReferencedFootnote(TFootnote& FR);
    // Renumbers the marks of the notes part AppNot from A for at most 1.5 s
    // and refreshes the entries they carry; false when the time ran out,
    // StoppedAt then receiving the place to continue from.
    bool RefreshFootnotes(int32_t A, TDCFile& AppNot, int32_t* StoppedAt = nullptr);
    void DeleteUnusedFootnotes() override;

    const std::vector<TLinePosition>& LinePositions() const { return FLinePositions; }

    bool MonitorWords() const { return FMonitorWords; }
    void SetMonitorWords(bool on) { FMonitorWords = on; }

    const std::array<TWortPos, AnchorCount>& Anchors() const { return WortPosArr; }

    std::array<TWortPos, AnchorCount> WortPosArr;
    int32_t PosLastChapter = -1;
    int32_t PosWithLastChapter = 0;
    int32_t PosLastChapterData = -1;
    TChapter LastChapterData;
    TTextStatus KapitelZeile;            // where line counting can resume; ActPos 0 when none
    THdlFile* HdlFile = nullptr;  // not owned; the document's header/footer part

protected:
    using TAbschnittFile::TAbschnittFile;

private:
    // How the anchors follow the change in progress.
    struct TAnchorShift {
        bool Pending = false;
        int32_t N = 0, M = 0, DP = 0, nDiff = 0;
        bool HasFallback = false;
        TWortPos Fallback;
    };

    static bool IsDelimiter(uint8_t c) { return c == ' ' || c == '\r' || c == '\t' || c == 29; }
    int32_t WordStartBefore(int32_t A);
    int32_t NextWordStart(int32_t A);
    int32_t AfterDelimiter(int32_t q);
    int32_t NearestAnchor(int32_t W) const;
    void StoreAnchor(const TWortPos& anchor);
    void ShiftAnchors();
    bool WordsTouched(int32_t N, int32_t M, const QByteArray& old, const char* PC, int32_t nOld, int32_t nNew);
    void KeepHeaderSections(int32_t N, const QByteArray& old, const char* PC);
    int32_t NextSyncBoundary(int32_t from, uint8_t FileSync, int32_t& k);

    // Chapters and lines (in their own files).
    void DropChapterCache();
    void DropLinesFrom(int32_t N);
    int32_t SearchChapterBack(int32_t from, int32_t downTo);
    int32_t CachedLineIndex(int32_t A) const;
    int32_t LineNumberOf(int32_t index, int32_t A);
    int32_t LayoutStartFor(int32_t A, TTextStatus& S);
    void LayoutLineOf(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3, int32_t& nKZ);
    int32_t ChapterLineNumber(int32_t A, int32_t& lineStart);
    QByteArray ChapterCaption(int32_t tag);
    int32_t ChapterLineStart(int32_t tag, int32_t Z);

    // The chapter tags of the last long line searched, kept while the text
    // is unchanged: every entry on a line that is a whole paragraph asks.
    struct TLineChapterTags {
        uint64_t Changes = 0;
        int32_t From = -1, To = -1;
        std::vector<int32_t> Tags;
    };
    const std::vector<int32_t>& ChapterTagsOfLine(int32_t from, int32_t to);

    bool FMonitorWords = true;
    TAnchorShift FShift;
    std::vector<TLinePosition> FLinePositions;  // ascending by A
    TLineChapterTags FLineChapterTags;
};
