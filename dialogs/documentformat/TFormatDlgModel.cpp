/*
 * Keeps the edits of the format dialog apart from the document by working on a copy, and brings
 * them back in separate steps. The copy is made with the same AssignFrom scope that Commit uses to
 * return it, so both directions move the same settings. The steps after Commit store the default
 * format, open associated documents and repeat template renames in the others. The last tab is
 * held by the application context, so it outlives each model.
 */
#include "dialogs/documentformat/TFormatDlgModel.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/store/TUndoSteps.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr uint8_t AllSettingsAndSigla = 2;  // AssignFrom: settings, sigla and bibliographies
constexpr uint16_t DefaultFormatItems = 3;  // WriteTo: part, page and layout settings
constexpr int32_t FormatCaption = 516;
constexpr int32_t MakeDefaultQuestion = 517;

struct TLastFormatTab {
    int32_t Index = 0;
};

}  // namespace

TFormatDlgModel::TFormatDlgModel(TDateiFormat& AFormat, QString& ABeschreibung)
    : FOFrm(AFormat), FBeschr(ABeschreibung), FFrm(std::make_unique<TDateiFormat>(AFormat.D, false))
{
    FFrm->AssignFrom(FOFrm, AllSettingsAndSigla);
}

// Defaulted here, where TDateiFormat is complete, because unique_ptr needs the full type to delete
// the copy.
TFormatDlgModel::~TFormatDlgModel() = default;

TDatei* TFormatDlgModel::Document() const
{
    // A null owner and an owner that is no TDatei both give nullptr.
    return dynamic_cast<TDatei*>(FOFrm.D);
}

void TFormatDlgModel::Commit()
{
    auto undo = std::make_unique<TUndoDocumentFormat>();
    // The undo record has to see the format before and after the change, so AssignFrom must stay
    // between Prepare1 and Prepare2.
    undo->Prepare1(FOFrm, FFrm->nApp(), FFrm->nNot());
    FOFrm.AssignFrom(*FFrm, AllSettingsAndSigla);
    undo->Prepare2(FOFrm, true);
    // Without undo the record is dropped at the end of the function, and the new format stays.
    if (TDatei* D = Document(); D != nullptr && D->HasUndos())
        D->AddUndo(std::move(undo), 0);
    if (TempDel) {
        BeginBusy();
        try {
            FOFrm.CleanUpDeletedTemplates();
        } catch (...) {
            // Ends the busy state before passing the exception on, so that each BeginBusy keeps
            // its EndBusy.
            EndBusy();
            throw;
        }
        EndBusy();
    }
}

bool TFormatDlgModel::MakeDefault(QWidget* owner)
{
    const uint32_t flags = MsgBox::IconQuestion | MsgBox::YesNo;
    if (ResMessageBoxWnd(owner, MakeDefaultQuestion, FormatCaption, flags) != MsgBox::IdYes)
        return false;
    FFrm->WriteTo(nullptr, DefaultFormatItems, FBeschr);
    return true;
}

void TFormatDlgModel::OpenNewAssociates()
{
    TDatei* D = Document();
    // OpenCombFiles is read from the document's own format, so a change made in the dialog counts
    // only after Commit.
    if (AssocAdded && FOFrm.OpenCombFiles && D != nullptr && D->nOpenChildren(false) != 0)
        D->M_OpenCombFiles(true, nullptr);
}

void TFormatDlgModel::CarryRenames()
{
    TDatei* D = Document();
    if (D == nullptr || !FFrm->HasAssocOption(aoPropagateChanges))
        return;
    if (ParaRen.empty() && FontRen.empty() && MargRen.empty())
        return;
    std::vector<TDatei*> others;
    D->GetOpenCombFiles(others, false, false);
    for (TDatei* other : others) {
        if (other == nullptr || other == D || !other->Format)
            continue;
        TDateiFormat& format = *other->Format;
        auto undo = std::make_unique<TUndoDocumentFormat>();
        undo->Prepare1(format, format.nApp(), format.nNot());
        // The record is prepared first because the renames change the format in place. If none
        // took effect, it is dropped and the document is not marked dirty.
        if (!ApplyRenames(format))
            continue;
        other->OnFormatChange();
        other->IsDirty = true;
        undo->Prepare2(format, false);
        if (other->HasUndos()) {
            other->AddUndo(std::move(undo));
            other->SetUndo(TUndoSteps::DocumentFormat, false);
        }
    }
}

// The |= operator does not short-circuit, so every rename is tried even after one has succeeded.
// Keeping the order matters for chains: after A to B and B to C, the second lookup needs the name
// the first one wrote.
bool TFormatDlgModel::ApplyRenames(TDateiFormat& format) const
{
    bool renamed = false;
    for (const auto& [oldName, newName] : ParaRen)
        renamed |= format.RenameParaVorl(format.ParaVorlageToID(oldName), newName);
    for (const auto& [oldName, newName] : FontRen)
        renamed |= format.RenameFontVorl(format.FontVorlageToID(oldName), newName);
    for (const auto& [oldName, newName] : MargRen)
        renamed |= format.RenameMargVorl(format.MargVorlageToID(oldName), newName);
    return renamed;
}

int32_t TFormatDlgModel::LastTab()
{
    return TAppContext::Current().Global<TLastFormatTab>().Index;
}

void TFormatDlgModel::SetLastTab(int32_t index)
{
    TAppContext::Current().Global<TLastFormatTab>().Index = index;
}
