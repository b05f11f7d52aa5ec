#pragma once

#include "UndoTestSupport.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

class TDatei;

// A main window for the document commands: a fixed client room, window
// bounds as the fake windows were last placed, scripted search hits and a
// log of what the commands asked for.
class TFakeCommandHost : public TDocumentCommandHost {
public:
    // A hit of a window's search: where caret and mark end.
    struct THit {
        int32_t Caret;
        int32_t Mark;
    };

    TRect ClientRest() override { return FClient; }
    TRect WindowBounds(TDChildBas& W) override;
    int32_t WidthToPixels(TDChildBas&, int32_t Breite) override { return FParagraphPixels; }
    bool MdiScrollBars() override { return FScrollBars; }
    void SetMdiScrollBars(bool on) override;
    int32_t SearchWindow(TDChildBas& W, int32_t SrchType, bool FromCaret) override;
    bool SearchingSilently() override { return FSilent; }
    void HistoryStorePos(TDChildBas&) override { ++FHistory; }
    void RecordCommand(int32_t Id, int32_t Ctl) override { FRecorded << QStringLiteral("%1 %2").arg(Id).arg(Ctl); }
    void SuspendActivationRecording() override { ++FSuspended; }
    void ResumeActivationRecording() override { --FSuspended; }
    void UpdateToolbar(TDatei&, bool ForceSigla) override { FToolbars += ForceSigla ? 1 : 0; }

    TRect FClient{0, 0, 1000, 600};
    int32_t FParagraphPixels = 0;
    bool FScrollBars = true;
    int32_t FScrollBarsOff = 0;             // rounds with the scroll bars switched off
    bool FSilent = false;
    int32_t FHistory = 0;
    QStringList FRecorded;
    int32_t FSuspended = 0;
    int32_t FToolbars = 0;
    // The searches in order: the searched part's id ("T", "N1" ...) of
    // which document (its caption), and "caret" or "top".
    QStringList FSearches;
    // Per search as FSearches names it ("T doc top"): the hits the next
    // such searches find, in order; a search with none left finds nothing.
    std::map<QString, std::deque<THit>> FHits;
    // Bounds to report instead of the placed ones, when set.
    std::function<TRect(TDChildBas&)> FBounds;
};

// Answers the part-number dialog from a queue (0 once it is empty) and
// records every dialog run.
class TFakeDialogs : public TDocumentDialogs {
public:
    bool ExecuteFormatDlg(TDChildBas*, TDateiFormat&, QString&) override;
    int32_t ExecuteSiglaEditDlg(TDateiFormat&, bool) override;
    bool ExecuteDeleteMssDlg(TDatei&, std::vector<TMs>& Mss) override;
    int32_t ExecuteAppNotNrDlg(int32_t Count, int32_t Kind) override;
    void ExportPlainTextDlg(TDatei&) override { FCalls << QStringLiteral("plain text"); }

    QStringList FCalls;
    std::deque<int32_t> FNumbers;
    bool FFormatOk = false;
    int32_t FSiglaResult = -1;
    std::vector<TMs> FDeleteMss;            // the witnesses "chosen"; none: Cancel
};

// Records print, PDF, preview and export calls; the RTF export writes
// FRtf and answers FExportOk, or throws when FExportThrows.
class TFakeOutput : public TDocumentOutput {
public:
    void PrintDocument(TDatei&, int32_t A, int32_t B) override { FCalls << QStringLiteral("print %1 %2").arg(A).arg(B); }
    void MakePDF(TDatei&, int32_t A, int32_t B) override { FCalls << QStringLiteral("pdf %1 %2").arg(A).arg(B); }
    void ShowPrintPreview(TDatei&, int32_t A) override { FCalls << QStringLiteral("preview %1").arg(A); }
    bool ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out) override;
    bool ExportTEIFile(TDatei&, const QString& FN, int32_t DocType) override;
    bool CanExportRTF() const override { return true; }
    bool CanExportTEI() const override { return true; }

    QStringList FCalls;
    QByteArray FRtf = "{\\rtf1 new}";
    bool FExportOk = true;
    bool FExportThrows = false;
};

// Answers the open and save dialogs from queues (Cancel once empty) and
// records each request: "open TITLE|FILTER" or "save NAME|FILTER|HELP".
class TCommandShell : public TDateiShell {
public:
    QString OpenDialog(const TOpenDialogRequest& R) override;
    QString SaveFileDialog(TOpenDialogRequest& R) override;
    void SetStatusLine(const QString& text) override { FStatus << text; }

    QStringList FRequests;
    QStringList FOpenAnswers;
    QStringList FSaveAnswers;
    int32_t FSaveFilterIndex = 0;
    QStringList FStatus;
};

// A shown document with fake windows (TUndoScene) and the fakes above installed.
class TCommandScene : public TUndoScene {
public:
    TCommandScene();
    explicit TCommandScene(const QList<std::pair<QByteArray, QByteArray>>& parts);

    TFakeCommandHost& Host() { return *FHost; }
    TFakeDialogs& Dialogs() { return *FDialogs; }
    TFakeOutput& Output() { return *FOutput; }
    TCommandShell& Shell() { return *FShell; }

private:
    void InstallFakes();
    TFakeCommandHost* FHost;
    TFakeDialogs* FDialogs;
    TFakeOutput* FOutput;
    TCommandShell* FShell;
};

// The golden parts with the counts of notes and apparatus parts given.
QList<std::pair<QByteArray, QByteArray>> PartsWith(int32_t nNot, int32_t nApp);

// A part's id with its document's caption, as the fake host names searches: "T doc".
QString PartName(TDCFile& part);

// Rectangles print as {left,top,right,bottom}.
void PrintTo(const TRect& r, std::ostream* os);
