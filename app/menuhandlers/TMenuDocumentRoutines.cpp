#include "app/menuhandlers/TMenuDocumentRoutines.h"

#include "document/TDatei.h"
#include "document/commands/DateiExportHTML.h"
#include "document/TDateien.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TAppContext.h"

namespace {

struct TMenuRoutinesSlot {
    std::unique_ptr<TMenuDocumentRoutines> Routines = std::make_unique<TMenuDocumentRoutines>();
};

}  // namespace

TMenuDocumentRoutines& MenuRoutines()
{
    return *TAppContext::Current().Global<TMenuRoutinesSlot>().Routines;
}

void SetMenuRoutines(std::unique_ptr<TMenuDocumentRoutines> routines)
{
    TAppContext::Current().Global<TMenuRoutinesSlot>().Routines = std::move(routines);
}

TDatei* TMenuDocumentRoutines::Active()
{
    return Dateien().Active();
}

TDatei* TMenuDocumentRoutines::ActiveMaster()
{
    return Dateien().ActiveMaster();
}

// A document loaded only as another's reference has no windows.
std::vector<TDatei*> TMenuDocumentRoutines::ShownDocuments()
{
    std::vector<TDatei*> shown;
    for (TDatei* D : Dateien().GetAll())
        if (D->IsAuf())
            shown.push_back(D);
    return shown;
}

TDatei* TMenuDocumentRoutines::M_New()
{
    return TDatei::M_New(true);
}

TDatei* TMenuDocumentRoutines::M_NewFromTemplate()
{
    return TDatei::M_NewFromTemplate();
}

TDatei* TMenuDocumentRoutines::Get(const QString& path)
{
    return Dateien().OpenOrImport(path, true);
}

TDatei* TMenuDocumentRoutines::Import(const QString& path)
{
    return Dateien().Import(path, true);
}

void TMenuDocumentRoutines::M_OpenCombFiles(TDatei& D)
{
    D.M_OpenCombFiles(true, nullptr);
}

void TMenuDocumentRoutines::M_ImportApparatusFromFile(TDatei& D)
{
    D.M_ImportApparatusFromFile();
}

void TMenuDocumentRoutines::M_Save(TDatei& D)
{
    D.M_Save();
}

void TMenuDocumentRoutines::M_SaveAs(TDatei& D)
{
    D.M_SaveAs(QString(), true);
}

void TMenuDocumentRoutines::M_SaveAsTemplate(TDatei& D)
{
    D.M_SaveAsTemplate();
}

void TMenuDocumentRoutines::M_Close(TDatei& D, bool Force)
{
    D.M_Close(Force);
}

void TMenuDocumentRoutines::M_ExportTEI(TDatei& D)
{
    D.M_ExportTEI();
}

void TMenuDocumentRoutines::M_ExportRTF(TDatei& D)
{
    D.M_ExportRTF();
}

void TMenuDocumentRoutines::M_ExportHTML(TDatei& D)
{
    ::M_ExportHTML(D);
}

void TMenuDocumentRoutines::M_ExportPlainText(TDatei& D)
{
    D.M_ExportPlainText();
}

void TMenuDocumentRoutines::M_ExportMss(TDatei& D)
{
    D.M_ExportMss();
}

void TMenuDocumentRoutines::M_ExportPhylip(TDatei& D)
{
    if (TAppFile* critical = D.GetCriticus(true))
        critical->M_ExportPhylip();
}

void TMenuDocumentRoutines::M_ExportSalemans(TDatei& D)
{
    if (TAppFile* critical = D.GetCriticus(true))
        critical->M_ExportSalemans();
}

bool TMenuDocumentRoutines::AskForDirtyReferences(TDatei& D)
{
    return D.AskForDirtyReferences();
}

void TMenuDocumentRoutines::M_MakePDF(TDatei& D)
{
    D.M_MakePDF();
}

void TMenuDocumentRoutines::M_Print(TDatei& D)
{
    D.M_Print();
}

void TMenuDocumentRoutines::M_PrintPreview(TDatei& D)
{
    D.M_PrintPreview();
}

void TMenuDocumentRoutines::M_SiglaAufloesen(TDatei& D)
{
    D.M_SiglaAufloesen();
}

void TMenuDocumentRoutines::M_SiglaBilden(TDatei& D)
{
    D.M_SiglaBilden();
}

void TMenuDocumentRoutines::M_SiglaEinzeln(TDatei& D)
{
    D.M_SiglaEinzeln();
}

void TMenuDocumentRoutines::M_SiglaRefresh(TDatei& D)
{
    D.M_SiglaRefresh();
}

void TMenuDocumentRoutines::M_UpdReferences(TDatei& D, bool DoComplain)
{
    D.M_UpdReferences(DoComplain);
}

void TMenuDocumentRoutines::M_InsertFile(TDatei& D)
{
    D.M_InsertFile();
}

void TMenuDocumentRoutines::M_Sigla(TDatei& D)
{
    D.M_Sigla();
}

void TMenuDocumentRoutines::M_ImportSigla(TDatei& D)
{
    D.M_ImportSigla();
}

void TMenuDocumentRoutines::M_DeleteMss(TDatei& D)
{
    D.M_DeleteMss();
}

bool TMenuDocumentRoutines::CanUndoOrRedo(TDatei& D)
{
    return D.CanUndo() || D.CanRedo();
}

void TMenuDocumentRoutines::M_ShowUsedFormats(TDatei& D)
{
    D.M_ShowUsedFormats();
}

void TMenuDocumentRoutines::Stemma(TDatei& D)
{
    D.Stemma();
}

void TMenuDocumentRoutines::UpdateAll()
{
    Dateien().UpdateAll();
}

void TMenuDocumentRoutines::IncWindowUpdates(int32_t A)
{
    Dateien().IncWindowUpdates(A);
}
