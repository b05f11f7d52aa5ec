// The document's reference updates: the full refresh of every part, the
// background slices, the fields, and the question about dirty entries.
#include "document/TDatei.h"

#include "core/TPreferences.h"
#include "document/BackgroundLevel.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/seams/TPrintOutsBasic.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr int32_t AbortQuestion = 32, UpdateCaption = 33;
constexpr int32_t DirtyEntriesText = 138, WarningCaption = 132;
constexpr int32_t StepPositions = 3000;  // positions one background step looks at
constexpr uint32_t SliceMs = 100;
constexpr int32_t ForegroundFlags = 5, QuietFlags = 7;

bool AskAbort()
{
    return ResMessageBox(AbortQuestion, UpdateCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

class TUpdating {
public:
    explicit TUpdating(TDatei& D) : FD(D) { FD.IsUpdating = true; }
    ~TUpdating() { FD.IsUpdating = false; }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    TDatei& FD;
};

// The page layout is marked as laying out while a step works, so that
// layout and reference refresh never run into each other.
class TLayouting {
public:
    explicit TLayouting(TPrintOutsBasic* po) : FPO(po)
    {
        if (FPO != nullptr)
            FPO->PushIsLayouting();
    }
    ~TLayouting()
    {
        if (FPO != nullptr)
            FPO->PopIsLayouting();
    }
    TLayouting(const TLayouting&) = delete;
    TLayouting& operator=(const TLayouting&) = delete;

private:
    TPrintOutsBasic* FPO;
};

}  // namespace

// The queued word changes are applied before anything else: footnote marks
// are judged by the word numbers in the entry tags, and cross references
// are computed from them, so stale numbers would delete referenced marks and
// point references at the wrong words. The application in the middle of
// the pass then finds the queue empty.
bool TDatei::UpdReferences(TLocation* HasChanged, int32_t FromWord)
{
    if (!Format)
        return true;
    IsDirty = true;
    const TUpdating updating(*this);
    const int32_t oldTextChanged = TextChanged;
    UpdateWordChanges();
    TTxtFile& text = *Format->TxtFile;
    bool R = true;
    if (FromWord >= 0)
        R = text.UpdateFootnotes(HasChanged, AskAbort, text.Wort2Pos(FromWord));
    for (int32_t i = 1; R && i <= Format->nNotApp(); ++i)
        if (TAppNotFile* part = Format->ANotApp(i))
            R = part->UpdateFootnotes(HasChanged, nullptr, 0);
    if (R) {
        R = text.UpdateReferences(1, 0, HasChanged, AskAbort, FromWord, -1);
        UpdateWordChanges();
        for (int32_t n = 1; R && n <= Format->nNot(); ++n)
            R = Format->NotFile(n)->UpdateReferences(2, n, HasChanged, AskAbort, FromWord, -1);
        for (int32_t n = 1; R && n <= Format->nApp(); ++n)
            R = Format->AppFile(n)->UpdateReferences(3, n, HasChanged, AskAbort, FromWord, -1);
    }
    if (R || oldTextChanged == -1)
        TextChanged = -1;
    return R;
}

int32_t TDatei::NeedUpdate()
{
    if (TextChanged == -1 || !Format)
        return -1;
    const int32_t W = Format->TxtFile->Pos2Wort(TextChanged);
    for (int32_t i = 0; i < GetDCFileCount(); ++i)
        if (TDCFile* part = GetDCFile(i); part != nullptr && part->ContainsReferencesBeyond(W))
            return W;
    return -1;
}

void TDatei::InitUpdateTimer()
{
    BgUpdRef = TBgUpdRef{};
    if (TextChanged != -1 && Format)
        BgUpdRef.FromWord = Format->TxtFile->Pos2Wort(TextChanged);
}

// A slice finishes at most one part, so that a slice never runs far past
// its 100 ms; the next slice goes on where this one stopped.
bool TDatei::UpdateTimer(TLocation* HasChanged)
{
    TClock& clock = TAppContext::Current().Clock();
    const uint32_t start = clock.GetTickCount();
    TPrintOutsBasic* po = TPOManagerBasic::Current().GetPO(this, 0);
    const int32_t flags = BackgroundReferencesLevel() < 2 ? QuietFlags : ForegroundFlags;
    while (BgUpdRef.DCFile < GetDCFileCount()) {
        TDCFile* part = GetDCFile(BgUpdRef.DCFile);
        bool more = false;
        if (part != nullptr) {
            const TLayouting layouting(po);
            more = part->UpdateReferenceAction(BgUpdRef.A, BgUpdRef.A + StepPositions, HasChanged,
                                               BgUpdRef.FromWord, flags);
        }
        if (!more)
            break;
        if (clock.GetTickCount() - start > SliceMs)
            return false;
    }
    ++BgUpdRef.DCFile;
    BgUpdRef.A = 0;
    if (BgUpdRef.DCFile < GetDCFileCount())
        return false;
    BgUpdRef.DCFile = 0;
    return true;
}

// Without a page layout there are no page references to lay out first:
// the document's own refresh does the whole update.
bool TDatei::M_UpdReferences(bool DoComplain)
{
    if (TPrintOutsBasic* po = TPOManagerBasic::Current().GetPO(this, 0))
        return po->FullUpdateReferences(DoComplain);
    return UpdReferences(nullptr, 0);
}

void TDatei::M_UpdateFields()
{
    TFieldServices& fields = TFieldServices::Current();
    for (int32_t i = 0; i < GetDCFileCount(); ++i) {
        TDCFile* part = GetDCFile(i);
        if (part == nullptr)
            continue;
        for (int32_t p = part->Search(0, "{T"); p >= 0; p = part->Search(p + 2, "{T")) {
            try {
                if (const std::unique_ptr<TTextFieldObject> field = fields.GetField(*part, p))
                    field->Update(nullptr);
            } catch (...) {
                // a field that cannot be computed keeps its old text
            }
        }
    }
}

bool TDatei::HasDirtyReferences()
{
    if (!Format)
        return false;
    for (int32_t i = 1; i <= Format->nNotApp(); ++i)
        if (TAppNotFile* part = Format->ANotApp(i); part != nullptr && part->IsPrinted() && part->HasDirtyReferences())
            return true;
    return false;
}

// Combined documents would be asked too; none are open in this build.
// The pages that follow are read with the queued word changes applied, and
// the entries those changes reach need an update then: they are counted.
bool TDatei::AskForDirtyReferences()
{
    UpdateWordChanges();
    if (!Preferences().WarnOnDirtyReferences || !HasDirtyReferences())
        return true;
    return ResMessageBox(DirtyEntriesText, WarningCaption, MsgBox::OkCancel | MsgBox::IconWarning) == MsgBox::IdOk;
}

// ---- the fixed line counts ----

std::vector<int32_t> TDatei::GetConsolidated() const
{
    const size_t n = std::min(size_t(FConsolidatedPages), ConsolidatedNZeile.size());
    return std::vector<int32_t>(ConsolidatedNZeile.begin(), ConsolidatedNZeile.begin() + ptrdiff_t(n));
}

void TDatei::SetConsolidated(const std::vector<int32_t>& pages)
{
    ConsolidatedNZeile = pages;
    FConsolidatedPages = int32_t(pages.size());
}

// ---- what the parts read ----

uint32_t TDatei::PageBreakNeed() const
{
    return Umbruch != nullptr ? Umbruch->Need() : 0;
}

bool TDatei::CleanFootnotes() const
{
    return Format != nullptr && Format->CleanFootnotes;
}

bool TDatei::UpdateTextRef() const
{
    return Format != nullptr && Format->UpdateTextRef;
}

int32_t TDatei::LineRangeMinDigits() const
{
    return Format != nullptr ? Format->minDigits : 0;
}

const std::vector<TSiglum>* TDatei::SiglaList() const
{
    return Format != nullptr ? &Format->Sigla : nullptr;
}
