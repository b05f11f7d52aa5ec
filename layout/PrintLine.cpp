#include "layout/PrintLine.h"

#include "core/markup/TCommandStr.h"
#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "core/numbers/Units.h"
#include "layout/MarginColumn.h"
#include "layout/MarginLineNumbers.h"
#include "layout/PrintLineEx.h"
#include "layout/classic/TClassicLine.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/THeaderRefs.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// The document's format keeps the most lines a drop capital has spanned.
void CountDropCapLines(TTextStatus& TS, TDateiFormatBasic& Format)
{
    if (TS.DropCap.y() <= 0) {
        TS.nDropCapLines = 0;
        return;
    }
    TS.nDropCapLines = int32_t(uint32_t(TS.nDropCapLines) + 1u);  // wraps as a 32-bit counter
    if (auto* format = dynamic_cast<TDateiFormat*>(&Format))
        format->maxDropCapLines = std::max(format->maxDropCapLines, TS.nDropCapLines);
}

// Which kinds of letters a paragraph's marked-up bytes hold, markup names
// and escapes left out: right-to-left ones (Hebrew, Arabic and their
// presentation forms), and digits or Latin letters.
class TParagraphLetters {
public:
    void Take(uint8_t b, uint8_t next)
    {
        if (FSkipNext) {
            FSkipNext = false;
            return;
        }
        if (b == '^') {
            FSkipNext = true;
        } else if (b == '{' || b == '}') {
            FInMarkup = b == '{';
        } else if (b == '\\') {
            FInMarkup = !FInMarkup;  // ends an opening's name, or starts a closing's
        } else if (!FInMarkup && ((b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z'))) {
            FLeftToRight = true;
        } else if ((b == 0xD6 && next >= 0x90) || (b >= 0xD7 && b <= 0xDB) ||
                   (b == 0xEF && next >= 0xAC && next <= 0xBB && next != 0xB8)) {
            // U+0590..U+06FF; U+FB00..U+FDFF and U+FE40..U+FEFF
            FRightToLeft = true;
        }
    }
    bool Mixed() const { return FRightToLeft && FLeftToRight; }

private:
    bool FInMarkup = false;  // in an opening's name (brace to backslash) or a closing's (backslash to brace)
    bool FSkipNext = false;
    bool FRightToLeft = false;
    bool FLeftToRight = false;
};

// Whether the paragraph of a part's marked-up text that runs on from pos
// (to its paragraph mark or the text's end) holds letters of a script that
// is only legible shaped: those the complex-script question counts as
// needing complex rendering (U+0700 to U+0FFF: Syriac, Thaana, N'Ko, the
// Indic scripts, Sinhala, Thai, Lao, Tibetan), or right-to-left letters
// beside digits or Latin letters, whose order on the line only the bidi
// algorithm of the shaping engine tells. The answer is kept for the
// paragraph until the text changes, so that each is read once; a few parts
// keep theirs at a time, as the make-up lays out the main text, apparatus
// and notes by turns.
bool ParagraphNeedsShaping(TFile& text, int32_t pos)
{
    constexpr int32_t Chunk = 4096;  // bytes read at once
    constexpr size_t MostParts = 8;  // answers kept, one per part
    struct TMemo {
        const TFile* Text = nullptr;  // compared, never reached through
        uint64_t Changes = 0;
        int32_t Last = 0;          // the text's length, with Changes telling a new text at the same place
        int32_t From = 0, To = 0;  // the paragraph read, To past its mark
        bool Needs = false;
        TParagraphLetters Letters;
    };
    thread_local std::array<TMemo, MostParts> memos;
    thread_local size_t next = 0;
    for (const TMemo& kept : memos)
        if (kept.Text == &text && kept.Changes == text.Changes() && kept.Last == text.PosLast() && pos >= kept.From &&
            pos < kept.To)
            return kept.Needs;
    auto same = std::find_if(memos.begin(), memos.end(), [&text](const TMemo& m) { return m.Text == &text; });
    TMemo& memo = same != memos.end() ? *same : memos[next++ % MostParts];
    memo = TMemo{&text, text.Changes(), text.PosLast(), pos, pos, false, {}};
    std::vector<char> scratch;
    const int32_t last = text.PosLast();
    for (int32_t at = std::max(pos, 0); at < last; at = memo.To) {
        const int32_t count = std::min(Chunk, last - at);
        const char* bytes = text.ScanBytes(at, count, scratch);
        if (bytes == nullptr) {
            scratch.assign(size_t(count) + 2, 0);
            text.GetString(at, at + count - 1, scratch.data());
            bytes = scratch.data();
        }
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t b = uint8_t(bytes[k]);
            if (b == '\r') {
                memo.To = at + k + 1;
                return memo.Needs;
            }
            const uint8_t next = k + 1 < count ? uint8_t(bytes[k + 1]) : 0;
            // UTF-8 leads of U+0700..U+07FF, and of U+0800..U+0FFF
            if ((b >= 0xDC && b <= 0xDF) || (b == 0xE0 && next >= 0xA0))
                memo.Needs = true;
            memo.Letters.Take(b, next);
            memo.Needs = memo.Needs || memo.Letters.Mixed();
        }
        memo.To = at + count;
    }
    return memo.Needs;
}

// A document's rendering level chooses the engine: 0 classic, 1 and 2
// shaping; at level 0 a paragraph in a script that is only legible shaped
// takes the shaping engine too, when the system offers it. A bare format
// (no document) is laid out classically.
bool UsesShapingEngine(TDCFile& F, TDateiFormatBasic& Format, int32_t Pos)
{
    const auto* doc = dynamic_cast<const TDateiFormat*>(&Format);
    if (doc == nullptr)
        return false;
    return doc->LocalRendering() > 0 || (TDateiFormat::SystemRendering() > 0 && ParagraphNeedsShaping(F, Pos));
}

}  // namespace

void PrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
               TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset,
               TCaretZeile* CaretZeile, uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result,
               TLaidOutLine* Laid)
{
    CountDropCapLines(TS, Format);
    TS.Flags &= uint16_t(~1u);
    TS.MaxUmbruch = 0;
    Result = TLineResult();
    THeaderRefs& refs = HeaderRefs != nullptr ? *HeaderRefs : ::HeaderRefs();
    if (UsesShapingEngine(F, Format, TS.ActPos)) {
        // The shaping engine counts and prints its margin numbers itself.
        uint32_t flags = Flags;
        PrintLineEx(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, flags, refs, Result);
        if (Laid != nullptr)
            *Laid = TLaidOutLine();
        return;
    }
    const int32_t top = TS.YZeile;
    TLaidOutLine laid;
    TClassicLine line(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, Flags, refs);
    line.Run(CaretZeile, Result, &laid);
    const bool beside = AnsichtModus != Ansicht::Edit && (Flags & PrintFlags::MarginColumn) == 0;
    if (beside)
        UncountLine(line.LineAbsatz(), TS);
    if (beside && (Flags & PrintFlags::NoMarginTexts) == 0) {
        const int32_t zeile = ClassicLineSupport::DeciPtField(line.LineAbsatz().A[0].Zeile);
        const TMarginLine margin{top, line.LineSpaceBefore(), DeciPtToFine(std::abs(zeile))};
        PrintMarginColumns(DC, F, Format, line.LineAbsatz(), TS, AnsichtModus, XOffset, Flags, margin,
                           laid.FirstInnerMargin, laid.FirstOuterMargin);
    }
    if (Laid != nullptr)
        *Laid = std::move(laid);
}

bool IsCommandShown(TDCFile& F, int32_t Pos)
{
    // A tag starting at Pos counts.
    const int32_t tag = F.SearchBack(int32_t(std::min<int64_t>(int64_t(Pos) + 2, INT32_MAX)), "{Q\\");
    if (tag < 0)
        return false;
    TMarkupWalker walker(F);
    TCommandStr command;
    walker.GetCommand(tag + 1, command);
    const char first = command.Command.isEmpty() ? 0 : command.Command.front();
    return TAppContext::Current().Global<TLayoutPreferences>().ShowsCommandClass(first);
}

bool IsHangingQuote(char32_t Ch)
{
    return Ch == 34 || Ch == 39 || Ch == 130 || Ch == 132 || (Ch >= 145 && Ch <= 148) ||
           (Ch >= 8216 && Ch <= 8222);
}

char32_t PlainGreekCapital(char32_t c)
{
    struct { char32_t First; char32_t Plain; } const ranges[] = {
        {0x1F08, 0x391}, {0x1F18, 0x395}, {0x1F28, 0x397}, {0x1F38, 0x399},
        {0x1F48, 0x39F}, {0x1F58, 0x3A5}, {0x1F68, 0x3A9},
    };
    for (const auto& r : ranges)
        if (c >= r.First && c <= r.First + 7)
            return r.Plain;
    return c == 0x1FEC ? 0x3A1 : 0;
}
