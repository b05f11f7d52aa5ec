#pragma once

#include "core/markup/TTextFlags.h"
#include "document/text/maintext/TTxtFile.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCatHdlFile;

// The main text as the page layout walks it when notes are printed at
// section or document ends: a virtual text made of links, each a range of
// a part (the main text, a notes part) or of generated text, so that notes
// sections, headings and section tags appear in the flow without copying
// the main text. Readers see a main-text part; reads, look-ups and edits
// are passed to the linked part at the corresponding position.
//
// Link i covers the positions L(i-1)+1 .. L(i) (L(-1) = -1) and stands for
// F[B1..B2]. Invariants after every change: no empty link, no two
// neighbours with the same F where the first ends right before the second
// begins, PosLast = the sum of the link lengths. Without links the text is
// its generated framing and every position maps to itself.
//
// Generated text is appended to LnkFile and never removed but by Clear.
// Linked parts belong to the document, which outlives this text.
class TCatFile : public TTxtFile {
public:
    struct TLink {
        TFile* F = nullptr;  // not owned: a part of the document, or LnkFile
        int32_t B1 = 0;      // first linked position in F
        int32_t B2 = -1;     // last linked position in F, inclusive
        int32_t L = -1;      // last position of the link in this text (cumulative)
        int32_t Length() const { return B2 - B1 + 1; }
    };
    // Where a position lies: its link (-1 before the first or without
    // links, INT32_MAX beyond the last) and the position in the link's file
    // (without links the position itself).
    struct TLocated {
        int32_t Link = -1;
        int32_t Pos = 0;
    };
    // Called after this text's own before-change notification (N, M, lPC, PC).
    using TInsertNotifyProc = std::function<void(int32_t N, int32_t M, int32_t lPC, const char* PC)>;

    // An empty text over ADatei's main text and header/footer.
    static std::unique_ptr<TCatFile> Create(TDateiBasic* ADatei);
    ~TCatFile() override;

    void Clear();
    // Replaces the text strictly between N and M by a link to CF[N1..M1].
    // With Process the source range loses leading closings and a trailing
    // unfinished opening, and the link is wrapped so that the markup stays
    // well nested.
    void InsertLink(int32_t N, int32_t M, TFile* CF, int32_t N1, int32_t M1, bool Process);
    // The same for generated text, appended to LnkFile and linked.
    void InsertText(int32_t N, int32_t M, const QByteArray& S, bool Process);
    void InsertText(int32_t N, int32_t M, const char* PC, bool Process);
    // Deletes the positions strictly between N and M.
    void DeleteRange(int32_t N, int32_t M);
    // Removes the generated material from the end back to A, so that the
    // text runs on in the main text to its end.
    void ClearFrom(int32_t A);
    // Inserts a header/footer section after section i.
    void NeuerHdlAbschnitt(int32_t i);
    // Change callback of the linked file F: its text strictly between N and
    // M became lPC bytes.
    void LinkFileChanged(TFile* F, int32_t N, int32_t M, int32_t lPC);

    TLocated Locate(int32_t A);
    const std::vector<TLink>& Links();
    TFile* LnkFile() const { return FLnkFile.get(); }
    TCatHdlFile* CatHdlFile() const { return FHdl.get(); }
    const std::vector<int32_t>& HdlSections() const { return FHdlSections; }
    void SetInsertNotifyProc(TInsertNotifyProc proc) { FInsertNotifyProc = std::move(proc); }
    // Calls of Locate so far, for measuring how reading finds its links.
    uint64_t LocateCalls() const { return FLocateCalls; }

    // Editing passed through to the linked part.
    void Insert(int32_t N, int32_t M, const char* PC) override;
    void InsertFrom(TFile& Src, int32_t N, int32_t M, int32_t N1, int32_t M1, bool Expand) override;
    void InsertHyphenation(int32_t A, const QByteArray& HyS) override;
    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;

    // Reading. GetString gives the number of bytes copied, -1 when N lies
    // in no link.
    int32_t GetString(int32_t N, int32_t M, char* PC) override;
    uint8_t GetChar(int32_t N) override;

    // Mapping.
    TDCFile* GetDCFile(int32_t A);  // the marked-up part at A; null in generated text
    bool IsInTxtFile(int32_t A);
    TDCFile* GetTextFile(int32_t A) override;
    int32_t TextFilePos1(int32_t A) override;
    int32_t TextFilePos2(int32_t A) override;
    int32_t FilePos2Pos(const TDCFile* F, int32_t A) const override;
    int32_t FilePos2Pos(const TFile* F, int32_t A) const;
    int32_t FileStartAfter(const TFile* F, int32_t A);

    // Look-ups passed to the nearest marked-up link.
    TAbsatz* GetBasicAb(int32_t A) override;
    int32_t GetRelevantWord(int32_t A) override;
    int32_t GetTemplateID(const QString& Temp) override;
    void Pos2AbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* FormatVorlage = nullptr) override;
    void Pos2AllAbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* FormatVorlage = nullptr) override;
    int32_t Pos2EstablishChapterLinePos(int32_t A) override;
    void Pos2Schrift(int32_t A, TSchrift& S, TFontVorl* FormatVorlage = nullptr) override;
    void Pos2ZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer = nullptr,
                      int32_t* Zeile = nullptr) override;
    using TTxtFile::Wort2Pos;
    int32_t Pos2Wort(int32_t A) override;
    void Wort2Pos(int32_t W, int32_t& WP1, int32_t& WP2) override;

    // Not one of the document's parts.
    int32_t DCFileIndex() const override { return -1; }

protected:
    TCatFile();
    void ReadComposed(int32_t pos, int32_t count, char* dest) override;

private:
    struct TWrap {
        QByteArray Prefix;
        QByteArray Suffix;
    };

    TTxtFile* MainText() const;
    bool IsMainText(const TFile* F) const;
    void AbsatzFormatAtTag(int32_t N, int32_t Tag, TAbsatz& A, TParaVorl* FormatVorlage);
    int32_t TextFilePos(int32_t A, bool PreferBefore);
    void Recalculate() const;
    int32_t FilePos(int32_t link, int32_t A) const;
    int32_t LinkStart(int32_t link) const { return link == 0 ? 0 : FLinks[size_t(link) - 1].L + 1; }
    void SetLength(int32_t length) { SetComposedLength(length); }
    void AdoptFraming();
    int32_t SplitAt(int32_t A);
    void Normalize();
    void MovedFrom(int32_t link);
    void BeforeChange(int32_t N, int32_t M, int32_t lPC, const char* PC);
    void AfterChange(int32_t N, int32_t M, int32_t lPC, const char* PC);
    void PutLink(int32_t at, TFile* F, int32_t B1, int32_t B2);
    void PutText(int32_t at, const QByteArray& S);
    static void TrimSourceRange(TFile& CF, int32_t& N1, int32_t& M1);
    static QByteArray TrimText(QByteArray S);
    QByteArray FontOpening(TDCFile& F, int32_t A, bool margin);
    TWrap WrapMarkedUp(TDCFile& CF, const TTextFlags& areasHere, int32_t N1, int32_t M1, const QByteArray& fontHere,
                       const QByteArray& marginHere, const QByteArray& fontAfter);
    TWrap WrapGenerated(TFile& CF, int32_t N1, int32_t M1, const QByteArray& fontHere, const QByteArray& fontAfter);
    void RunOnToMainTextEnd();
    void DropExcessHdlSections();
    int32_t PosIn(int32_t link, int32_t A);
    std::vector<int32_t> SectionsClosedIn(int32_t A, int32_t B);
    void DropHdlSections(const std::vector<int32_t>& sections);
    void DropCaches(int32_t A);
    int32_t NearestMarkedUp(int32_t A, bool forward);
    int32_t NearestMainText(int32_t link, bool forward) const;
    int32_t EditableLink(int32_t N, int32_t M);
    void OnLinkFileChanged(TDCFile& F, int32_t N, int32_t lPC, int32_t M);

    std::unique_ptr<TFile> FLnkFile;  // owned; a temporary file, deleted with this text
    std::unique_ptr<TCatHdlFile> FHdl;  // owned; deleted with this text
    mutable std::vector<TLink> FLinks;  // L cached below FCalcFrom
    mutable int32_t FCalcFrom = 0;      // first link whose L must be recomputed
    std::vector<int32_t> FHdlSections;  // header/footer sections inserted, in order
    TInsertNotifyProc FInsertNotifyProc;
    TTxtFile* FMain = nullptr;        // not owned; the document's main text
    int32_t FLastLink = 0;            // where the last look-up ended, tried first
    uint64_t FLocateCalls = 0;
};
