/*
 * Puts a transcribed word into a document's main text and ties the facsimile link to it through a
 * notes entry. TranscribeWord goes from the target part to its document, reads the caret of the
 * main text's window, inserts the word there and then asks the target for the entry on that word
 * number, where the link goes in. The word number is taken from the text before the insertion, and
 * SetUndo follows both changes. The other functions serve the choice of the target; notes parts
 * are numbered from 1, box indexes from 0.
 */
#include "editor/facsimile/FacsimileTranscription.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/AreaScan.h"
#include "editor/links/TGraphicLink.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace facsimile_transcription_detail {

constexpr int32_t TranscriptionUndoId = 1153;  // "Transcription"
constexpr char16_t GroupSeparator = u'\u001D';

int32_t NotesWithWindows(TDatei& D)
{
    int32_t count = 0;
    for (int32_t i = 1; i <= D.Format->nNot(); ++i)
        if (D.Format->NotFile(i)->Wnd != nullptr)
            ++count;
    return count;
}

// The result is a box index, one less than the part number: if part 3 is the first with a window,
// it is 2. No window at all also gives 0.
int32_t FirstNotesWithWindow(TDatei& D)
{
    for (int32_t i = 1; i <= D.Format->nNot(); ++i)
        if (D.Format->NotFile(i)->Wnd != nullptr)
            return i - 1;
    return 0;
}

// A part's window, made when it has none and shown: the user follows the
// transcript in them. The active window stays active; a window that the
// area activated on its way goes back at once, so that its switches stay
// inside the transcription's undo step.
TDChild* ShownWindow(TDCFile& part)
{
    TWindowHost* host = TWindowHost::Current();
    QMdiArea* area = host != nullptr ? host->MdiArea() : nullptr;
    QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
    part.EnsureOpenWindow();
    auto* window = dynamic_cast<TDChild*>(part.Wnd);
    QMdiSubWindow* frame = window != nullptr ? window->SubWindow() : nullptr;
    if (frame != nullptr && frame->isHidden()) {
        // Qt looks at this attribute while showing the window, so it has to be set before show().
        frame->setAttribute(Qt::WA_ShowWithoutActivating);
        frame->show();
    }
    // A non-null active window implies a non-null area, so area needs no test of its own here.
    if (active != nullptr && area->activeSubWindow() != active)
        area->setActiveSubWindow(active);
    return window;
}

TDChild* MainTextWindow(TDatei& D)
{
    return ShownWindow(*D.Format->TxtFile);
}

// Where the link goes in the entry on word W: right after the tag of a new
// entry, or of the entry that exists already for that word (whose tag
// position comes back negated).
int32_t LinkPlaceInEntry(TNotFile& target, int32_t W)
{
    const int32_t at = target.NewReference(0, W, W, false, 0);
    if (at >= 0)
        return at;
    // A result of -120 makes the search start at 120; if the closing is found at 131, the link
    // goes to 134.
    return AreaScan::ClosingOf(target, -at) + 3;
}

}  // namespace facsimile_transcription_detail

namespace FacsimileTranscription {

QStringList DocumentCaptions()
{
    QStringList captions;
    for (TDatei* D : Dateien().GetAll())
        captions << D->Caption();
    return captions;
}

QStringList NotesCaptions(TDatei* D)
{
    QStringList captions;
    // A null document or one without a format ends the loop before its first step and gives an
    // empty list.
    for (int32_t i = 1; D != nullptr && D->Format && i <= D->Format->nNot(); ++i)
        captions << D->Format->NotFile(i)->Caption();
    return captions;
}

TStartChoice StartChoice(TDatei* D)
{
    TStartChoice choice;
    if (D == nullptr || !D->Format)
        return choice;
    const int32_t withWindows = facsimile_transcription_detail::NotesWithWindows(*D);
    choice.ShowTargetBar = Dateien().Count() > 1 || withWindows >= 2;
    // With two or more windows none is preferred, and the index stays at 0.
    if (withWindows == 1)
        choice.PartIndex = facsimile_transcription_detail::FirstNotesWithWindow(*D);
    return choice;
}

TNotFile* Target(const QString& documentCaption, int32_t partIndex)
{
    TDatei* D = Dateien().DateiFromCaption(documentCaption);
    if (D == nullptr || !D->Format || partIndex < 0)
        return nullptr;
    // Adding 1 turns the box index into the part number; -1, a combo box's index without a
    // selection, was turned away above.
    return D->Format->NotFile(partIndex + 1);
}

bool TranscribeWord(TNotFile& target, std::unique_ptr<TGraphicLink> link, QString transcript, bool groupSeparator)
{
    using namespace facsimile_transcription_detail;
    auto* D = dynamic_cast<TDatei*>(target.Datei());
    if (!link || transcript.trimmed().isEmpty() || D == nullptr || !D->Format)
        return false;
    // Missing windows are opened from here on, so a later false can leave a new window behind,
    // though never a changed text.
    TDChild* window = MainTextWindow(*D);
    ShownWindow(target);
    if (window == nullptr)
        return false;
    TTxtFile& M = *D->Format->TxtFile;
    const int32_t b = window->GetPosCaret();
    int32_t W = M.Pos2Wort(b);
    // Away from a word's beginning the transcript would run into the text before it. The separator
    // starts a new word, which counts one further: with the caret in word 7, the entry goes on
    // word 8.
    if (!M.IsWortBeginn(b) && !transcript.startsWith(u' ')) {
        transcript.prepend(groupSeparator ? QChar(GroupSeparator) : QChar(u' '));
        ++W;
    }
    if (!M.IsWortEnde(b) && !transcript.endsWith(u' '))
        transcript.append(u' ');
    M.InsertWideString(b - 1, b, transcript);
    // The entry is requested by word number, so the word changes are brought up to date before
    // LinkPlaceInEntry asks for it.
    D->UpdateWordChanges();
    link->InsertNew(LinkPlaceInEntry(target, W));
    D->SetUndo(TranscriptionUndoId, false);
    return true;
}

// The target serves only to find the document; its own text stays as it is. Unlike TranscribeWord,
// this sets no undo step itself.
void InsertParagraphBreak(TNotFile& target)
{
    auto* D = dynamic_cast<TDatei*>(target.Datei());
    if (D == nullptr || !D->Format)
        return;
    TDChild* window = facsimile_transcription_detail::MainTextWindow(*D);
    if (window == nullptr)
        return;
    const int32_t b = window->GetPosCaret();
    D->Format->TxtFile->Ins(b - 1, b, "\r\n");
    D->UpdateWordChanges();
}

}  // namespace FacsimileTranscription
