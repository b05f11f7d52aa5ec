#include "ShapingSupport.h"

#include "core/format/TFontList.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shapingreuse/TFontMachinePool.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"

#include <gtest/gtest.h>

#include <functional>

// A machine given back to the pool serves the next run, whose format may
// differ in anything: it must answer as a machine just made, never with the
// font, size, features, language or justification of its former run.

namespace {

// Everything a machine answers about one text, drawn glyphs included.
QString PoolAnswers(TFontMachine& machine, TDeviceContext& dc, TRecordingTarget& target, const TOpenTypeString& text)
{
    auto& m = dynamic_cast<TFMUsp10OT&>(machine);
    QString a = QStringLiteral("w=%1/%2 nchar=%3 njust=%4 abc=%5,%6 rtl=%7 lang=%8 asc=%9 desc=%10 em=%11 |")
                    .arg(m.TextBreite(text, 0))
                    .arg(m.TextBreite(text, 1))
                    .arg(m.GetnChar(text))
                    .arg(m.GetnJust(text))
                    .arg(m.ABCA(text))
                    .arg(m.ABCC(text))
                    .arg(m.TextIsRTL(text))
                    .arg(m.TagLangSys())
                    .arg(m.GetAscent())
                    .arg(m.GetDescent())
                    .arg(m.EMWidth());
    for (int32_t i = 0; i < m.ItemCount(); ++i) {
        for (const uint32_t g : m.ItemGlyphs(i))
            a += ' ' + QString::number(g);
        a += " :";
        for (const int32_t x : m.ItemAdvanceJustify(i))
            a += ' ' + QString::number(x);
    }
    target.Clear();
    m.Print(dc, QPoint(100, 900), nullptr, text);
    return a + " | " + target.Log().join('|');
}

TOpenTypeString PoolText(const QString& s)
{
    TOpenTypeString text;
    text.Append(s);
    return text;
}

}  // namespace

// A run measures, justifies and draws a text and inverts its direction;
// its machine goes back to the pool and is taken for a run in another
// format or paragraph direction (or the same), which asks the same without
// justification, after setting the direction as a line does: the answers
// are those of a machine just made for that run.
TEST(TFontMachinePool, ATakenMachineAnswersForItsNewFormatOnly)
{
    struct {
        const char* name;
        std::function<void(TSchrift&)> change;
        bool paraRTL;
    } cases[] = {
        {"same format", [](TSchrift&) {}, false},
        {"right-to-left paragraph", [](TSchrift&) {}, true},
        {"size", [](TSchrift& s) { s.Size = 180; }, false},
        {"font", [](TSchrift& s) { s.NID = int16_t(FontList().GetID("DejaVu Serif")); }, false},
        {"bold", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); }, false},
        {"ligatures off", [](TSchrift& s) { s.OTFlags.SetOTFlag(2, 2); }, false},
        {"language", [](TSchrift& s) { s.Lang = 0x041F; }, false},
        {"letter spacing", [](TSchrift& s) { s.Wide = 20; }, false},
        {"superscript", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsSuperscript, true); }, false},
        {"right to left", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsRTL, true); }, false},
    };
    const TOpenTypeString text = PoolText("office affluent fiord 123");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapingContext context;
        TRecordingTarget target;
        auto dc = context.DeviceContext(target);
        TFontMachinePool& pool = FontMachinePool();
        TSchrift former = TShapingContext::Format("Noto Serif", 120);
        TSchrift next = former;
        c.change(next);

        TFMUsp10OT fresh;
        fresh.SetSchrift(next, c.paraRTL, 0, true);
        fresh.SetInvertDirection(false);
        const QString want = PoolAnswers(fresh, *dc, target, text);

        {
            TFontMachinePool::TMachine m = pool.Take(true, former);
            m->SetSchrift(former, false, 0, true);
            m->SetJust(450, 0, 30);
            PoolAnswers(*m, *dc, target, PoolText("former words"));
            m->SetInvertDirection(true);
            m->InvertPostBoundDir();
        }
        ASSERT_EQ(pool.Kept(true), 1u);
        TFontMachinePool::TMachine m = pool.Take(true, next);
        EXPECT_EQ(pool.Kept(true), 0u) << "the kept machine was taken";
        m->SetSchrift(next, c.paraRTL, 0, true);
        m->SetInvertDirection(false);
        EXPECT_EQ(PoolAnswers(*m, *dc, target, text).toStdString(), want.toStdString());
    }
}

// Machines of one kind never serve the other, and a machine of the asked
// format is preferred to the one given back last.
TEST(TFontMachinePool, TakesTheKindAskedAndPrefersItsFormat)
{
    TShapingContext context;
    TFontMachinePool& pool = FontMachinePool();
    TSchrift serif = TShapingContext::Format("Noto Serif", 120);
    TSchrift sans = TShapingContext::Format("DejaVu Sans", 120);
    const TFontMachine* serifMachine = nullptr;
    {
        // The sans machine goes back last (locals go in reverse order).
        TFontMachinePool::TMachine b = pool.Take(true, sans);
        TFontMachinePool::TMachine a = pool.Take(true, serif);
        a->SetSchrift(serif, false, 0, true);
        b->SetSchrift(sans, false, 0, true);
        serifMachine = a.get();
    }
    ASSERT_EQ(pool.Kept(true), 2u);
    TFontMachinePool::TMachine plain = pool.Take(false, serif);
    EXPECT_NE(dynamic_cast<TFMUsp10a*>(plain.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TFMUsp10OT*>(plain.get()), nullptr);
    EXPECT_EQ(pool.Kept(true), 2u);
    TFontMachinePool::TMachine again = pool.Take(true, serif);
    EXPECT_EQ(again.get(), serifMachine);
}

// Without the shaped words every machine is made and freed, for comparing
// with machines that keep nothing.
TEST(TFontMachinePool, KeepsNothingWhileTheStoreIsOff)
{
    TShapingContext context;
    TShapedWords::SetEnabled(false);
    TFontMachinePool& pool = FontMachinePool();
    TSchrift format = TShapingContext::Format("Noto Serif", 120);
    {
        TFontMachinePool::TMachine m = pool.Take(true, format);
        m->SetSchrift(format, false, 0, true);
    }
    const size_t kept = pool.Kept(true);
    TShapedWords::SetEnabled(true);
    EXPECT_EQ(kept, 0u);
}
