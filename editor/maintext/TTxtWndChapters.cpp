/*
 * Reads and changes the format kept in the opening of chapter tags. FormatChapter drives the whole
 * path: GetChapterFormat collects the present format, the dialog edits it, and ChangeChapter or
 * ChangeChapters writes it back. Both writers end in RewriteChapterTag, which replaces the opening
 * and leaves the chapter's text alone.
 */
#include "core/sections/TChapter.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TMainTextDialogs.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChildCommand.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr int32_t ChapterFormatStep = 1145;
// Must equal the id under which TTxtWnd::Command accepts a finished TChapter.
constexpr int32_t TxtWndChaptersChapterFormatCmd = 126;

}  // namespace

// The opening "{C" + parameters + "\" of the tag at p takes the format,
// written as its differences to the document's default chapter.
bool TTxtWnd::RewriteChapterTag(int32_t p, const TChapter& Format)
{
    TTxtFile& T = Text();
    const int32_t backslash = T.Search(p, "\\");
    if (p < 0 || backslash < 0)
        return false;
    QByteArray params;
    const TChapter standard = Document()->DefaultChapter();
    Format.ToString(&standard, params);
    // Ins replaces what lies strictly between its two positions. For "{Cab\" at 10 the backslash
    // is at 14, so Ins(9, 15) replaces bytes 10 to 14.
    T.Ins(p - 1, backslash + 1, ("{C" + params + "\\").constData());
    return true;
}

bool TTxtWnd::ChangeChapter(int32_t A, const TChapter& Format)
{
    // The tag governing the place just after A is preferred, then the next one further on. With
    // neither, p stays negative and RewriteChapterTag answers false.
    TTxtFile& T = Text();
    int32_t p = T.Pos2ChapterPos(A + 3);
    if (p < 0)
        p = T.Search(A, "{C");
    const bool changed = RewriteChapterTag(p, Format);
    if (changed)
        Invalidate();
    return changed;
}

// From the end backwards, so that the positions still to visit stay put.
// What was changed before the user stops stays changed.
bool TTxtWnd::ChangeChapters(int32_t A, int32_t B, const TChapter& Format, bool NoAsk)
{
    TTxtFile& T = Text();
    TDatei& D = *Document();
    // Paired with the -1 after the loop, which is why the user's stop leaves by break and not by
    // return.
    D.IncWindowUpdates(1);
    bool any = false;
    for (int32_t p = T.SearchBack(B, "{C"); p >= 0 && p >= A; p = p > 0 ? T.SearchBack(p - 1, "{C") : -1) {
        // The call stands before "|| any": the other way round, the first success would keep later
        // tags from being rewritten.
        any = RewriteChapterTag(p, Format) || any;
        // With A 100, B 300 and p 250 the gauge shows 25. The 64-bit product can't overflow, and B
        // equal to A would divide by zero.
        Host().SetStatusGauge(B > A ? int32_t(int64_t(B - p) * 100 / (B - A)) : 100);
        if (!NoAsk && CurrentEscapeCheck().PeekEscape(0)
            && ResMessageBox(661, 660, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes)
            break;
    }
    // No tag in the range was rewritten, so the format goes to the chapter that A belongs to.
    if (!any)
        any = ChangeChapter(A, Format);
    Host().SetStatusGauge(0);
    D.IncWindowUpdates(-1);
    Invalidate();
    return any;
}

bool TTxtWnd::GetChapterFormat(int32_t A1, int32_t A2, TChapter& Format)
{
    TTxtFile& T = Text();
    bool found = false;
    if (A2 >= 0) {
        for (int32_t p = T.SearchUntil(A1 + 1, A2 - 1, "{C"); p >= 0 && p < A2; p = T.SearchUntil(p + 2, A2 - 1, "{C")) {
            const int32_t backslash = T.Search(p, "\\");
            if (backslash < 0)
                break;
            TChapter chapter;
            chapter.FromString(T.GetAnsiString(p + 2, backslash - 1));
            // The first tag supplies the format and each later one reduces it to what they share.
            if (found)
                Format.Schnitt(chapter);
            else
                Format = chapter;
            found = true;
        }
    }
    if (found)
        return true;
    // Without a tag in the range the chapter around A1 counts; if there is none, Format is left
    // untouched.
    if (T.Pos2ChapterPos(A1) < 0)
        return false;
    Format = T.Pos2ChapterData(A1);
    return true;
}

bool TTxtWnd::FormatChapter(int32_t A1, int32_t A2)
{
    TChapter format;
    if (!GetChapterFormat(A1, A2, format)) {
        ResMessageBox(381, 380, MsgBox::IconWarning);
        return false;
    }
    if (!TMainTextDialogs::Current().ChapterDialog(format))
        return false;
    const bool changed = A2 < 0 ? ChangeChapter(A1, format) : ChangeChapters(A1, A2, format, false);
    // The undo step is closed here, hence the false at the end even after a change.
    if (changed && Document() != nullptr)
        Document()->SetUndo(ChapterFormatStep, false);
    TDChildCommand::RecordItem(Host(), TxtWndChaptersChapterFormatCmd, format, false);
    return false;
}
