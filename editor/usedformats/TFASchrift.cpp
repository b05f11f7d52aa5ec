/*
 * Collects the character formats used in a document and rewrites the stretches of a chosen one.
 * AddText cuts the text at the area boundaries, AreaAt finds the area in force for each stretch,
 * and Record turns it into a difference from the font template and files it through the base
 * class. After an edit, AdjustRange widens the stretch to be read again before AddText sees it.
 * ChangeTemplate prepares a format or template from the selected entry and leaves the rewriting
 * and the undo step to RewriteAll.
 */
#include "editor/usedformats/TFASchrift.h"

#include "core/SystemHelpers.h"
#include "core/format/TFontVorl.h"
#include "core/markup/TTextFlags.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndo.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/usedformats/TUsedFormats.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t DefaultFontStep = 1110;
constexpr int32_t ChangeFontTemplateStep = 1111;
constexpr int32_t NewFontTemplateStep = 1112;
constexpr int32_t FontFormatStep = 1114;
constexpr int32_t EditFontTemplateStep = 1116;

bool FASchriftConfirmed(QWidget* owner, int32_t text, int32_t caption)
{
    return ResMessageBoxWnd(owner, text, caption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

// Text inside these areas has no character format of its own to list.
bool InsideForeignArea(const TTextFlags& flags)
{
    // One of these flags is enough, whatever other areas surround the position.
    for (uint8_t kind : {TTextFlags::KindEntry, TTextFlags::KindSiglum, TTextFlags::KindObject,
                         TTextFlags::KindFootnote, TTextFlags::KindField, TTextFlags::KindReference})
        if (flags.HasFlag(kind))
            return true;
    return false;
}

}  // namespace

std::unique_ptr<TFormatType> TFASchrift::FormatTypeClass() const
{
    return std::make_unique<TFTSchrift>();
}

QString TFASchrift::TemplateName(int32_t i) const
{
    const int32_t id = Format(i).VorlID;
    // Fonts without a template all share one text from the string table, unlike paragraphs, which
    // take the caption of their part.
    return id > 0 ? D.Format->FontVorlageFromID(id) : LoadStr(185);
}

int32_t TFASchrift::AreaAt(TDCFile& F, int32_t A)
{
    return F.Pos2BerFlag(A) != TTextFlags::KindText ? F.Pos2BereichSchrift(A) : F.Pos2LastSchrift(A);
}

void TFASchrift::Record(TDCFile& F, int32_t part, int32_t area, int32_t first, int32_t last)
{
    // An area below 0 means that no font area is in force. last < first is an empty stretch, as
    // between two boundaries that follow each other directly. Neither is listed.
    if (area < 0 || last < first)
        return;
    auto fmt = std::make_unique<TFTSchrift>();
    TFontVorl vorlage;
    F.GetSchrift(area, fmt->Sch, &vorlage);
    fmt->VorlID = vorlage.ID;
    // Without a template nothing is subtracted, and the entry keeps the attributes just as the
    // area gives them.
    if (vorlage.ID > 0)
        fmt->Sch.Subtract(D.Format->GetFontTemplate(vorlage.ID));
    // The comparison needs its own copy, since fmt is given away in the same call.
    const TSchrift difference = fmt->Sch;
    const int32_t i = FindOrInsert(std::move(fmt), [&difference](const TFormatType& t) {
        return static_cast<const TFTSchrift&>(t).Sch.IsEqual(difference);
    });
    AddOccurrence(i, part, first, last);
}

// Walks from one area boundary ("{F" opening, "\F}" closing) to the next;
// the text between two boundaries belongs to the area in force at its start.
void TFASchrift::AddText(int32_t part, int32_t N, int32_t M)
{
    TDCFile* F = Part(part);
    if (F == nullptr || !D.Format)
        return;
    int32_t at = F->Pos2LeftPos(std::max(N, 0));
    // max(M, at) keeps the end from being looked for before the start, for instance when M is
    // smaller than N.
    const int32_t end = std::min(F->RightChar(std::max(M, at)), F->PosLast() - 6);
    // Only the start is tested. When it lies in a foreign area nothing is read, but the list is
    // still tidied and reported below.
    if (at < end && !InsideForeignArea(F->Pos2Flag(at))) {
        const QList<QByteArray> boundaries{"{F", "\\F}"};
        while (at < end) {
            int32_t kind = 0;
            // With "{F" at 10, its backslash at 14 and "\F}" at 20, the walk resumes at 15 after
            // the opening, records 15 to 19 under that area, and goes on at 23. Without a further
            // boundary the last stretch runs to end - 1.
            const int32_t b = F->SearchUntil(at, end, boundaries, &kind);
            const int32_t stop = b >= 0 ? b : end;
            Record(*F, part, AreaAt(*F, at), at, stop - 1);
            if (b < 0)
                break;
            // kind is the index into boundaries, so 0 is an opening. Its text begins after the
            // next backslash; if there is none, the walk ends.
            if (kind == 0) {
                const int32_t close = F->Search(b + 1, "\\");
                if (close < 0)
                    break;
                at = close + 1;
            } else {
                // Passes the three characters of the closing mark.
                at = b + 3;
            }
        }
    }
    RemoveEmpty();
    ListChanged();
}

// The re-read after a change reaches from N to the next area boundary
// after the changed text, so a stretch cut by the change is read whole.
void TFASchrift::AdjustRange(int32_t part, int32_t& N, int32_t& M, int32_t Diff)
{
    TDCFile* F = Part(part);
    if (F == nullptr)
        return;
    const int32_t limit = F->PosLast() - 6;
    // M counts in the text before the change, M + Diff in the text after it. The search needs the
    // new position, and the result is turned back because FileChange adds Diff again. With N = 10,
    // M = 20, Diff = 5 and a closing mark at 40, the search starts at 25, M becomes 43 - 5 = 38,
    // and AddText reads up to 43.
    const int32_t changedEnd = std::min(M + Diff, limit);
    const int32_t b = F->SearchUntil(std::max(changedEnd, N), limit, QList<QByteArray>{"{F", "\\F}"});
    M = (b >= 0 ? b + 3 : limit) - Diff;
}

void TFASchrift::ChangeTemplate(int32_t Tag)
{
    auto* entry = static_cast<TFTSchrift*>(Selected());
    if (entry == nullptr || !D.Format)
        return;
    TDateiFormat& format = *D.Format;
    const int32_t oldId = entry->VorlID;
    const TSchrift difference = entry->Sch;
    // The undefined instance stands in for a missing template, so the steps below need no second
    // path.
    const TSchrift tmpl = oldId > 0 ? format.GetFontTemplate(oldId) : TSchrift::UndefinedInstance();
    TSchrift work = TSchrift::UndefinedInstance();
    int32_t newId = oldId;
    std::unique_ptr<TUndo> undo;
    int32_t step = DefaultFontStep;
    switch (Tag) {
    case 1: break;
    // PopupAt disables this entry when there is no template, and the command refuses it here as
    // well. The undo step stays DefaultFontStep, as for tag 1.
    case 4:
        if (oldId <= 0)
            return;
        break;
    case 2:
        // Template plus difference, less the template: the dialog starts with what the entry sets
        // beyond its template.
        work = tmpl;
        work.Modify(difference);
        work.Subtract(tmpl);
        if (!TFormatDialogs::Current().FontDialog(Owner.DialogOwner, work, format.OpenType() ? 1 : 0, 1))
            return;
        if (oldId > 0)
            work.NoUndefined(tmpl);
        newId = -1;
        step = FontFormatStep;
        break;
    case 3: {
        QString name = oldId > 0 ? format.FontVorlageFromID(oldId) : QString();
        if (!TFormatDialogs::Current().FontTemplatePicker(Owner.DialogOwner, format, name))
            return;
        newId = format.FontVorlageToID(name);
        // Only -1 and -3 end the command; other results, 0 included, go on to the rewrite.
        if (newId == -1 || newId == -3)
            return;
        step = ChangeFontTemplateStep;
        break;
    }
    case 5: {
        QString name;
        if (!ResInputQuery(355, 356, name) || name.isEmpty())
            return;
        if (format.FontVorlageToID(name) > 0 && !FASchriftConfirmed(Owner.DialogOwner, 358, 357))
            return;
        TFontVorl old;
        // Only the return value counts: it tells whether the template can still be found. If not,
        // the new template is built from the difference alone, on base 0.
        const bool found = oldId > 0 && format.GetFontVorlage(oldId, &old);
        work = found ? tmpl : TSchrift::UndefinedInstance();
        work.Modify(difference);
        const int32_t base = found ? oldId : 0;
        undo = RecordedFormatChange([&] {
            const int32_t nr = format.NeueFontVorlage(name, 1, base, work, false);
            newId = nr > 0 ? format.FontVorlageNrToID(nr) : -1;
            return nr > 0;
        });
        if (!undo) {
            // The places are still rewritten with the format prepared: no visible change.
            BeepWarning();
            newId = found ? oldId : -1;
        }
        step = NewFontTemplateStep;
        break;
    }
    case 6: {
        if (oldId <= 0 || !FASchriftConfirmed(Owner.DialogOwner, 332, 330))
            return;
        // tmpl is a copy taken before the change, so ChangeFontVorl still receives the old state
        // after SetFontTemplate has stored the new one.
        TSchrift neu = tmpl;
        neu.Modify(difference);
        undo = RecordedFormatChange([&] {
            format.SetFontTemplate(oldId, neu);
            format.ChangeFontVorl(neu, oldId, tmpl);
            return true;
        });
        step = EditFontTemplateStep;
        break;
    }
    default: return;
    }
    // A place stores its last character, so Last + 1 is the position just behind it: a place from
    // 15 to 19 is passed as 15 and 20. Tags 1 and 4 differ only in the final argument. Tag 6
    // rewrites no place, since the template itself was changed.
    RewriteAll(
        [Tag, &work, newId](TDCFile& F, const TOccurrence& o) {
            switch (Tag) {
            case 1: F.DoDefaultFont(o.First, o.Last + 1, nullptr, false); break;
            case 4: F.DoDefaultFont(o.First, o.Last + 1, nullptr, true); break;
            case 2: F.ChangeSchrift(o.First, o.Last + 1, work, -1, false); break;
            case 3:
            case 5: F.ChangeSchrift(o.First, o.Last + 1, work, newId, false); break;
            default: break;
            }
        },
        step, std::move(undo));
}
