#include "app/automation/objects/TDocument.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TAutoPrintOptions.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDChildBas.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "print/printing/PrintDocument.h"
#include "print/printing/TQRXPrintDialog.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t DocumentNoPrinterText = 103;

// Part numbers a client gives run from 1 to the count of the format's
// parts; any other asks nothing and opens nothing.
bool IsDocumentPartNumber(int32_t n, int32_t count)
{
    return n >= 1 && n <= count;
}

// The print range "selection" is the main text's selection, as the menu
// takes it; without a window, the whole text.
void DocumentPrintSelection(TTxtFile& text, int32_t& A, int32_t& B)
{
    if (text.Wnd != nullptr) {
        A = text.Wnd->PosAtMark();
        B = text.Wnd->PosAtCaret();
    } else {
        A = 0;
        B = text.PosLast() - 4;
    }
}

}  // namespace

TDocument::TDocument(TDatei& D) : TAutoObject("Document", nullptr), FDatei(&D)
{
    ServeCommands();
    ServeWindows();
    ServeProperties();
}

// The next request for the document's object makes a new one.
TDocument::~TDocument()
{
    if (FDatei != nullptr)
        FDatei->CoClass.Clear();
}

TDatei& TDocument::Doc() const
{
    return *FDatei;
}

// A refused close or save (Cancel in its question) is no failure.
void TDocument::ServeCommands()
{
    Serve("Close", [this](const TAutoArgs&) { Doc().M_Close(false); return TAutoValue(); });
    Serve("UpdateAllReferences", [this](const TAutoArgs&) {
        TDatei* master = Doc().GetMaster();
        (master != nullptr ? master : &Doc())->M_UpdReferences(true);
        return TAutoValue();
    });
    Serve("Save", [this](const TAutoArgs&) { Doc().M_Save(); return TAutoValue(); });
    Serve("OpenAssociatedDocuments", [this](const TAutoArgs&) { Doc().M_OpenCombFiles(true, nullptr); return TAutoValue(); });
    Serve("SaveAs", [this](const TAutoArgs& a) { Doc().M_SaveAs(a.Str(0), true); return TAutoValue(); });
    Serve("Print", [this](const TAutoArgs& a) {
        Print(a.Has(0) ? a.Map(0) : QVariantMap());
        return TAutoValue();
    });
    Serve("BringToFront", [this](const TAutoArgs&) { Doc().BringToFront(nullptr); return TAutoValue(); });
    Serve("SiglaSolveAll", [this](const TAutoArgs&) { Doc().M_SiglaAufloesen(); return TAutoValue(); });
    Serve("SiglaBuildAll", [this](const TAutoArgs&) { Doc().M_SiglaBilden(); return TAutoValue(); });
}

void TDocument::ServeWindows()
{
    Serve("MainText", [this](const TAutoArgs&) {
        return TAutoValue(PartWindow([](TDatei& D) { D.M_TxtWnd(); }, [](TDatei& D) -> TDCFile* { return D.Format->TxtFile.get(); }));
    });
    Serve("HeaderAndFooter", [this](const TAutoArgs&) {
        return TAutoValue(PartWindow([](TDatei& D) { D.M_HdlWnd(); }, [](TDatei& D) -> TDCFile* { return D.Format->HdlFile(); }));
    });
    Serve("Notes", [this](const TAutoArgs& a) {
        const int32_t n = a.Int(0);
        if (!IsDocumentPartNumber(n, Doc().Format->nNot()))
            return TAutoValue(static_cast<TAutoObject*>(nullptr));
        return TAutoValue(PartWindow([n](TDatei& D) { D.NotWnd(n); }, [n](TDatei& D) -> TDCFile* { return D.Format->NotFile(n); }));
    });
    Serve("Apparatus", [this](const TAutoArgs& a) {
        const int32_t n = a.Int(0);
        if (!IsDocumentPartNumber(n, Doc().Format->nApp()))
            return TAutoValue(static_cast<TAutoObject*>(nullptr));
        return TAutoValue(PartWindow([n](TDatei& D) { D.AppWnd(n); }, [n](TDatei& D) -> TDCFile* { return D.Format->AppFile(n); }));
    });
}

void TDocument::ServeProperties()
{
    Serve("Dirty", [this](const TAutoArgs&) { return TAutoValue(Doc().IsDirty); });
    Serve("Description", [this](const TAutoArgs&) { return TAutoValue(Doc().Beschreibung); });
    ServeWrite("Description", [this](const TAutoValue& v) { SetDescription(std::get<QString>(v)); });
    Serve("FileName", [this](const TAutoArgs&) { return TAutoValue(Doc().PathName()); });
}

// Opening a window may let other calls in (a question, a redraw): the
// document is looked at anew afterwards.
TAutoObject* TDocument::PartWindow(const std::function<void(TDatei&)>& open, const std::function<TDCFile*(TDatei&)>& part)
{
    open(Doc());
    if (FDatei == nullptr || FDatei->Format == nullptr)
        return nullptr;
    TDCFile* file = part(*FDatei);
    auto* window = file != nullptr ? dynamic_cast<TDChild*>(file->Wnd) : nullptr;
    return window != nullptr ? WindowObjectOf(*window) : nullptr;
}

// A new description is a change of the document: closing asks to save
// it, as for any other change.
void TDocument::SetDescription(const QString& text)
{
    if (Doc().Beschreibung == text)
        return;
    Doc().Beschreibung = text;
    Doc().IsDirty = true;
}

// Bad options fail before anything changes. Without a printer the call
// fails with the reason: nothing printed is no success for a client.
void TDocument::Print(const QVariantMap& options)
{
    const TAutoPrintOptions settings = TAutoPrintOptions::FromMap(options);
    TQRXPrintDialog* dialog = MakeQRXPrintDialog();
    if (dialog == nullptr)
        throw EQrxError(LoadStr(DocumentNoPrinterText).toStdString());
    settings.ApplyTo(*dialog);
    int32_t A = 0;
    int32_t B = 0;
    DocumentPrintSelection(*Doc().Format->TxtFile, A, B);
    PrintDocument(Doc(), A, B, false);
}
