#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TTxtWnd.h"

// In the main text only "Always" lets typing delete the selection: the
// text is what every entry's words count in.
void TTxtWnd::OverwriteMarked()
{
    if (Preferences().OverwriteBlock != 0)
        DropSelection();
    else
        DeleteSelection(true, false);
}

// A fragment pasted with its notes brings entries numbered by the words of
// the main text as it is now, so the pending word changes go first.
bool TTxtWnd::PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut, int32_t N, int32_t M,
                        TSchrift& NeuSchr)
{
    if (Preferences().CopyPasteWithNotes)
        if (TDatei* D = Document())
            D->UpdateWordChanges();
    return TDChild::PasteData(ClipFrm, Hnd, DateiID, Cut, N, M, NeuSchr);
}

// Each mark's text is computed anew: its number after edits elsewhere, or
// the number its back reference shows. The range's end follows the marks'
// changing lengths.
bool TTxtWnd::ClearReference(int32_t N, int32_t M)
{
    TTxtFile& T = Text();
    if (M < 0)
        M = T.PosLast();
    bool changed = false;
    T.SetChangeWatch(changed);
    T.SetMark(M);
    try {
        for (int32_t p = T.SearchUntil(N, M, "{ "); p >= 0 && p < M; p = T.SearchUntil(p + 2, M, "{ "))
            T.UpdateFootnote(p + 1, nullptr);
    } catch (...) {
        T.ReleaseMark(M);
        T.RemoveChangeWatch(changed);
        throw;
    }
    T.ReleaseMark(M);
    T.RemoveChangeWatch(changed);
    if (changed)
        Invalidate();
    return changed;
}
