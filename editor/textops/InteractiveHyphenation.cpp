#include "editor/textops/InteractiveHyphenation.h"

#include "core/markup/TTextFlags.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"
#include "layout/PrintLine.h"
#include "layout/hyphenation/THyphenation.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/fonts/TFontStore.h"

#include <cstdlib>

namespace {

// Where a hand hyphen may go: plain, chapter, margin and field text.
bool HyphenatableArea(TDCFile& F, int32_t A)
{
    const uint16_t kinds = TTextFlags::KindSet(TTextFlags::KindText, TTextFlags::KindChapter,
                                               TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin,
                                               TTextFlags::KindField);
    const TTextFlags flags = F.Pos2Flag(A);
    return flags.IsText() || flags.NoOthers(kinds);
}

int32_t ZoneFine(TDCFile& F)
{
    auto* doc = dynamic_cast<TDateiFormat*>(F.DateiFormat());
    return doc != nullptr ? TmmToFine(doc->Silbentrennung.Breite) : 0;
}

}  // namespace

namespace InteractiveHyphenation {

bool Next(TDChild& W, TTextStatus& St)
{
    if (W.File() == nullptr || W.Part().DateiFormat() == nullptr)
        return false;
    TDCFile& F = W.Part();
    TImageTarget target(QSize(1, 1), W.Mapping().LogPixelsX());
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    dc.SetMapping(W.Mapping());
    int32_t start = W.GetPosCaret();
    if (St.MaxUmbruch < 0) {
        start = St.ActPos;
        W.SetCaretActPos(start);
    }
    const int32_t caret = start;
    F.SetTextStatus(start, St, true);
    const int32_t zone = ZoneFine(F);
    const int32_t end = F.PosLast() - 6;
    for (;;) {
        if (St.ActPos >= end)
            return false;
        TTextStatus next = St;
        TLineResult result;
        PrintLine(dc, F, *F.DateiFormat(), F.Ab, next, W.GetBreite(), Ansicht::MadeUp, 0, nullptr,
                  PrintFlags::ReportHyphenation, nullptr, result);
        if (next.ActPos <= St.ActPos)
            return false;  // no progress
        const bool afterCaret = next.ActPos > caret;
        St = next;
        if (!afterCaret)
            continue;
        if (next.MaxUmbruch < 0)
            break;
        if (next.MaxUmbruch > next.ActPos && next.MaxUmbruchWidth > zone && HyphenatableArea(F, next.ActPos))
            break;
    }
    const int32_t wordEnd = std::abs(St.MaxUmbruch);
    int32_t at = Hyphenation().GetHyphenationPos(F, St.ActPos, wordEnd);
    if (at < 0)
        at = wordEnd;
    W.SetCaretActPos(at);
    W.CaretMoved(true);
    W.CaretShow();
    return true;
}

void Perform(TDChild& W, const QByteArray& HyS)
{
    W.ExIns(HyS);
}

}  // namespace InteractiveHyphenation
