// Realigning the entries of a footnote part with the main text's marks of
// the part after edits or imports have put them out of step. Lives beside
// the document, as it reports through the main window's status line.
#include "document/text/entries/TAppNotFile.h"

#include "core/GeneralProcs.h"
#include "core/sections/TFootnote.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/FootnoteAlignment.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/FormattedMessages.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t MismatchQuestion = 419;
constexpr int32_t RepairCaption = 420;
constexpr int32_t EvaluatingText = 421;
constexpr int32_t EscapeMode = 1;

struct TPlaced {
    std::vector<int32_t> Pos;
    std::vector<int32_t> Word;
};

// Busy cursor on and the status line cleared again, however the repair ends.
class TRepairScope {
public:
    TRepairScope() { BeginBusy(); }
    ~TRepairScope()
    {
        EndBusy();
        DateiShell().SetStatusLine(QString());
    }
    TRepairScope(const TRepairScope&) = delete;
    TRepairScope& operator=(const TRepairScope&) = delete;
};

TPlaced EntriesOf(TDCFile& part)
{
    TPlaced E;
    TAppEintrag e;
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W"))
        if (part.ReadEintrag(p, e, nullptr)) {
            E.Pos.push_back(p);
            E.Word.push_back(e.W1);
        }
    return E;
}

// The numbered marks of the part; a mark's word is the one that begins
// inside it, after the space of "{ ".
TPlaced MarksOf(TTxtFile& text, char kind, int32_t nr)
{
    TPlaced F;
    TFootnote FR;
    for (int32_t p = text.Search(0, "{ "); p >= 0; p = text.Search(p + 2, "{ ")) {
        if (!text.ReadFootnote(p + 1, FR) || FR.IsRef != 0 || FR.Typ != kind || FR.Nr != nr)
            continue;
        F.Pos.push_back(p);
        F.Word.push_back(text.Pos2Wort(p) + 1);
    }
    return F;
}

// The status line counts the alignments; Esc may end the search at every
// report and, polled, whenever another pair is settled.
FootnoteAlignment::TObserver RepairObserver(TEscapePoller& poller)
{
    FootnoteAlignment::TObserver observer;
    observer.Report = [](int64_t evaluated) {
        DateiShell().SetStatusLine(FmtLoadStr(EvaluatingText, {QString::number(evaluated)}));
        return PeekEscape(EscapeMode);
    };
    observer.Settled = [&poller] { return poller.Pressed(); };
    return observer;
}

}  // namespace

void TAppNotFile::RepairFootnotes()
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (FootnoteStyle == 0 || text == nullptr)
        return;
    const TRepairScope scope;
    // Entries must carry current word numbers before they are compared
    // with the marks.
    if (D != nullptr)
        D->UpdateWordChanges();
    const TPlaced E = EntriesOf(*this);
    const TPlaced F = MarksOf(*text, IDChar(), Nr);
    if (E.Pos.empty() || F.Pos.empty())
        return;
    if (E.Pos.size() != F.Pos.size() &&
        ResMessageBox(MismatchQuestion, RepairCaption, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    const PartRefresh::TWindowUpdateHeld held(*this);
    TEscapePoller poller(EscapeMode);
    // The main text's word count: one unmatched entry or mark costs as much
    // as the farthest move.
    const int32_t penalty = text->Pos2Wort(text->PosLast() - 1);
    const FootnoteAlignment::TResult best =
        FootnoteAlignment::Search(E.Word, F.Word, uint64_t(std::max(penalty, 0)), RepairObserver(poller));
    if (best.Aborted)
        return;
    // Backwards, so that rewriting a tag leaves the earlier positions valid.
    bool shifted = false;
    for (size_t i = best.Match.size(); i-- > 0;) {
        const int32_t j = best.Match[i];
        if (j == FootnoteAlignment::Unmatched || F.Word[size_t(j)] == E.Word[i])
            continue;
        ShiftEintrag(E.Pos[i], F.Word[size_t(j)] - E.Word[i]);
        UpdateReference(E.Pos[i]);
        shifted = true;
    }
    if (shifted)
        SetUndo(TUndoSteps::RepairFootnotes, false);
}
