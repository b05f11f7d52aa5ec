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

// The position Count visible characters left of A.
int32_t CharsLeft(TDCFile& F, int32_t A, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i) {
        const int32_t left = F.Left(A);
        if (left >= A || left < 1)
            break;
        A = left;
    }
    return A;
}

}  // namespace

bool InsertShortCut(TDChild& W, int32_t N, int32_t M, TSchrift& Schr)
{
    TDCFile& F = W.Part();
    if (M >= 0 || N < 0) {
        Beep();
        return false;
    }
    TAutotextSource& source = TAutotextSource::Current();
    const int32_t from = CharsLeft(F, N, source.MaxLength());
    const QString before = N > from ? F.GetPlainWideString(from, N - 1, 0) : QString();
    int32_t length = 0;
    QByteArray text;
    if (!source.GetText(before, length, text) || length <= 0) {
        Beep();
        return false;
    }
    TSchrift kept;
    F.Pos2Schrift(N, kept);
    const int32_t start = CharsLeft(F, N, length);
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
