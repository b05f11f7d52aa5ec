#pragma once

#include "document/text/TAbschnittFile.h"
#include "core/witnesses/TChangeWord.h"

#include <array>

class THdlFile;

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
    int32_t FilePos2Pos(const TDCFile* F, int32_t A) const { return F == this ? A : -1; }
    int32_t GetRelevantWord(int32_t A) { return Pos2Wort(A); }
    int32_t GetPageRefWort(int32_t N) { return Pos2Wort(N); }

    // Word numbers.
    int32_t Pos2Wort(int32_t A);
    void Wort2Pos(int32_t W, int32_t& WP1, int32_t& WP2);
    void Wort2Pos(int32_t W1, int32_t W2, int32_t& WP1, int32_t& WP2);
    int32_t Wort2Pos(int32_t W);
    int32_t Wort2Pos2(int32_t W);
    bool WordStartsPhrase(int32_t W);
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

    bool MonitorWords() const { return FMonitorWords; }
    void SetMonitorWords(bool on) { FMonitorWords = on; }

    const std::array<TWortPos, AnchorCount>& Anchors() const { return WortPosArr; }

    std::array<TWortPos, AnchorCount> WortPosArr;
    int32_t PosLastChapter = -1;
    int32_t PosWithLastChapter = 0;
    int32_t PosLastChapterData = -1;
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

    bool FMonitorWords = true;
    TAnchorShift FShift;
};
