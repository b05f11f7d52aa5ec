#pragma once

#include "DocumentTestSupport.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "document/seams/TPOManagerBasic.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pdf/TMakePDFSettings.h"
#include "print/pdf/TPdfDialogs.h"
#include "platform/storage/TFileOps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDatei;
struct TMakeupEdition;

// What an outside program printed, and its exit code (-1: it did not run).
struct TToolRun {
    QString Out;
    int Code = -1;
};
TToolRun RunTool(const QString& Program, const QStringList& Args);

// The "Create PDF File" dialog as a test scripts it: it notes what it
// showed, lets Edit change the settings, presses "PDF Options" when asked
// and closes with OK or Cancel.
class TScriptedPdfDialogs : public TPdfDialogs {
public:
    bool ExecuteMakePDFDlg(TMakePDFSettings& S, const std::function<void()>& ChooseFile) override;
    std::function<void(TMakePDFSettings&)> Edit;
    bool PressOptions = true;
    bool Ok = true;
    std::vector<TMakePDFSettings> Shown;
};

// The save dialog answers Answer (empty: Cancel) and notes what it was
// asked; status lines are noted.
class TPdfShell : public TDateiShell {
public:
    QString SaveFileDialog(TOpenDialogRequest& R) override;
    void SetStatusLine(const QString& text) override { Status << text; }
    QString Answer;
    std::vector<TOpenDialogRequest> Asked;
    QStringList Status;
};

// Hands out one group for every document.
class TPdfGroupManager : public TPOManagerBasic {
public:
    explicit TPdfGroupManager(TPrintOuts* Outs) : FOuts(Outs) {}
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override { return FOuts; }

private:
    TPrintOuts* FOuts;
};

// An edition of two books of two chapters each, with apparatus and notes,
// laid out by the program's own page layout into A4 pages unless the
// format says otherwise. Its headings: "Liber primus" and "Liber secundus"
// of template "Heading 1" (bold, red), "Caput alterum" and "Caput ultimum"
// of "Heading 3" (italic), "Nota quarta" of "Heading 4"; there is no
// "Heading 2". The PDF goes to Target unless the test answers otherwise.
class TPdfEdition {
public:
    static constexpr int32_t Heading1 = 101, Heading3 = 103, Heading4 = 104;

    // Files, when given, is the file seam from the start (the page history
    // keeps the one it was made with).
    // Shape, when given, changes the edition before it is read.
    explicit TPdfEdition(const QByteArray& FormatExtra = QByteArray(), int32_t Paragraphs = 48,
                         std::unique_ptr<TFileOps> Files = nullptr,
                         const std::function<void(TMakeupEdition&)>& Shape = nullptr);
    // Another document, of the given parts, laid out and printed the same
    // way; it has no heading templates of its own.
    TPdfEdition(const QString& Name, const QList<std::pair<QByteArray, QByteArray>>& Parts);
    // A copy of the document file Path, Name + ".qrx" in the documents
    // folder, laid out and printed the same way.
    TPdfEdition(const QString& Name, const QString& Path);
    // A new document imported by the program's converters from a file
    // FileName in the documents folder holding Content.
    struct TImport {
        QString FileName;
        QByteArray Content;
    };
    explicit TPdfEdition(const TImport& Import);

    // The PDF output of the document, with its dialog.
    void Make(int32_t SelStart = 0, int32_t SelEnd = -1);
    // The pages of the layout, laid out to the end.
    int32_t PageCount();
    // The main-text position of the first occurrence of Text.
    int32_t At(const QByteArray& Text) const;
    // The names in the documents folder.
    QStringList Files() const;

    TDocumentTest T;
    TDatei* D = nullptr;
    std::unique_ptr<TPrintOuts> Outs;
    TScriptedPdfDialogs* Dialogs = nullptr;  // installed in the context
    TPdfShell* Shell = nullptr;              // installed in the context
    QString Target;

private:
    void InstallOutputs(const QString& Name);
};
