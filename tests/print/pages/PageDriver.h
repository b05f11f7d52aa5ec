#pragma once

#include "print/pages/TDateiPrint.h"
#include "print/pages/TPageGroup.h"
#include "print/pages/TPageLayoutSteps.h"
#include "print/lines/TFakeMainLineMeasure.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TAbschnitt;
class TDatei;

// The group as a document's layout sees it, with values a test sets.
class TFakePageGroup : public TPageGroup {
public:
    int32_t nSeite() const override { return Page; }
    int32_t ConsolidatedPages() const override { return Consolidated; }
    int32_t SeitenBreite() const override { return Width; }
    double Zoom() const override { return 1.0; }
    TPrintDevice* PrintDevice() const override { return Device; }
    bool BackgroundActivity() const override { return Busy; }
    uint8_t FileSync() const override { return Sync; }

    int32_t Page = 0;
    int32_t Consolidated = 0;
    int32_t Width = 2100;  // tmm
    TPrintDevice* Device = nullptr;
    bool Busy = false;
    uint8_t Sync = 0;
};

// Records the part and header steps of the page cycle: "reset A1",
// "begin N1", "close A1", "headers"; and in LineCalls the steps of every
// main-text line that later layouts fill: "entries W", "notes", "notes pn",
// "relayout", "entry lines", "move on", "step back", "pop". Columns and the
// arrangement are the stand-ins.
class TRecordingPageLayoutSteps : public TPageLayoutSteps {
public:
    void ResetPart(TDateiPrint& P, TTeil& T) override;
    void BeginPageOfPart(TDateiPrint& P, TTeil& T) override;
    void ClosePageOfPart(TDateiPrint& P, TTeil& T) override;
    void CompleteHeaderRefs(TDateiPrint& P) override;
    void StepBackParts(TDateiPrint& P) override;
    void AddEntriesOfLine(TDateiPrint& P, int32_t W, const std::vector<TKapitel>& K) override;
    void InsertEndNotes(TDateiPrint& P, bool AfterParagraph) override;
    void RelayoutChangedParts(TDateiPrint& P) override;
    void LayoutEntryLines(TDateiPrint& P) override;
    void MovePartsOn(TDateiPrint& P) override;
    void PopPartLines(TDateiPrint& P) override;
    std::vector<QByteArray> Calls;
    std::vector<QByteArray> LineCalls;
};

// One document laid out alone: the group's part of the page cycle, with
// lines measured by a fake that gives every paragraph of up to Width
// characters one line of LineHeight.
class TPageDriver {
public:
    static constexpr int32_t LineHeight = 50000;  // fine units

    explicit TPageDriver(TDatei* D, int32_t Width = 1000);
    // Page Page + 1: begin, lines while the layout allows, close, store.
    void LayOutPage();
    // Every page takes Lines lines, as after a consolidation.
    void FixLinesPerPage(int32_t Lines, int32_t Pages = 100);
    // Pages until no text follows (at most Limit); the number laid out.
    int32_t LayOutAll(int32_t Limit = 200);
    // One line, taken back again when it overfills the page.
    void Line();
    // Pages From..To of the page-break state, one line each: the page,
    // its text range and lines, its arrangement (TextDump) and its parts.
    QString Dump(int32_t From, int32_t To) const;
    // The text block of the page being laid out: per line A, nPZ, nKZ,
    // the flags in hex, AbstVor, AbstNach, maxAdd, and the snapshot's
    // synchronisation value after it.
    QString LineDump() const;
    // Room for Lines lines of LineHeight below the page top.
    void SetPageLines(int32_t Lines);

    TFakePageGroup Group;
    TRecordingPageLayoutSteps Steps;
    std::unique_ptr<TFakeMainLineMeasure> Measure;
    std::unique_ptr<TDateiPrint> P;
    std::vector<QString> PageDumps;  // at StorePage, page 1 first
    std::vector<QString> Numbers;    // formatted page numbers, page 1 first
    std::vector<QString> LineDumps;  // LineDump at the end of each page

private:
    QString DumpCurrentPage() const;
    TDatei* FD;
};

// A section tag closing the paragraph before it, written from S.
QByteArray SectionTag(const TAbschnitt& S);
// A document whose main text is Text (paragraphs ending "\r\n") with one
// header/footer section per section tag in it, and one empty notes and
// apparatus part.
TDatei* OpenText(const QByteArray& Text);
// The arrangement of a document's text block: its first page line (z),
// its tops on the two pages of the spread (y), the header's top (hd) and
// whether the page would rather stay incomplete (u).
QString TextDump(const TDateiPrint& P);
// One part at the end of a page: its tops on the two pages of the spread
// (h), first line numbers (z), Page2Zeile, the page text's range on the
// page, whether its entry is split (u1), and its map (A1-A2:E1 ...).
QString TeilDump(const TTeil& T);
// The running text's links when notes went into it (empty while it is
// the main text alone): "T[B1-B2]" main text, "N1[..]"/"A1[..]" a part's
// source range, G"text" generated text such as section tags.
QString RunningTextDump(const TDateiPrint& P);
// Paragraphs "p1 ..." to "pn ...", each Words words long.
QByteArray Paragraphs(int32_t n, int32_t Words = 3, int32_t First = 1);
