/*
 * Carries out the edits of the sigla list on one TDateiFormat and keeps the caller's selection in
 * TSiglaRows in step with the rows. An edit opens an undo record with StartUndo, changes the
 * sigla, then marks the document changed and hands the record over with CompleteUndo; when nothing
 * came of it, DropUndo discards the record. FNeuID remembers the siglum created last, which stays
 * freely editable until the sigla are rebuilt. When the format is not the document's own, FD stays
 * null and the undo and change marks do nothing.
 */
#include "witnesses/sigla/TSiglaEditor.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TSchrift.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/ValueRoutines.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/store/TUndoSteps.h"
#include "document/undo/TUndoSigla.h"
#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "witnesses/sigla/SiglumFields.h"

#include <algorithm>

namespace {

constexpr int32_t StrNoWitnesses = 182;
constexpr int32_t StrWarningCaption = 132;
constexpr int32_t StrSameConfigurationCaption = 282;
constexpr int32_t StrSameConfiguration = 283;
constexpr int32_t StrDeleteSiglaCaption = 425;
constexpr int32_t StrSiglaRetained = 426;
constexpr int32_t StrDeleteSigla = 427;
constexpr uint32_t RetainedBoxMs = 5000;
// The character attributes written "c" and "v", which a siglum cannot show.
constexpr uint32_t SiglumIgnoredFlags = 0xF00;

void SiglaEditBeep()
{
    TAppContext::Current().UI().Beep();
}

// The value within lo..hi; changed records that it had to move.
int32_t SiglaEditClamp(int32_t value, int32_t lo, int32_t hi, bool& changed)
{
    // The flag is set but never cleared here, so several fields can share it and cause a single
    // beep.
    const int32_t clamped = std::clamp(value, lo, hi);
    changed = changed || clamped != value;
    return clamped;
}

// How many of its witnesses a siglum wants, rounded halves to even.
int32_t RequiredCount(const TSiglum& sig)
{
    // Three witnesses at 50 % give 1.5 and so 2; five give 2.5 and also 2.
    return RoundToInt(double(sig.Factor) * sig.nMss() / 100);
}

}  // namespace

int32_t TSiglaRows::SelectedCount() const
{
    // Counts bytes equal to 1, while IsSelected takes any value but 0, so selection marks must be
    // kept to 0 and 1.
    return int32_t(std::count(Selected.begin(), Selected.end(), uint8_t(1)));
}

bool TSiglaRows::IsSelected(int32_t row) const
{
    return row >= 0 && row < int32_t(Selected.size()) && Selected[size_t(row)] != 0;
}

void TSiglaRows::SelectOnly(int32_t row)
{
    std::fill(Selected.begin(), Selected.end(), uint8_t(0));
    if (row >= 0 && row < int32_t(Selected.size()))
        Selected[size_t(row)] = 1;
    Current = row;
}

// Undo records are kept only for the document's own format: the record
// reads the sigla back into the document, never into a working copy.
TSiglaEditor::TSiglaEditor(TDateiFormat& format) : FFormat(format)
{
    auto* D = dynamic_cast<TDatei*>(format.D);
    // A working copy may point to the same document, so the format's own address decides.
    if (D != nullptr && D->Format.get() == &format)
        FD = D;
    // The freeze lasts as long as the editor; the destructor lifts it on the same FD.
    if (FD != nullptr)
        FD->UndoFreeze();
}

TSiglaEditor::~TSiglaEditor()
{
    if (FD != nullptr)
        FD->UndoUnfreeze();
}

bool TSiglaEditor::MssEditable(int32_t row) const
{
    if (row < 0 || row >= FFormat.nSigla())
        return false;
    // Once SiglaVorhanden is set, a siglum's witnesses are locked, unless it has none yet or is
    // the one created last.
    const TSiglum& sig = FFormat.Sigla[size_t(row)];
    return !(FFormat.SiglaVorhanden && !sig.Mss.empty() && sig.ID != FNeuID);
}

void TSiglaEditor::FitRows(TSiglaRows& rows) const
{
    // Rows added since are unselected, and an empty list makes Current -1. The editing methods
    // call this first because they index the marks by siglum row.
    rows.Selected.resize(size_t(FFormat.nSigla()), 0);
    if (rows.Current >= FFormat.nSigla())
        rows.Current = FFormat.nSigla() - 1;
}

bool TSiglaEditor::Create(TNewKind kind, TSiglaRows& rows)
{
    if (FFormat.nSigla() >= MaxSigla) {
        SiglaEditBeep();
        return false;
    }
    StartUndo();
    // Without a valid current row the new siglum goes to the top. NeuesSiglum counts from 1: with
    // row 2 current the new row is 3 and 4 is passed.
    const int32_t current = rows.Current >= 0 && rows.Current < FFormat.nSigla() ? rows.Current : -1;
    const int32_t at = current + 1;  // the new siglum's row
    FNeuID = FFormat.NeuesSiglum(at + 1);
    // The new siglum stands below the current one, so the source keeps its index after the
    // insertion.
    if (kind != TNewKind::New && current >= 0)
        FFormat.Sigla[size_t(at)].AssignFrom(FFormat.Sigla[size_t(current)], kind == TNewKind::Clone);
    CompleteUndo(true);
    MarkChanged();
    rows.Selected.assign(size_t(FFormat.nSigla()), 0);
    rows.SelectOnly(at);
    return true;
}

bool TSiglaEditor::MoveUp(TSiglaRows& rows)
{
    FitRows(rows);
    // A selected first row blocks the whole move; otherwise the other selected sigla would close
    // up on it.
    if (rows.SelectedCount() == 0 || rows.IsSelected(0))
        return false;
    StartUndo();
    // Upward moves must run from the top: with 2 and 3 selected, 2 changes with 1, then 3 with 2,
    // and their order is kept. From the bottom the two would first change with each other.
    for (int32_t row = 1; row < FFormat.nSigla(); ++row)
        if (rows.IsSelected(row)) {
            std::swap(FFormat.Sigla[size_t(row)], FFormat.Sigla[size_t(row - 1)]);
            std::swap(rows.Selected[size_t(row)], rows.Selected[size_t(row - 1)]);
        }
    MarkChanged();
    // With false the record is added but SetUndo is not called, so the step is not closed here.
    CompleteUndo(false);
    if (rows.Current > 0)
        --rows.Current;
    return true;
}

bool TSiglaEditor::MoveDown(TSiglaRows& rows)
{
    FitRows(rows);
    const int32_t last = FFormat.nSigla() - 1;
    // In an empty list last is -1, and the count of 0 returns before any row is touched.
    if (rows.SelectedCount() == 0 || rows.IsSelected(last))
        return false;
    StartUndo();
    // The mirror of MoveUp: the lowest selected row must move first, into the unselected row below
    // it.
    for (int32_t row = last - 1; row >= 0; --row)
        if (rows.IsSelected(row)) {
            std::swap(FFormat.Sigla[size_t(row)], FFormat.Sigla[size_t(row + 1)]);
            std::swap(rows.Selected[size_t(row)], rows.Selected[size_t(row + 1)]);
        }
    MarkChanged();
    CompleteUndo(false);
    if (rows.Current >= 0 && rows.Current < last)
        ++rows.Current;
    return true;
}

// A siglum the text names stays while the group sigla are built: removing
// it would leave tags that name nothing.
bool TSiglaEditor::Retained(int32_t row)
{
    const TSiglum& sig = FFormat.Sigla[size_t(row)];
    // The search through the text stands last, so it runs just for sigla the quick tests leave in
    // doubt.
    return FFormat.SiglaVorhanden && sig.ID != FNeuID && !sig.Mss.empty() && SiglumUsedInText(FFormat, sig.ID);
}

int32_t TSiglaEditor::Delete(TSiglaRows& rows)
{
    FitRows(rows);
    const int32_t selected = rows.SelectedCount();
    if (selected == 0)
        return 0;
    // Asked before the undo record is opened, so any answer but OK leaves nothing to discard.
    if (ResFmtMessageBox(StrDeleteSigla, StrDeleteSiglaCaption, {QString::number(selected)},
                         MsgBox::OkCancel | MsgBox::IconQuestion) != MsgBox::IdOk)
        return 0;
    StartUndo();
    int32_t removed = 0, retained = 0, lowest = -1;
    // Going from the bottom, an erased row does not shift those still to be visited, and "lowest"
    // ends as the smallest row removed.
    for (int32_t row = FFormat.nSigla() - 1; row >= 0; --row) {
        if (!rows.IsSelected(row))
            continue;
        if (Retained(row)) {
            ++retained;
            continue;
        }
        FFormat.Sigla.erase(FFormat.Sigla.begin() + row);
        ++removed;
        lowest = row;
    }
    if (removed > 0) {
        MarkChanged();
        CompleteUndo(true);
        // The selection is cleared for retained sigla too. Current goes to the siglum that moved
        // into the lowest gap, or to the last: removing rows 3 and 4 of five leaves it at 2.
        rows.Selected.assign(size_t(FFormat.nSigla()), 0);
        rows.Current = std::min(lowest, FFormat.nSigla() - 1);
    } else {
        DropUndo();
    }
    if (retained > 0)
        ResFmtTimeOutBox(StrSiglaRetained, StrDeleteSiglaCaption, {QString::number(retained)},
                         MsgBox::Ok | MsgBox::IconWarning, RetainedBoxMs);
    return removed;
}

bool TSiglaEditor::Apply(const TSiglumFields& fields, TSiglaRows& rows)
{
    FitRows(rows);
    const int32_t selected = rows.SelectedCount();
    if (selected == 0)
        return true;
    const std::vector<int32_t> realms = ParseRealms(fields.Realms);
    StartUndo();
    bool kept = true;
    if (selected == 1) {
        // The current row is taken when it is the selected one, else the search finds the row;
        // with exactly one selected, it always ends on a valid row.
        int32_t row = rows.IsSelected(rows.Current) ? rows.Current : -1;
        for (int32_t r = 0; row < 0 && r < FFormat.nSigla(); ++r)
            row = rows.IsSelected(r) ? r : -1;
        kept = ApplyOne(fields, row, realms);
        CompleteUndo(true);
        rows.SelectOnly(row);
    } else {
        ApplySeveral(fields, rows, realms);
        CompleteUndo(true);
    }
    MarkChanged();
    // False when the single siglum's text was empty after cleaning; its other fields have been
    // applied all the same.
    return kept;
}

// Values outside their ranges are brought to the nearest bound with the
// warning beep, never wrapped round into numbers nobody typed.
bool TSiglaEditor::ApplyOne(const TSiglumFields& fields, int32_t row, const std::vector<int32_t>& realms)
{
    TSiglum& sig = FFormat.Sigla[size_t(row)];
    const QString text = CleanSiglumText(fields.Text);
    // An empty text leaves the old one in place, since a siglum must not lose its text this way;
    // the return value reports it.
    if (!text.isEmpty())
        sig.Txt = text;
    bool clamped = false;
    // The range is enforced before narrowing: 300 becomes 100, where a bare cast to uint8_t would
    // give 44.
    sig.Factor = uint8_t(SiglaEditClamp(LeadingInteger(fields.Want), 0, 100, clamped));
    sig.Size = int8_t(SiglaEditClamp(LeadingInteger(fields.Size), 50, 100, clamped));
    sig.Position = int8_t(SiglaEditClamp(LeadingInteger(fields.Position), -100, 100, clamped));
    sig.Realms = realms;
    if (clamped)
        SiglaEditBeep();
    if (MssEditable(row)) {
        std::vector<TMs> mss;
        ParseMsList(ToLegacyCodePage(fields.Mss), mss);
        // A list equal by SameMsSets leaves the stored one untouched and brings no warning.
        if (!SameMsSets(mss, sig.Mss)) {
            sig.Mss = std::move(mss);
            // The comparison reads the siglum's factor and realms, so these must have been stored
            // before.
            WarnSameConfiguration(row);
        }
    }
    sig.Comments = fields.Comments;
    return !text.isEmpty();
}

void TSiglaEditor::ApplySeveral(const TSiglumFields& fields, const TSiglaRows& rows, const std::vector<int32_t>& realms)
{
    bool clamped = false;
    for (int32_t row = 0; row < FFormat.nSigla(); ++row) {
        if (!rows.IsSelected(row))
            continue;
        TSiglum& sig = FFormat.Sigla[size_t(row)];
        // An empty field means "leave each siglum's own value". A negative want is passed over as
        // well, while 120 becomes 100.
        if (const int32_t want = LeadingInteger(fields.Want); !fields.Want.isEmpty() && want >= 0)
            sig.Factor = uint8_t(SiglaEditClamp(want, 0, 100, clamped));
        // Sizes below 50 are ignored here, whereas ApplyOne raises them to 50.
        if (const int32_t size = LeadingInteger(fields.Size); !fields.Size.isEmpty() && size >= 50)
            sig.Size = int8_t(SiglaEditClamp(size, 50, 100, clamped));
        if (!fields.Position.isEmpty())
            sig.Position = int8_t(SiglaEditClamp(LeadingInteger(fields.Position), -100, 100, clamped));
        // The field's text is tested, not the parsed list, so a lone blank clears the realms of
        // the selected sigla.
        if (!fields.Realms.isEmpty())
            sig.Realms = realms;
    }
    if (clamped)
        SiglaEditBeep();
}

void TSiglaEditor::WarnSameConfiguration(int32_t row)
{
    const TSiglum& sig = FFormat.Sigla[size_t(row)];
    for (int32_t other = 0; other < FFormat.nSigla(); ++other) {
        const TSiglum& o = FFormat.Sigla[size_t(other)];
        // The wanted counts are compared, not the percentages: with three witnesses, 60 % (1.8)
        // and 70 % (2.1) both want 2 and so are the same. One match is enough for the warning.
        if (other != row && SameMsSets(o.Mss, sig.Mss) && o.Realms == sig.Realms &&
            RequiredCount(o) == RequiredCount(sig)) {
            ResMessageBox(StrSameConfiguration, StrSameConfigurationCaption, MsgBox::Ok | MsgBox::IconWarning);
            return;
        }
    }
}

TSchrift TSiglaEditor::FontOfSelection(int32_t Which, const TSiglaRows& rows)
{
    TSchrift font;
    font.Undefine();
    // The current row serves as the reference when selected, else the first selected row; with no
    // selection the font stays undefined.
    int32_t current = rows.IsSelected(rows.Current) ? rows.Current : -1;
    for (int32_t r = 0; current < 0 && r < FFormat.nSigla(); ++r)
        current = rows.IsSelected(r) ? r : -1;
    if (current < 0)
        return font;
    const TSiglum& cur = FFormat.Sigla[size_t(current)];
    font.Flags = cur.Flags;
    // The width belongs to the first font; for the second it is reported as not set.
    font.Wide = Which == 0 ? cur.Wide : FormatAlgebra::NotSetInt;
    font.Color = cur.Color;
    const int32_t fontId = Which == 0 ? cur.Font1 : cur.Font2;
    bool sameFont = true;
    for (int32_t row = 0; row < FFormat.nSigla(); ++row) {
        if (!rows.IsSelected(row))
            continue;
        const TSiglum& sig = FFormat.Sigla[size_t(row)];
        // Flags are combined over the selection, while the colour remains that of the reference
        // siglum.
        font.Flags = FormatAlgebra::SchnittWord(font.Flags, sig.Flags);
        if (sig.Wide != cur.Wide)
            font.Wide = FormatAlgebra::NotSetInt;
        sameFont = sameFont && (Which == 0 ? sig.Font1 : sig.Font2) == fontId;
    }
    // The name is given just when the selected sigla share one font ID and that ID is set;
    // otherwise the font stays open, which ApplyFont takes as "no change".
    if (sameFont && fontId >= 0)
        font.SchriftSetFontName(FFormat.IDToFontStr(fontId));
    return font;
}

// A font left undefined (the sigla had different ones) stays as each
// siglum has it.
void TSiglaEditor::ApplyFont(int32_t Which, const TSchrift& chosen, const TSiglaRows& rows, int32_t windowTextColor)
{
    if (rows.SelectedCount() == 0)
        return;
    StartUndo();
    const uint32_t flags = chosen.Flags & ~SiglumIgnoredFlags;
    const QString name = chosen.NID >= 0 ? chosen.SchriftFontName() : QString();
    const int32_t fontId = name.isEmpty() ? -1 : FFormat.FontToID(name);
    // The window's text colour is stored as "not set", so the siglum gets no colour of its own.
    const int32_t color = chosen.Color == windowTextColor ? FormatAlgebra::NotSetInt : chosen.Color;
    for (int32_t row = 0; row < FFormat.nSigla(); ++row) {
        if (!rows.IsSelected(row))
            continue;
        TSiglum& sig = FFormat.Sigla[size_t(row)];
        if (Which == 0) {
            if (fontId >= 0)
                sig.Font1 = fontId;
            if (chosen.Wide != FormatAlgebra::NotSetInt)
                sig.Wide = chosen.Wide;
        } else if (fontId >= 0) {
            sig.Font2 = fontId;
        }
        // Flags and colour are held once per siglum, so a change made for either font applies to
        // both.
        sig.Flags = flags;
        sig.Color = color;
    }
    MarkChanged();
    CompleteUndo(true);
}

void TSiglaEditor::BeginRules()
{
    // The record stays open while the rules are edited; EndRules must follow to add or discard it.
    StartUndo();
}

// The simple-groups dialog reorders the witnesses at once, also when the
// rules are cancelled; such a change is kept as a step of its own, so that
// undo never finds the sigla other than its record left them.
void TSiglaEditor::EndRules(bool ok)
{
    // Without a record there is nothing to compare, and a cancelled edit counts as no change.
    const bool reordered = FUndo != nullptr && FUndo->FrmO != FFormat.SiglaToString();
    if (!ok && !reordered) {
        DropUndo();
        return;
    }
    MarkChanged();
    CompleteUndo(true);
}

TTreeImportResult TSiglaEditor::ImportTree(const TTreeSource& source, TSiglaRows& rows)
{
    StartUndo();
    // The leading "::" picks the free function; without it the name would mean this method.
    const TTreeImportResult result = ::ImportTree(FFormat, source);
    if (result.Created == 0) {
        DropUndo();
        return result;
    }
    MarkChanged();
    CompleteUndo(true);
    rows.Selected.assign(size_t(FFormat.nSigla()), 0);
    // First counts from 1: First 4 with 2 created selects rows 3 and 4.
    for (int32_t i = 0; i < result.Created; ++i)
        rows.Selected[size_t(result.First - 1 + i)] = 1;
    rows.Current = result.First - 1;
    return result;
}

void TSiglaEditor::RebuildSigla()
{
    if (FD == nullptr)
        return;
    FD->M_SiglaBilden();
    // From here the siglum created last is treated like the others in MssEditable and Retained.
    FNeuID = 0;
}

void TSiglaEditor::RefreshSigla()
{
    if (FD != nullptr)
        FD->M_SiglaRefresh();
}

bool TSiglaEditor::CanUndo() const
{
    return FD != nullptr && FD->CanUndo();
}

bool TSiglaEditor::CanRedo() const
{
    return FD != nullptr && FD->CanRedo();
}

void TSiglaEditor::Undo(bool redo)
{
    // An open record holds the sigla as they were before this undo, so it must not be completed
    // afterwards.
    DropUndo();
    if (FD != nullptr)
        FD->Undo(redo);
}

bool TSiglaEditor::CanClose(TSiglaRows& rows)
{
    // Stops at the first siglum without witnesses and selects it, so that Cancel leaves the user
    // on it; OK closes in spite of it. Further ones are not asked about.
    for (int32_t row = 0; row < FFormat.nSigla(); ++row)
        if (FFormat.Sigla[size_t(row)].Mss.empty()) {
            rows.Selected.assign(size_t(FFormat.nSigla()), 0);
            rows.SelectOnly(row);
            return ResMessageBox(StrNoWitnesses, StrWarningCaption, MsgBox::OkCancel | MsgBox::IconWarning) ==
                   MsgBox::IdOk;
        }
    return true;
}

void TSiglaEditor::StartUndo()
{
    // An open record is kept, so edits made between BeginRules and EndRules can't replace the
    // state it started from.
    if (FUndo != nullptr || FD == nullptr || !FD->HasUndos())
        return;
    FUndo = std::make_unique<TUndoSigla>();
    FUndo->Prepare1(FFormat);
}

void TSiglaEditor::CompleteUndo(bool closeStep)
{
    if (FUndo == nullptr)
        return;
    // Prepare2 takes the state after the edit, so the sigla must be in their final form by now.
    FUndo->Prepare2(FFormat);
    // Ownership goes to the document and FUndo becomes null, which lets the next StartUndo begin a
    // new record. FD can't be null here, since a record is created just when it is set.
    FD->AddUndo(std::move(FUndo));
    if (closeStep)
        FD->SetUndo(TUndoSteps::Sigla, false);
}

void TSiglaEditor::DropUndo()
{
    FUndo.reset();
}

void TSiglaEditor::MarkChanged()
{
    if (FD != nullptr)
        FD->IsDirty = true;
}
