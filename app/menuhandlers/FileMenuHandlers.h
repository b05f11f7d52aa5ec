#pragma once

#include "document/seams/TOpenDialogRequest.h"

class TMainForm;

// The File menu's items beyond New, Open, the recent files, Save, Save all,
// Save as, Close, Exit, Print, PDF and the preview (app/mainwindow): new
// from a template, the associated documents, the file search, the imports
// and the collation, saving as a template, the exports and the index, the
// printer set-up and the statistics. They act on the active document, the
// index on its master, and do nothing without one.
class TFileMenuCommands {
public:
    explicit TFileMenuCommands(TMainForm& form) : FForm(form) {}

    // The import dialog's settings.
    static TOpenDialogRequest ImportRequest();

    void NewFromTemplate();
    void SearchFiles();
    void ImportFile();
    void Collate();
    void Index();
    void PrinterSetup();
    void Statistics();

private:
    TMainForm& FForm;
};

void WireFileMenuHandlers(TMainForm& form);
