#pragma once

#include "../makeup/MakeupHarness.h"
#include "document/seams/TPOManagerBasic.h"
#include "print/makeup/TPageDrawer.h"
#include "platform/TUserInteraction.h"
#include "print/printing/TPrintDialogShell.h"
#include "support/Fakes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDatei;
class TQRXPrintDialog;

// Progress whose Abort is clicked at the AbortAt-th step (0: never).
class TClickingProgress : public TProgress {
public:
    explicit TClickingProgress(int32_t AbortAt = 0) : FAbortAt(AbortAt) {}
    void SetProzent(double fraction) override { Fractions.push_back(fraction); }
    void SetText(const QString&) override {}
    void Check() override { FAborted = FAborted || ++FSteps == FAbortAt; }
    bool Aborted() const override { return FAborted; }
    void ClearAborted() override { FAborted = false; }
    std::vector<double> Fractions;

private:
    int32_t FAbortAt;
    int32_t FSteps = 0;
    bool FAborted = false;
};

// Progress windows whose Abort is clicked at step AbortAt.
class TClickingInteraction : public TRecordingInteraction {
public:
    std::unique_ptr<TProgress> OpenProgress(const QString&, const QString&, bool) override
    {
        return std::make_unique<TClickingProgress>(AbortAt);
    }
    int32_t AbortAt = 0;
};

// The widget application and the project's fonts, once per test program.
void PreparePrintingTests();

// A document of plain paragraphs "p1 ..." without apparatus or notes;
// FormatExtra goes after the format's settings.
QList<std::pair<QByteArray, QByteArray>> PlainParts(int32_t Paragraphs, const QByteArray& FormatExtra = {},
                                                    const QByteArray& Apparatus = {});

// Draws "Page <n> side <s>" for each side of the group's current page
// that the first document of its side draws, and notes each one ("n.s").
class TPageNumberDrawer : public TPageDrawer {
public:
    explicit TPageNumberDrawer(TPrintOuts& Outs) : FOuts(Outs) {}
    void DrawPage(TDateiPrint& D, int32_t Mode, int32_t ActSeite, int32_t Page2Offset) override;
    QStringList Drawn;
    std::function<void()> OnDraw;  // called for each noted side

private:
    TPrintOuts& FOuts;
};

// The layout of every document is the one group.
class TPrintingGroupManager : public TPOManagerBasic {
public:
    explicit TPrintingGroupManager(TPrintOuts& Outs) : FOuts(Outs) {}
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override { return &FOuts; }

private:
    TPrintOuts& FOuts;
};

// A printer is installed; the print dialog records that it was shown,
// lets Edit change the settings and answers with Answer.
class TRecordingPrintDialogShell : public TPrintDialogShell {
public:
    bool HasPrinter() override { return Printers; }
    bool Execute(TQRXPrintDialog& D) override;
    bool Printers = true;
    bool Answer = true;
    int32_t Shown = 0;
    std::function<void(TQRXPrintDialog&)> Edit;
};

// A group of one plain document (or two on facing pages) laid out in
// pages of 10 lines, reached through the page-layout manager and printed
// into the PDF file Pdf with page-number drawing.
class TPrintingFixture {
public:
    // Apparatus: the text of the apparatus part; none when empty.
    explicit TPrintingFixture(int32_t Paragraphs = 30, bool Facing = false, const QByteArray& Apparatus = {});
    ~TPrintingFixture();

    TDatei& Master() { return *FMaster; }
    TPrintOuts& Outs() { return FGroup->Outs(); }
    TQRXPrintDialog& Dialog() { return *FDialog; }
    TRecordingPrintDialogShell& Shell() { return *FShell; }
    TDocumentTest& Test() { return FTest; }
    // Pages laid out.
    int32_t PageCount() const { return FPages; }
    // Prints with the dialog; the file is Pdf.
    void Print(int32_t SelStart = 0, int32_t SelEnd = 0);

    QString Pdf;
    TPageNumberDrawer* Drawer = nullptr;

private:
    TDocumentTest FTest;
    TDatei* FMaster = nullptr;
    std::unique_ptr<TMakeupGroup> FGroup;
    std::unique_ptr<TPageNumberDrawer> FDrawer;
    TQRXPrintDialog* FDialog = nullptr;
    TRecordingPrintDialogShell* FShell = nullptr;
    int32_t FPages = 0;
};

// What poppler's tools read from a PDF file; an empty result when they
// are not installed.
bool HasPdfTools();
int32_t PdfPageCount(const QString& Pdf);
QString PdfPageText(const QString& Pdf, int32_t Page);
// "Page size", "Title" ... as pdfinfo prints them.
QString PdfInfo(const QString& Pdf, const QString& Key, int32_t Page = 0);
