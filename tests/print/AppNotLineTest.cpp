/*
 * Checks where DrawAppNotLine puts the separating line, how thick it is and when it is left out.
 * Each case sets the measures of a notes part and an apparatus part, draws into a recording target
 * and compares the log with one expected entry. Both parts come from an opened fixture document
 * and are shared by the cases, so the loop writes the fields anew each time. The device context's
 * pen must be the same after the call as before.
 */
#include "print/AppNotLine.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "PrintTestSupport.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

// Fills only the four fields of A[0] that the cases vary; the rest keep the defaults of TAbsatz.
// Measures are in 1/10 mm, so 200 is 20 mm or 2000 logical units.
TAbsatz ParagraphAt(int32_t vonRand, int32_t breite, int32_t left, char align)
{
    TAbsatz a;
    a.A[0].VonRand = vonRand;
    a.A[0].Breite = breite;
    a.A[0].Left = left;
    a.A[0].Align = align;
    return a;
}

}  // namespace

// The notes part's block starts 20 mm from the margin and is 150 mm wide;
// its line runs from 0 to 50 mm, the apparatus part's from 0 to 80 mm.
// Logical units are 1/100 mm; Y is 100 mm.
TEST(DrawAppNotLine, DrawsTheBetterLineInItsFrame)
{
    // Mirrored, the block starts at 21000 - 2000 - 15000 = 4000. The 5000 wide line leaves 10000
    // of the block's width free, and alignment shifts it by that much: 'I' to 14000, 'P' to -6000.
    // A distance of 72 is 7.2 pt or 2.54 mm, which lifts the line from 10000 to 9746. An indent of
    // 100 adds 1000, from 2000 to 3000.
    struct {
        const char* name;
        int32_t anBreite, lineBreite;  // thickness of AN's and ANLine's line, 1/10 mm
        bool withANLine;
        int32_t columns;
        int32_t mirror;  // 1/100 mm
        int32_t abst;    // 1/10 pt
        std::optional<TAbsatz> absatz;
        QString want;  // the log line, empty when nothing is drawn
    } cases[] = {
        {"thickness 0 draws nothing", 0, 5, false, 0, 0, 0, {}, ""},
        {"without ANLine the part's own line", 3, 5, false, 0, 0, 0, {}, "lines solid w30 #000000 2000,10000 7000,10000"},
        {"a thicker ANLine wins", 3, 5, true, 0, 0, 0, {}, "lines solid w50 #000000 2000,10000 10000,10000"},
        {"a thicker own line wins", 6, 5, true, 0, 0, 0, {}, "lines solid w60 #000000 2000,10000 7000,10000"},
        {"columns use the section's margin", 3, 0, false, 2, 0, 0, {}, "lines solid w30 #000000 3000,10000 8000,10000"},
        {"mirrored page", 3, 0, false, 0, 21000, 0, {}, "lines solid w30 #000000 4000,10000 9000,10000"},
        {"distance above the block", 3, 0, false, 0, 0, 72, {}, "lines solid w30 #000000 2000,9746 7000,9746"},
        {"indented paragraph moves the line", 3, 0, false, 0, 0, 0, ParagraphAt(200, 1500, 100, 'L'),
         "lines solid w30 #000000 3000,10000 8000,10000"},
        {"inner alignment on a mirrored page", 3, 0, false, 0, 21000, 0, ParagraphAt(200, 1500, 0, 'I'),
         "lines solid w30 #000000 14000,10000 19000,10000"},
        {"outer alignment on a mirrored page", 3, 0, false, 0, 21000, 0, ParagraphAt(200, 1500, 0, 'P'),
         "lines solid w30 #000000 -6000,10000 -1000,10000"},
        {"alignment does not move an unmirrored line", 3, 0, false, 0, 0, 0, ParagraphAt(200, 1500, 0, 'I'),
         "lines solid w30 #000000 2000,10000 7000,10000"},
    };
    TDocumentTest t;
    TDatei* D = TEditionFixture(4).Open();
    TNotFile* AN = FirstPartOf<TNotFile>(*D);
    TAppFile* ANLine = FirstPartOf<TAppFile>(*D);
    // Both pointers are dereferenced in the loop, so a fixture without one of these parts must end
    // the test here.
    ASSERT_NE(AN, nullptr);
    ASSERT_NE(ANLine, nullptr);
    TFontStore fonts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AN->Ab.A[0].VonRand = 200;
        AN->Ab.A[0].Breite = 1500;
        AN->Ab.A[0].Left = 0;
        AN->Ab.A[0].Right = 1500;
        // With columns the line takes its start from the section, 300 or 30 mm, instead of the
        // paragraph's 200; the two differ so that the log tells which was used.
        AN->Abschnitt.nSpalten = c.columns;
        AN->Abschnitt.VonRand = 300;
        AN->Abschnitt.Breite = 1000;
        AN->Linie = {0, 500, c.abst, c.anBreite};
        // Longer than the notes part's line, 800 against 500, so the end point shows which line
        // was chosen: 10000 or 7000.
        ANLine->Linie = {0, 800, c.abst, c.lineBreite};
        TRecordingTarget target;
        TDeviceContext dc(target, fonts);
        const TPen before = dc.Pen();
        // The height is passed in hundredths of a logical unit: 1000000 appears as 10000 in the
        // log. A null ANLine leaves only the part's own line, and a null paragraph means no extra
        // indent or alignment.
        DrawAppNotLine(dc, AN, c.withANLine ? ANLine : nullptr, c.mirror, 1000000,
                       c.absatz ? &*c.absatz : nullptr);
        // Joining the entries makes a second, unwanted drawing call fail too, and an empty log
        // equals the empty string of the case that draws nothing.
        EXPECT_EQ(target.Log().join('|'), c.want);
        EXPECT_EQ(dc.Pen(), before);
    }
}
