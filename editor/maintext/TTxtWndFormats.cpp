/*
 * Reads and changes the formats of sections and footnote marks. FormatSections and EditReference
 * each run a dialog, record its result, apply it and close the undo step themselves, so both
 * answer false. The ChangeAbschnitt methods are also called directly with a finished format and
 * then report the change to their caller. Ranges are walked section by section by means of
 * ThisAbschnitt, which gives the end of the section around a position.
 */
#include "core/sections/TAbschnitt.h"
#include "core/sections/TFootnote.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TMainTextDialogs.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChildCommand.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr int32_t SectionFormatStep = 1143;
// This id and 127 below must equal those under which TTxtWnd::Command accepts a finished format.
constexpr int32_t TxtWndFormatsSectionFormatCmd = 122;
constexpr int32_t ReferenceFormatStep = 1138;
constexpr int32_t TxtWndFormatsFootnoteFormatCmd = 127;
constexpr int32_t LargeRange = 10000;

}  // namespace

// A section's format belongs to the tag that ends it; the new tag keeps
// only what differs from the part's own section format.
bool TTxtWnd::ChangeAbschnittFormat(int32_t N, const TAbschnitt& NA)
{
    TTxtFile& T = Text();
    const int32_t E = T.ThisAbschnitt(N);
    const int32_t B = T.Pos2PosAbschnitt(N);
    TAbschnitt format;
    format.Undefine();
    int32_t from = E, to = E;  // the bytes replaced lie strictly between from - 1 and to
    // For "{S\ab\S}" at 50 closing is 55: the parameters are bytes 53 to 54, to becomes 58, and
    // Ins(49, 58) replaces the whole tag. Without a tag, from and to are both E, so the new tag is
    // inserted and nothing is replaced.
    if (B >= 0) {
        // "{S\" + format + "\S}"
        const int32_t closing = T.Search(B, "\\S}");
        if (closing < 0)
            return false;
        // An empty tag has closing at B + 3; the format then stays undefined.
        if (closing > B + 3)
            format.FromString(T.GetAnsiString(B + 3, closing - 1));
        from = B;
        to = closing + 3;
    }
    // Applied over the old parameters, so it has to follow their reading.
    format.Modify(NA);
    QByteArray params;
    format.ToString(&T.Abschnitt, params);
    T.Ins(from - 1, to, ("{S\\" + params + "\\S}").constData());
    Invalidate();
    return true;
}

void TTxtWnd::GetAbschnittFormat(int32_t N, int32_t M, TAbschnitt& Format)
{
    TTxtFile& T = Text();
    T.Pos2Abschnitt(N, Format);
    if (M < 0)
        return;
    const bool busy = M - N > LargeRange;
    if (busy)
        TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy);
    // Each step goes two past the end of the current section, into the next one; PosLast ends the
    // walk in the last section, which has no successor.
    for (int32_t p = T.ThisAbschnitt(N) + 2; p <= M && p < PosLast(); p = T.ThisAbschnitt(p) + 2) {
        TAbschnitt next;
        T.Pos2Abschnitt(p, next);
        Format.Schnitt(next);
    }
    if (busy)
        TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default);
}

// Every section from N to the end of M's.
bool TTxtWnd::ChangeAbschnittFormats(int32_t N, int32_t M, const TAbschnitt& NA)
{
    if (M < 0)
        return ChangeAbschnittFormat(N, NA);
    TTxtFile& T = Text();
    bool changed = false;
    // New tags can differ in length from the old, so M is registered as a mark to move with the
    // text; it must be released after the loop.
    T.SetMark(M);
    for (int32_t p = N; p <= M && p < PosLast();) {
        changed = ChangeAbschnittFormat(p, NA) || changed;
        // The section's end is looked up after the change, because the rewritten tag may have
        // shifted it.
        p = T.ThisAbschnitt(p) + 2;
    }
    T.ReleaseMark(M);
    return changed;
}

// The section dialog on the common format of the range; while a macro is
// recorded it starts empty, so that only what the user sets is recorded.
bool TTxtWnd::FormatSections(int32_t N, int32_t M)
{
    TTxtFile& T = Text();
    TAbschnitt format;
    if (Host().MacroRecording())
        format.Undefine();
    else
        GetAbschnittFormat(N, M, format);
    const int32_t end = M < 0 ? N : M;
    // True when no section tag is found from the start of the text to the end of the range.
    const bool firstSection = T.SearchUntil(0, end, "{S") < 0;
    if (!TMainTextDialogs::Current().SectionDialog(format, firstSection))
        return false;
    // Recorded before it is applied, and so even if no section changes.
    TDChildCommand::RecordItem(Host(), TxtWndFormatsSectionFormatCmd, format, false);
    if (ChangeAbschnittFormats(N, M, format) && Document() != nullptr)
        Document()->SetUndo(SectionFormatStep, false);
    return false;
}

bool TTxtWnd::EditReference(int32_t A1, int32_t A2)
{
    TTxtFile& T = Text();
    TFootnote footnote;
    // Fills footnote from the mark found, including the Typ and Nr that pick the part further
    // down.
    if (T.Pos2Footnote(A1, A2, footnote, false) < 0) {
        ResMessageBox(236, 235, MsgBox::IconInformation);
        return false;
    }
    if (!TMainTextDialogs::Current().FootnoteDialog(footnote))
        return false;
    TDChildCommand::RecordItem(Host(), TxtWndFormatsFootnoteFormatCmd, footnote, false);
    T.ChangeFootnote(A1, A2, footnote, false);
    // The refresh follows the change, so it works on the new format; it is left out when the
    // document has no such part, while the undo step is closed either way.
    if (TDatei* D = Document(); D != nullptr && D->Format != nullptr) {
        if (TAppNotFile* part = D->Format->AppNotFromNr(footnote.Typ, footnote.Nr, false))
            T.RefreshFootnotes(A1 + 1, *part);
        D->SetUndo(ReferenceFormatStep, false);
    }
    return false;
}
