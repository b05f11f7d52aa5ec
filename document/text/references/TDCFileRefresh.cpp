// The refresh of a part's computed references: the dispatch by area
// letter, the pass over the whole part, text fields, citations and the
// record of the first place whose visible text changed.
#include "document/text/part/TDCFile.h"

#include "core/text/PlainText.h"
#include "document/text/part/TDocumentDCFile.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/store/TLongChangeRun.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t ChangeTextFlags = mpFootnoteMarks | mpKeepCodes;  // 4100
constexpr int32_t UpdatingReferencesText = 7;
constexpr uint16_t DirtyEntry = 0x08;

// Filters only when bit 1 of Flags is set. An entry that cannot be read is skipped too, as is one
// marked dirty itself or whose words W1 to W2 are dirty.
bool SkipsEntry(TDCFile& part, int32_t A, int32_t Flags)
{
    if ((Flags & 1) == 0)
        return false;
    TAppEintrag e;
    if (!part.ReadEintrag(A, e, nullptr))
        return true;
    if ((e.Flag & DirtyEntry) != 0)
        return true;
    auto* doc = dynamic_cast<TDocumentDCFile*>(&part);
    return doc != nullptr && doc->Events().DirtyWords(e.W1, e.W2);
}

}  // namespace

// Must run before the area is rewritten, because it reads the old text between N and M from the
// part to compare it with PC. Negative N1 or M1 stand for defaults: with N = 100, five bytes in PC
// and M1 = -1, the recorded end is 105.
void TDCFile::GetHasChanged(::TLocation* HasChanged, int32_t N, int32_t M1, int32_t N1, const QByteArray& PC,
                            int32_t M)
{
    if (HasChanged == nullptr)
        return;
    // Places are ranked by their main text position, so changes from different parts can be
    // compared. An equal position keeps the earlier record, and testing this first saves reducing
    // both texts.
    if (HasChanged->F != nullptr && HasChanged->F->GetSynchronize(HasChanged->N) <= GetSynchronize(N))
        return;
    const QByteArray before = MarkupToPlain(GetAnsiString(N + 1, M - 1), ChangeTextFlags);
    if (before == MarkupToPlain(PC, ChangeTextFlags))
        return;
    HasChanged->F = this;
    HasChanged->N = N1 < 0 ? N : N1;
    HasChanged->M = M1 < 0 ? N + int32_t(PC.size()) : M1;
}

int32_t TDCFile::GetSynchronize(int32_t N)
{
    int32_t W1 = 0, W2 = 0;
    GetSynchronize(N, -1, W1, W2);
    return W1;
}

// Skipped areas do not count as handled: the search goes on to the next.
bool TDCFile::UpdateReferenceAction(int32_t& A, int32_t B, ::TLocation* HasChanged, int32_t FromWord, int32_t Flags)
{
    // Each call handles at most one area and leaves A on it; the search starts after A, so
    // repeated calls move forward. When nothing is left, A becomes B. An unbounded search then
    // returns false, but a bounded one returns true, so its caller must recognise the end by A
    // having reached B.
    const int32_t end = PosLast() - 4;
    const bool bounded = B >= 0 && B < end;
    const int32_t limit = bounded ? B : end;
    for (int32_t p = SearchUntil(std::max(A + 1, 0), limit, "{"); p >= 0; p = SearchUntil(p + 1, limit, "{")) {
        switch (GetChar(p + 1)) {
        case ' ':
            A = p;
            UpdateFootnote(p + 1, HasChanged);
            return true;
        case 'E':
        case 'T':
            A = p;
            UpdateTextRef(p, HasChanged);
            return true;
        case 'R':
            A = p;
            UpdateCrossRef(p, false, false, FromWord, HasChanged);
            return true;
        case 'V':
            if ((Flags & 4) != 0)
                continue;
            A = p;
            UpdateSiglum(p, HasChanged);
            return true;
        case 'W':
            // Bit 2 of Flags narrows these areas to footnote references, as bit 4 above leaves out
            // the "V" areas.
            if (SkipsEntry(*this, p, Flags) || ((Flags & 2) != 0 && !IsFootnoteReference(p)))
                continue;
            A = p;
            UpdateReference(p, HasChanged, FromWord);
            return true;
        default: break;
        }
    }
    A = B;
    return bounded;
}

// Returns false only when the user's abort stands. B = -1 below leaves the search unbounded, so
// the loop ends once no area is left.
bool TDCFile::UpdateReferences(int32_t Typ, int32_t Nr, ::TLocation* HasChanged,
                               const std::function<bool()>& AbortRequest, int32_t FromWord, int32_t B1)
{
    if (PartRefresh::IsReadOnly(*this))
        return true;
    const PartRefresh::TWindowUpdateHeld held(*this);
    const std::unique_ptr<TProgress> progress = TAppContext::Current().UI().OpenProgress(
        LoadStr(UpdatingReferencesText), PartRefresh::Caption(Typ, Nr), true);
    PartRefresh::TPassProgress pass(*this, *progress, AbortRequest);
    const TLongChangeRun run;
    int32_t A = std::max(B1, 0);
    while (UpdateReferenceAction(A, -1, HasChanged, FromWord, 0))
        if (pass.Step(A))
            return false;
    return true;
}

void TDCFile::UpdateTextRef(int32_t A, ::TLocation* HasChanged)
{
    const std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(*this, A);
    // An area that makes no field, or whose text does not depend on references, stays as it is.
    if (field != nullptr && field->UpdateWithReferences())
        field->Update(HasChanged);
}

// Scans the part only for the first user and hands later ones the same list, so ID matters only in
// the call that builds it and users at the same time must want the same entry. Each call needs its
// own ReleaseBiblioReferences, and the returned list must not be used after the last one.
const std::vector<std::unique_ptr<TTextFieldObject>>& TDCFile::GetBiblioReferences(int64_t ID)
{
    if (FBiblioReferenceUses++ > 0)
        return FBiblioReferences;
    TFieldServices& fields = TFieldServices::Current();
    const QList<QByteArray> openings{"{T", "{E"};
    for (int32_t p = Search(0, openings); p >= 0; p = Search(p + 2, openings)) {
        std::unique_ptr<TTextFieldObject> field = fields.GetField(*this, p);
        // Fields that are no citation report -1, so the first test keeps them out even if ID
        // itself is -1.
        if (field == nullptr || field->GetBiblioID() < 0 || field->GetBiblioID() != ID)
            continue;
        // The number is taken before the field is added, so the first citation gets 1.
        field->SetSequence(int32_t(FBiblioReferences.size()) + 1);
        FBiblioReferences.push_back(std::move(field));
    }
    return FBiblioReferences;
}

void TDCFile::ReleaseBiblioReferences()
{
    // The count cannot fall below zero, and the last release frees the field objects.
    if (FBiblioReferenceUses > 0 && --FBiblioReferenceUses == 0)
        FBiblioReferences.clear();
}
