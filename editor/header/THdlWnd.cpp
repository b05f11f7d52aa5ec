/*
 * Runs the editing window of the header and footer part, keeping its fixed number of paragraphs
 * per section. Typed or pasted text passes through Insert, which strips line feeds, while
 * CopyPreviousSection replaces paragraph texts between existing paragraph ends. Command dispatches
 * the two commands that Takes names, and Synchronize moves the caret to the block that belongs to
 * a word of the main text.
 */
#include "editor/header/THdlWnd.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/header/THeaderDialogs.h"

namespace {

constexpr int32_t CopyFromPreviousSection = 41074;
constexpr int32_t InsertHeaderRef = 41267;
// The final paragraph end and the framing after a part's last visible place.
constexpr int32_t TextEndBytes = 5;
// The text paragraphs and the section tag paragraph that closes each block.
constexpr size_t ParagraphsPerBlock = THdlFile::ParagraphsPerSection + 1;

}  // namespace

THdlWnd::THdlWnd(TDCFile& AFile, TWindowHost& host) : TDChild(AFile, host) {}

THdlFile& THdlWnd::Header() const
{
    // The cast is unchecked: this window must only be opened on a THdlFile.
    return static_cast<THdlFile&>(*File());
}

bool THdlWnd::Takes(int32_t id)
{
    // Keep this list in step with the switch in Command.
    return id == CopyFromPreviousSection || id == InsertHeaderRef;
}

bool THdlWnd::Command(int32_t id, const TCommandArg&)
{
    switch (id) {
    case CopyFromPreviousSection: return CopyPreviousSection();
    case InsertHeaderRef: return InsertHeaderReference();
    default: return false;
    }
}

void THdlWnd::Insert(int32_t N, int32_t M, const char* PC)
{
    // While ManagingHeader is above 0 the text goes through unchanged, line feeds included.
    if (PC == nullptr || Header().Events().ManagingHeader > 0) {
        TDChild::Insert(N, M, PC);
        return;
    }
    // Works on a copy that lives until the base call returns; "a\r\nb" becomes "a\rb".
    QByteArray text(PC);
    text.replace('\n', QByteArray());
    TDChild::Insert(N, M, text.constData());
}

// The paragraphs that start in From..To, each up to its CR.
std::vector<THdlWnd::TParagraph> THdlWnd::Paragraphs(int32_t From, int32_t To)
{
    THdlFile& H = Header();
    std::vector<TParagraph> result;
    // A paragraph counts if it starts by To, even when it ends later. With From 10 and a CR at 15
    // the first entry is 10 to 15 and the next search starts at 17. Text without a closing CR LF
    // is left out.
    for (int32_t start = From; start <= To;) {
        const int32_t end = H.Search(start, "\r\n");
        if (end < 0)
            break;
        result.push_back({start, end});
        start = end + 2;
    }
    return result;
}

// Paragraphs pair up from the blocks' ends, so that the section tag
// paragraphs meet each other; from the back, the earlier positions hold
// while later paragraphs change.
bool THdlWnd::CopyPreviousSection()
{
    THdlFile& H = Header();
    int32_t N = 0, M = 0;
    CaretMarkToNM(N, M);
    // A negative M means there is no selection, so the range shrinks to the caret.
    if (M < 0)
        M = N;
    const int32_t section = H.Pos2nAbschnitt(GetPosCaret());
    // The first section has no predecessor; -1 makes the test below give up.
    const int32_t previous = section > 1 ? H.nAbschnitt2Pos(section - 1) : -1;
    const int32_t current = H.nAbschnitt2Pos(section);
    if (previous < 0 || current < 0)
        return false;
    const int32_t tag = H.ThisAbschnitt(current);
    const int32_t blockEnd = tag >= 0 ? H.Search(tag, "\r\n") : -1;
    if (blockEnd < 0)
        return false;
    const std::vector<TParagraph> source = Paragraphs(previous, current - 1);
    const std::vector<TParagraph> target = Paragraphs(current, blockEnd);

    bool changed = false;
    // The watch refers to a local variable, so it must be removed on every way out, exceptions
    // included.
    H.SetChangeWatch(changed);
    try {
        // With four paragraphs on each side, k = 1 pairs the two at index 3 and k = 4 the two at
        // index 0. A shorter side ends the loop early.
        for (size_t k = 1; k <= ParagraphsPerBlock && k <= source.size() && k <= target.size(); ++k) {
            const TParagraph& from = source[source.size() - k];
            const TParagraph& to = target[target.size() - k];
            // Skips paragraphs wholly before or after the selection; one that merely touches it is
            // replaced.
            if (to.End < N || M < to.Start)
                continue;
            // End is the CR, so the text stops one byte earlier; an empty paragraph would give an
            // end before its start and is handled apart.
            const QByteArray text = from.End > from.Start ? H.GetAnsiString(from.Start, from.End - 1) : QByteArray();
            // The bounds are the places just outside the old text: the byte before it and its CR.
            H.ExpAndInsString(to.Start - 1, to.End, text, 0, true);
        }
    } catch (...) {
        H.RemoveChangeWatch(changed);
        throw;
    }
    H.RemoveChangeWatch(changed);
    if (changed)
        Invalidate();
    return changed;
}

// The insertion closes its own step, which the command's step renames.
bool THdlWnd::InsertHeaderReference()
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr)
        return false;
    QByteArray text;
    // A cancelled dialog and an empty reference both count as no change.
    if (!THeaderDialogs::Current().HeaderReferenceDialog(this, *D->Format, text) || text.isEmpty())
        return false;
    ExIns(text);
    CaretRightVisible();
    CaretLeftVisible();
    return true;
}

void THdlWnd::Synchronize(int32_t Wort1, int32_t, bool Exp)
{
    TTxtFile* main = Header().MainText();
    if (main == nullptr)
        return;
    int32_t start = 0, end = 0;
    main->Wort2Pos(Wort1, start, end);
    // A word the main text does not hold ends past its last visible place.
    if (start < 0 || end > main->PosLast() - TextEndBytes)
        return;
    const int32_t block = Header().nAbschnitt2Pos(main->Pos2nAbschnitt(start));
    if (block < 0)
        return;
    EndSelection(Exp);
    // The mark is read after EndSelection, so the one that call left is kept while the caret
    // moves.
    SetCaretMark(block, GetPosMark());
    SetCaretToActPos(true, false);
}
