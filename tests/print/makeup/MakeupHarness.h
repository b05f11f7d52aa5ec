#pragma once

#include "DocumentTestSupport.h"
#include "document/seams/TDateiShell.h"
#include "print/arrange/TPrintOuts.h"
#include "print/lines/TFakeMainLineMeasure.h"
#include "print/makeup/TPageDrawer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDatei;
class TDateiPrint;

// Records what PrintPage has drawn: "d<document> s<side> o<offset>".
class TRecordingPageDrawer : public TPageDrawer {
public:
    void DrawPage(TDateiPrint& D, int32_t Mode, int32_t ActSeite, int32_t Page2Offset) override;
    // The documents of the group, to name the drawn ones by number.
    std::vector<const TDateiPrint*> Docs;
    QStringList Calls;
};

// The layout of a group made for Master, with lines measured by fakes:
// main-text lines of at most LineWidth characters, LineHeight high, pages
// of PageLines lines; entry lines of at most EntryWidth characters,
// EntryHeight high. Make the documents inside a TDocumentTest.
class TMakeupGroup {
public:
    static constexpr int32_t LineWidth = 50;
    static constexpr int32_t LineHeight = 50000;  // fine units
    static constexpr int32_t EntryWidth = 60;
    static constexpr int32_t EntryHeight = 40000;

    explicit TMakeupGroup(TDatei* Master, int32_t PageLines = 30);
    ~TMakeupGroup();

    TPrintOuts& Outs() { return *FOuts; }
    TDateiPrint& P(int32_t i) { return FOuts->PO(i); }
    // Lays out every page from the first, each dumped as it is made.
    int32_t LayOutAll(int32_t Limit = 500);
    // The current page, one line per document: page, printed number,
    // main-text range, side, text lines, arrangement and parts.
    QString DumpPage();
    // What LayOutAll found on each page of document 1 (page 1 first): its
    // main-text range and the apparatus entries laid out on it.
    struct TEntryOnPage {
        int32_t Source = 0;       // the entry's place in its part
        bool Starts = false;      // its first line is on the page
        bool Continues = false;   // it goes on on the next page
        QByteArray Reference;     // the page text between it and the entry before
    };
    // A main-text line of the page: where it ends, its page and chapter line.
    struct TLineOnPage {
        int32_t End = 0;
        int32_t PageLine = 0;
        int32_t ChapterLine = 0;
    };
    struct TPageRecord {
        int32_t Page = 0;
        int32_t Number = 0;  // printed
        int32_t StA = 0;
        int32_t StB = 0;
        std::vector<TEntryOnPage> Entries;
        std::vector<TLineOnPage> Lines;
        bool BlockSplit = false;     // the apparatus block ran out of room
        bool SplitsAllowed = false;  // the arrangement let entries go on
    };
    std::vector<TPageRecord> Records;
    QStringList Pages;  // dumps of LayOutAll, page 1 first
    TRecordingPageDrawer Drawer;

private:
    TPageRecord Record();
    std::vector<std::unique_ptr<TFakeMainLineMeasure>> FMeasures;
    std::unique_ptr<TPrintOuts> FOuts;
};

// Makes groups on the measures of TMakeupGroup, for the page-layout
// manager; the measures live as long as the maker.
class TMakeupGroupMaker {
public:
    explicit TMakeupGroupMaker(int32_t PageLines = 10) : FPageLines(PageLines) {}
    std::unique_ptr<TPrintOuts> Make(TDatei* Master);
    std::function<std::unique_ptr<TPrintOuts>(TDatei*)> Maker()
    {
        return [this](TDatei* D) { return Make(D); };
    }

private:
    int32_t FPageLines;
    std::vector<std::unique_ptr<TFakeMainLineMeasure>> FMeasures;
};

// Records the status texts of the page layout.
class TStatusShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override { Status << text; }
    void SetStatusClick(const TLocation& L) override { Clicks.push_back(L); }
    std::vector<TLocation> Clicks;
    void SetBackgroundStatus(const QString& text) override { Background << text; }
    // Status texts of laid-out pages.
    int32_t PagesCalculated() const;
    QStringList Status;
    QStringList Background;
};
TStatusShell& UseStatusShell();

// A group of documents made from container parts in the test's folder:
// each named Name + ".qrx" in Docs; the first lists the others.
TDatei* OpenNamed(TDocumentTest& T, const QString& Name, const QList<std::pair<QByteArray, QByteArray>>& Parts,
                  const QStringList& Others = {});
