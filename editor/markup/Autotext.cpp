/*
 * Replaces an abbreviation with its stored expansion and stores a selection as a new entry, both
 * through the current TAutotextSource. Input that fits neither command gets the beep and leaves
 * the text alone.
 */
#include "editor/markup/Autotext.h"

#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/markup/TAutotextSource.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace Autotext {

namespace {

void Beep()
{
    TAppContext::Current().UI().Beep();
}

}  // namespace

bool InsertShortCut(TDChild& W, int32_t N, int32_t M, TSchrift& Schr)
{
    if (M >= 0 || N < 0) {
        Beep();
        return false;
    }
    TDCFile& F = W.Part();
    QByteArray text;
    const int32_t start = TAutotextSource::Current().GetText(F, N, text);
    if (start < 1 || start >= N || text.isEmpty()) {
        Beep();
        return false;
    }
    // The format at N is read before the replacement, because afterwards N may lie inside or
    // beyond the new text.
    TSchrift kept;
    F.Pos2Schrift(N, kept);
    // The bounds lie outside the replaced bytes: start 5 and N 8 replace 5 to 7.
    F.ExpAndInsString(start - 1, N, text, 0, true);
    Schr = kept;
    return true;
}

// Font names become the document's font references, so the entry keeps
// its look in other documents.
void CreateAutotext(TDChild& W)
{
    if (W.GetPosMark() < 0) {
        Beep();
        return;
    }
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    QByteArray text = W.Part().GetFormatString(n, m - 1);
    if (TDatei* D = W.Document(); D != nullptr && D->Format)
        D->Format->FontNameOrID(text, true);
    TAutotextSource::Current().New(text);
}

}  // namespace Autotext
