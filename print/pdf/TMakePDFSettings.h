#pragma once

#include "print/printing/TPrintRange.h"

#include <QString>
#include <cstdint>

// What the "Create PDF File" dialog holds from one PDF job to the next in
// a run: the print range, the From and To boxes as typed, which pages of
// the range go out, and the folder the last file went to. The file chosen
// in the dialog serves one job only.
struct TMakePDFSettings {
    static constexpr int32_t RangeAll = 0, RangeSelection = 1, RangePages = 2;
    static constexpr int32_t LastPage = 9999;  // To when it holds no number

    int32_t PrintRange = RangeAll;
    QString From;
    QString To;
    int32_t Pages = 0;  // 0 all, 1 odd, 2 even, 3 left, 4 right
    QString FileName;   // chosen for the coming job; empty: asked after OK
    QString Folder;     // of the last chosen file; empty: the document's own

    int32_t GetPrintRange() const { return PrintRange; }
    int32_t GetPages() const { return Pages; }
    // From as a number; 1 when it is none or negative.
    int32_t GetFromPage() const;
    // To as a number, LastPage when it is none, never below GetFromPage.
    int32_t GetToPage() const;
    // The file proposed for the document at DocPath: its name with the
    // extension "pdf", in the folder chosen last in the run.
    QString ProposedFile(const QString& DocPath) const;
    // The pages a job covers, the selection being SelStart..SelEnd.
    TPrintRange Range(int32_t SelStart, int32_t SelEnd) const;
    TQRXPrintDialogPages Faces() const;
    // Takes a file the user chose, and its folder for the next proposal.
    void ChooseFile(const QString& Path);
};

// The program's one instance, kept for the run.
TMakePDFSettings& MakePDFSettings();
