#pragma once

#include <QString>
#include <memory>
#include <vector>

class TDatei;

// The document routines the main window's menu items run, with the
// documents they run on: the active document, its master, the open ones.
// Each member runs the routine of the same name on the document list or
// on the document given, with the arguments the menu items always pass.
// Held by the application context; tests install a recording one.
class TMenuDocumentRoutines {
public:
    virtual ~TMenuDocumentRoutines() = default;

    virtual TDatei* Active();
    virtual TDatei* ActiveMaster();
    // The loaded documents whose windows are open, in list order.
    virtual std::vector<TDatei*> ShownDocuments();

    // New documents and opening, each with its windows.
    virtual TDatei* M_New();
    virtual TDatei* M_NewFromTemplate();
    // Opens a document; a file of another kind is imported.
    virtual TDatei* Get(const QString& path);
    virtual TDatei* Import(const QString& path);
    virtual void M_OpenCombFiles(TDatei& D);
    virtual void M_ImportApparatusFromFile(TDatei& D);

    virtual void M_Save(TDatei& D);
    virtual void M_SaveAs(TDatei& D);  // no preset name; the user is asked
    virtual void M_SaveAsTemplate(TDatei& D);
    virtual void M_Close(TDatei& D, bool Force);

    virtual void M_ExportTEI(TDatei& D);
    virtual void M_ExportRTF(TDatei& D);
    virtual void M_ExportHTML(TDatei& D);
    virtual void M_ExportPlainText(TDatei& D);
    virtual void M_ExportMss(TDatei& D);
    // The critical apparatus, asked for when there are several, exported.
    virtual void M_ExportPhylip(TDatei& D);
    virtual void M_ExportSalemans(TDatei& D);
    virtual bool AskForDirtyReferences(TDatei& D);

    virtual void M_MakePDF(TDatei& D);
    virtual void M_Print(TDatei& D);
    virtual void M_PrintPreview(TDatei& D);

    virtual void M_SiglaAufloesen(TDatei& D);
    virtual void M_SiglaBilden(TDatei& D);
    virtual void M_SiglaEinzeln(TDatei& D);
    virtual void M_SiglaRefresh(TDatei& D);
    virtual void M_UpdReferences(TDatei& D, bool DoComplain);
    virtual void M_InsertFile(TDatei& D);
    virtual void M_Sigla(TDatei& D);
    virtual void M_ImportSigla(TDatei& D);
    virtual void M_DeleteMss(TDatei& D);
    virtual bool CanUndoOrRedo(TDatei& D);

    virtual void M_ShowUsedFormats(TDatei& D);
    virtual void Stemma(TDatei& D);

    // Every document window redrawn; window updates held (+1) or released (-1).
    virtual void UpdateAll();
    virtual void IncWindowUpdates(int32_t A);
};

TMenuDocumentRoutines& MenuRoutines();
void SetMenuRoutines(std::unique_ptr<TMenuDocumentRoutines> routines);
