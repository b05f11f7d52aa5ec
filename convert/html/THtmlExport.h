#pragma once

#include "convert/html/WriteHtmlPart.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TAppNotFile;
class TDatei;
class THtmlPage;
class TProgress;
class TTxtFile;

// The settings of one HTML export, read once from the preferences.
struct THtmlExportPrefs {
    THtmlWriterPrefs Writer;
    bool Frames = true;        // "HTMLFrames"
    uint32_t Bg = 0xC6FFFF;    // Windows colour values
    uint32_t Text = 0x000000;
    uint32_t Links = 0x622DC6;
    uint32_t VisitedLinks = 0x8E027D;
    uint32_t ActLinks = 0x0000FF;

    static THtmlExportPrefs FromPreferences();
};

// The HTML export of one document as a small site in the folder of the
// target file FN: FN with the main text line by line (each line anchored
// by its chapter-and-line label, as LineAnchor names it), and companion
// pages named after FN (CompanionPage: "ed.htm" has "ed_na.htm"): "_na"
// with the entries of each line, "_index" as a frameset, optional split
// pages "_t<n>" with their notes pages "_na<n>", and a page per part
// printed as footnotes ("_n1" ...). A file of a companion's name that an
// earlier export of FN did not write is replaced only when the user says
// so; a batch run, which answers No, fails then. The pages link no style
// sheet: they carry their formats. Lines come from the installed line
// layout, never the screen. Lives for one export; opens nothing, so that
// batch runs can use it.
class THtmlExport {
public:
    THtmlExport(TDatei& D, const QString& FN, const THtmlExportPrefs& prefs);
    ~THtmlExport();

    // False when the user stopped it (the current text and notes pages are
    // deleted then); No to replacing a foreign file raises ESilentAbort.
    // File errors raise EFileError; the pages written so far stay.
    bool Run();
    // The page to show afterwards: the frameset page, or FN.
    QString ResultPage() const;

private:
    struct TEntry {
        int32_t Tag = 0;
        int32_t W1 = 0;
        int32_t W2 = 0;
    };
    struct TPartEntries {
        TAppNotFile* Part = nullptr;
        std::vector<TEntry> Entries;
        size_t NextNew = 0;  // the first entry no line has met yet
    };

    struct TCompanion {
        QString Path;
        QString Title;
    };
    QString PagePath(const QString& name) const;
    QString Companion(const QString& role) const;
    QByteArray SplitHref(int32_t n) const;
    std::vector<TCompanion> FirstCompanions() const;
    bool IsEarlierPage(const TCompanion& page) const;
    void ClaimCompanions(const std::vector<TCompanion>& pages);
    std::unique_ptr<THtmlPage> CreatePage(const QString& name, const QString& title, const QByteArray& baseTarget);
    void WritePageHead(THtmlPage& page, const QString& title, const QByteArray& baseTarget, bool frameset);
    void WritePageEnd(THtmlPage& page);
    void WriteFramesetPage();
    void CollectParts();
    void OpenPagePair(int32_t n);
    void ExportLines();
    void ExportLine(int32_t start, int32_t end);
    void SplitAt();
    void WriteColumns(int32_t lineNumber);
    bool WriteLineEntries(TPartEntries& part, int32_t w1, int32_t w2, bool& anyWritten);
    void WriteEntryHeader(const TAppNotFile& part);
    void WriteNavigation(int32_t n, THtmlPage& page, bool last);
    void FinishPages(bool aborted);
    void WritePartPage(TAppNotFile& part);
    bool AskAbort();
    QByteArray Sgml(const QString& text) const;

    TDatei& D;
    TTxtFile& Txt;
    const QString FN;
    const QString Name;                  // FN without its folder
    const THtmlExportPrefs P;
    const bool Splitting;
    std::unique_ptr<THtmlPage> MainPage;   // FN
    std::unique_ptr<THtmlPage> SplitPage;  // t<n>.htm while splitting
    std::unique_ptr<THtmlPage> NotesPage;
    THtmlPage* TextPage = nullptr;         // MainPage or SplitPage
    std::unique_ptr<TProgress> Progress;
    std::vector<TPartEntries> Parts;       // print order
    int32_t PageNr = 0;
    int32_t LineNr = 0;
    int32_t AnchorNr = 0;
    QByteArray ChapterName;                // already as HTML text
    QByteArray Label;                      // of the current line, plain UTF-8
    bool Aborted = false;
};

// Writes the HTML pages of D for the target FN; false after an abort
// or a failure, which has been reported. Opens nothing.
bool ExportHTMLPages(TDatei& D, const QString& FN, QString* resultPage = nullptr);
