// Main-text lines of plain prose pages of 40 and 80 lines: LayoutLine per
// line with the stand-in arrangement, and the bytes its snapshots copy per
// page (the running state and the block's line handles; lines are shared).
// Beside them a bare hb_shape of the same line texts with the same font,
// the floor that line layout cannot beat.
#include "BenchContext.h"
#include "HarfBuzzFloor.h"
#include "QrxContainer.h"
#include "core/format/TFontList.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/shaping/TShapeFace.h"
#include "print/pages/TDateiPrint.h"
#include "print/pages/TPageGroup.h"

#include <benchmark/benchmark.h>

#include <hb.h>

#include <memory>

namespace {

// Both benchmarks use this text: it is the paragraph that TProse repeats and the string that the
// bare shaping run measures.
constexpr const char* Sentence = "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani.";

// Fixed answers for the page arrangement; only Page changes, and the callers move it by hand,
// raising it before each BeginPage and setting it to 0 after a ResetLayout.
class TBenchGroup : public TPageGroup {
public:
    int32_t nSeite() const override { return Page; }
    int32_t ConsolidatedPages() const override { return 0; }
    int32_t SeitenBreite() const override { return 2100; }
    double Zoom() const override { return 1.0; }
    TPrintDevice* PrintDevice() const override { return nullptr; }
    bool BackgroundActivity() const override { return false; }
    uint8_t FileSync() const override { return 0; }
    int32_t Page = 0;
};

QByteArray Container(const QByteArray& text)
{
    return QrxContainer({
        {"Fonts", "|1|Liberation Serif|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Text", text},
        {"HeaderFooter", "Edition\r\n\r\n\r\n"},
        {"Notes1", ""},
        {"Apparatus1", ""},
    });
}

// The member order matters: P holds the address of Group and is declared last, so it is destroyed
// before Group and Context.
struct TProse {
    explicit TProse(int32_t lines)
    {
        // Four paragraphs for each line wanted on the page, so 40 lines give 160 paragraphs and
        // the text covers several pages before the benchmark has to start again.
        QByteArray text;
        for (int32_t i = 0; i < 4 * lines; ++i)
            text += QByteArray(Sentence) + "\r\n";
        const QByteArray bytes = Container(text);
        Doc = TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        P = std::make_unique<TDateiPrint>(&Group, Doc, nullptr);
        P->ResetLayout();
        // Room for the given number of lines of the first line's height.
        ++Group.Page;
        // A trial page with a single line, laid out only to learn the line height in this font.
        // The height must be read before ClosePage.
        P->BeginPage();
        P->BeginPageParts();
        P->LayoutLine();
        const int32_t line = P->TxtSpB().Z(1).Hoehe();
        P->ClosePage();
        // The division by 1000 truncates, and the added 1 makes up for the lost fraction so the
        // last line still fits. A height of 45010 with 40 lines gives 1800400 / 1000 = 1800, then
        // 1801 below PageTop.
        Doc->Format->PageBottom = Doc->Format->PageTop + int32_t(int64_t(line) * lines / 1000) + 1;
        // The page bottom has changed and the trial page has used up text, so layout goes back to
        // the start and the first measured page is page 1 again.
        P->ResetLayout();
        Group.Page = 0;
    }
    TBenchContext Context;
    TBenchGroup Group;
    TDatei* Doc = nullptr;
    std::unique_ptr<TDateiPrint> P;
};

// One iteration is one whole page.
void BM_LayoutLine(benchmark::State& state)
{
    TProse prose(int32_t(state.range(0)));
    TDateiPrint& p = *prose.P;
    int64_t lines = 0;
    int64_t copied = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        ++prose.Group.Page;
        p.BeginPage();
        p.BeginPageParts();
        while (p.CanContinueOnPage()) {
            // The bytes are calculated, not measured, and are added before the line is laid out.
            // The handle part grows with the lines already on the page: if nZ runs from 0 to 39,
            // the page adds 1 + 2 + ... + 40 = 820 handles.
            copied += int64_t(sizeof(TTxtlSt)) + int64_t(p.TxtSpB().nZ() + 1) * int64_t(sizeof(std::shared_ptr<TSpZeile>));
            p.LayoutLine();
            if (p.GesamtHoehe < 0)
                p.TakeBackOverflow();
        }
        p.ApplyKeepRules();
        // Read after the keep rules have run and before ClosePage.
        lines += p.nZeile;
        ++pages;
        p.ClosePage();
        // The text is used up when the position is within 6 bytes of its end. The restart is kept
        // out of the measured time.
        if (p.L0.StB.ActPos >= p.TxtFile()->PosLast() - 6) {
            state.PauseTiming();
            p.ResetLayout();
            prose.Group.Page = 0;
            state.ResumeTiming();
        }
    }
    // An inverted rate is elapsed time divided by the count, so this reads as seconds per line.
    state.counters["time/line"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lines/page"] = double(lines) / double(std::max<int64_t>(pages, 1));
    state.counters["snapshot bytes/page"] = double(copied) / double(std::max<int64_t>(pages, 1));
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_LayoutLine)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_BareHbShapeOfTheLines(benchmark::State& state)
{
    TBenchContext context;
    TSchrift format = DefaultSchrift;
    format.NID = int16_t(FontList().GetID(QStringLiteral("Liberation Serif")));
    format.Size = 120;
    const TShapeFont& font = *ScriptCaches().Font(ScriptCaches().Get(format));
    const QString text = QString::fromLatin1(Sentence);
    // One buffer serves all calls, so its creation is not part of the measured time.
    hb_buffer_t* buffer = hb_buffer_create();
    const int32_t lines = int32_t(state.range(0));
    for (auto _ : state) {
        // One iteration shapes as many sentences as the page in BM_LayoutLine has lines, which
        // makes the two times per iteration comparable.
        for (int32_t i = 0; i < lines; ++i) {
            ShapeOnce(buffer, font.Font(), text);
        }
    }
    hb_buffer_destroy(buffer);
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
    state.counters["time/line"] = benchmark::Counter(double(int64_t(state.iterations()) * lines),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareHbShapeOfTheLines)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
