/*
 * Collects the paragraph formats used in a document and rewrites the paragraphs of a chosen one.
 * AddText walks the paragraph ends of a stretch, reduces each paragraph's format to what differs
 * from its template, and hands the result to FindOrInsert and AddOccurrence of the base class.
 * Reference supplies the format that is subtracted, so equal differences under one template meet
 * in one entry. ChangeTemplate takes the selected entry, lets the user settle the new format or
 * template, and passes a rewriting function to RewriteAll, which also closes the undo step. A
 * cancelled dialog leaves before anything is changed.
 */
#include "editor/usedformats/TFAAbsatz.h"

#include "core/SystemHelpers.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndo.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/usedformats/TUsedFormats.h"
#include "platform/TUserInteraction.h"

namespace {

// Numbers under which RewriteAll closes the undo step; ChangeTemplate picks one by tag.
constexpr int32_t DefaultParagraphStep = 1107;
constexpr int32_t ChangeParagraphTemplateStep = 1108;
constexpr int32_t NewParagraphTemplateStep = 1109;
constexpr int32_t ParagraphFormatStep = 1113;
constexpr int32_t EditParagraphTemplateStep = 1115;

bool Confirmed(QWidget* owner, int32_t text, int32_t caption)
{
    return ResMessageBoxWnd(owner, text, caption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

}  // namespace

// A template holds only what it sets; the part's format gives the rest, as
// it does when a paragraph of the template is read.
TAbsatz TFAAbsatz::Reference(TDCFile& F, int32_t id) const
{
    // An id of 0 or less stands for a part's own format, so there is nothing beneath it to merge
    // with.
    if (id <= 0)
        return D.Format->GetParagraphTemplate(id);
    TAbsatz reference = F.Ab;
    reference.Modify(D.Format->GetParagraphTemplate(id), true, true);
    return reference;
}

std::unique_ptr<TFormatType> TFAAbsatz::FormatTypeClass() const
{
    return std::make_unique<TFTAbsatz>();
}

QString TFAAbsatz::TemplateName(int32_t i) const
{
    const int32_t id = Format(i).VorlID;
    // Ids above 0 belong to named templates. Others lead back to a part, whose caption serves as
    // the name; the name is empty when no part has that id.
    if (id > 0)
        return D.Format->ParaVorlageFromID(id);
    const TDCFile* part = D.Format->PartOfID(id);
    return part != nullptr ? part->Caption() : QString();
}

// From N - 1 up to and including the first paragraph end at or after M.
void TFAAbsatz::AddText(int32_t part, int32_t N, int32_t M)
{
    TDCFile* F = Part(part);
    if (F == nullptr || !D.Format)
        return;
    const int32_t limit = F->PosLast();
    // Stepping by 2 passes the CR and LF just found. With paragraph ends at 10 and 25, N = 5 and M
    // = 12, the search starts at 4, finds 10, goes on from 12, finds 25 and stops there, since 25
    // >= 12.
    for (int32_t end = F->Search(std::max(N - 1, 0), "\r\n"); end >= 0 && end < limit;
         end = F->Search(end + 2, "\r\n")) {
        // A paragraph is asked for at the place before its CR: at the CR the
        // next paragraph begins.
        const int32_t inside = std::max(end - 1, 0);
        if (F->Pos2Flag(end).IsNormalText()) {
            auto fmt = std::make_unique<TFTAbsatz>();
            TParaVorl vorlage;
            F->Pos2AbsatzFormat(inside, fmt->Ab, &vorlage);
            // Without a template the part's id takes its place, which TemplateName can turn back
            // into the part.
            fmt->VorlID = vorlage.ID > 0 ? vorlage.ID : F->StandardTemplateID();
            fmt->Ab.Subtract(Reference(*F, fmt->VorlID), true);
            // Copied because fmt is given away in the next call while the comparison still needs
            // the attributes.
            const TAbsatz difference = fmt->Ab;
            const int32_t i = FindOrInsert(std::move(fmt), [&difference](const TFormatType& t) {
                return static_cast<const TFTAbsatz&>(t).Ab.IsEqual(difference, true);
            });
            AddOccurrence(i, part, F->AbsatzBeginn(inside), end);
        }
        if (end >= M)
            break;
    }
    // AddOccurrence takes the paragraph out of the other entries, so some may be left without a
    // place.
    RemoveEmpty();
    ListChanged();
}

void TFAAbsatz::ChangeTemplate(int32_t Tag)
{
    auto* entry = static_cast<TFTAbsatz*>(Selected());
    if (entry == nullptr || !D.Format)
        return;
    TDateiFormat& format = *D.Format;
    // Taken as copies, so that nothing below depends on entry, which points into a list that can
    // change.
    const int32_t oldId = entry->VorlID;
    const TAbsatz difference = entry->Ab;
    TAbsatz work;
    // Tag 3 leaves this without attributes, so its rewrite hands over the template alone.
    work.Undefine();
    int32_t newId = oldId;
    std::unique_ptr<TUndo> undo;
    int32_t step = DefaultParagraphStep;
    switch (Tag) {
    case 1: break;
    case 2: {
        const TAbsatz tmpl = format.GetParagraphTemplate(oldId);
        // Laying the difference over the template and taking the template off again leaves the
        // dialog with what goes beyond the template.
        work = tmpl;
        work.Modify(difference, true, false);
        work.Subtract(tmpl, true);
        if (!TFormatDialogs::Current().ParagraphDialog(Owner.DialogOwner, work, 0, false, format.OpenType() ? 1 : 0))
            return;
        work.NoUndefined(tmpl, true);
        newId = -1;
        step = ParagraphFormatStep;
        break;
    }
    case 3: {
        QString name = oldId > 0 ? format.ParaVorlageFromID(oldId) : QString();
        if (!TFormatDialogs::Current().ParagraphTemplatePicker(Owner.DialogOwner, format, name))
            return;
        newId = format.ParaVorlageToID(name);
        // The picker was given the current name and may have replaced it. An id below 0 ends the
        // command; 0 is let through.
        if (newId < 0)
            return;
        step = ChangeParagraphTemplateStep;
        break;
    }
    case 4: {
        QString name;
        if (!ResInputQuery(355, 356, name) || name.isEmpty())
            return;
        const bool exists = format.ParaVorlageToID(name) >= 1;
        if (exists && !Confirmed(Owner.DialogOwner, 358, 357))
            return;
        work = format.GetParagraphTemplate(oldId);
        work.Modify(difference, true, false);
        // A new name builds on the entry's template. Base 0 is used when an existing name is
        // overwritten or the entry has only a part's format.
        const int32_t base = exists || oldId <= 0 ? 0 : oldId;
        // RecordedFormatChange runs the lambda at once, so newId is settled when it returns. A
        // number of 0 or less makes it return null.
        undo = RecordedFormatChange([&] {
            const int32_t nr = format.NeueParaVorlage(name, 1, base, work, false);
            newId = nr > 0 ? format.ParaVorlageNrToID(nr) : -1;
            return nr > 0;
        });
        if (!undo) {
            // The places are still rewritten with the format prepared: no visible change.
            BeepWarning();
            newId = base > 0 ? oldId : -1;
        }
        step = NewParagraphTemplateStep;
        break;
    }
    case 6: {
        if (!Confirmed(Owner.DialogOwner, 332, 330))
            return;
        // Kept because ChangeParaVorl needs both states, and the old one is gone from the format
        // once SetParagraphTemplate has run.
        const TAbsatz old = format.GetParagraphTemplate(oldId);
        TAbsatz neu = old;
        neu.Modify(difference, true, false);
        undo = RecordedFormatChange([&] {
            format.SetParagraphTemplate(oldId, neu);
            format.ChangeParaVorl(neu, oldId, old);
            return true;
        });
        step = EditParagraphTemplateStep;
        break;
    }
    default: return;
    }
    // newId is captured by value here, after the switch has settled it. Tag 6 reaches the default
    // branch: no place is rewritten singly, but the call is still needed to file the undo record.
    RewriteAll(
        [Tag, &work, newId](TDCFile& F, const TOccurrence& o) {
            switch (Tag) {
            case 1: F.DoDefaultParagraph(o.First, o.First); break;
            case 2: F.ChangeAbsatzFormat(o.First, work, -1); break;
            case 3:
            case 4: F.ChangeAbsatzFormat(o.First, work, newId); break;
            default: break;
            }
        },
        step, std::move(undo));
}
