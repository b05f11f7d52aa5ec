#include "ShapingSupport.h"

#include "../LineDump.h"
#include "core/format/TFontList.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

// Machines take what another machine computed for the same text in the
// same format; a word whose format changes must be analysed for the new
// format, never answered with what the old one gave.

namespace {

// Everything a machine answers about one text, drawn glyphs included.
QString ShapedWordsAnswers(TFMUsp10a& m, TDeviceContext& dc, TRecordingTarget& target, const TOpenTypeString& text)
{
    QString a = QStringLiteral("w=%1/%2 nchar=%3 njust=%4 abc=%5,%6 lang=%7 |")
                    .arg(m.TextBreite(text, 0))
                    .arg(m.TextBreite(text, 1))
                    .arg(m.GetnChar(text))
                    .arg(m.GetnJust(text))
                    .arg(m.ABCA(text))
                    .arg(m.ABCC(text))
                    .arg(dynamic_cast<TFMUsp10OT&>(m).TagLangSys());
    for (int32_t i = 0; i < m.ItemCount(); ++i) {
        for (const uint32_t g : m.ItemGlyphs(i))
            a += ' ' + QString::number(g);
        a += " :";
        for (const int32_t x : m.ItemAdvance(i))
            a += ' ' + QString::number(x);
    }
    target.Clear();
    m.SetJust(700, 0, 0);
    m.Print(dc, QPoint(100, 900), nullptr, text);
    return a + " | " + target.Log().join('|');
}

TOpenTypeString ShapedWordsText(const QString& s)
{
    TOpenTypeString text;
    text.Append(s);
    return text;
}

}  // namespace

// A machine measures a text in one format, its format then changes as a
// run's does (the same format object, set again) and it measures the text
// again: the answers are those of a machine that never kept anything.
TEST(TShapedWords, ChangedFormatIsAnalysedForItself)
{
    struct {
        const char* name;
        std::function<void(TSchrift&)> change;
        bool widthChanges;
    } cases[] = {
        {"size", [](TSchrift& s) { s.Size = 180; }, true},
        {"font", [](TSchrift& s) { s.NID = int16_t(FontList().GetID("DejaVu Serif")); }, true},
        {"bold", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); }, true},
        {"ligatures off", [](TSchrift& s) { s.OTFlags.SetOTFlag(2, 2); }, false},
        {"another feature", [](TSchrift& s) { s.OTFlags.SetOTFlag(5, 1); }, false},
        {"language", [](TSchrift& s) { s.Lang = 0x041F; }, false},
        {"small capitals", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsSmallCaps, true); }, false},
        {"letter spacing", [](TSchrift& s) { s.Wide = 20; }, true},
        {"superscript", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsSuperscript, true); }, true},
        {"right to left", [](TSchrift& s) { s.SetFontStyle(TSchrift::fsRTL, true); }, false},
    };
    const TOpenTypeString text = ShapedWordsText("office affluent fiord 123");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same questions with the store and without it; with it, a
        // second machine first leaves the text of the old format there.
        QString before[2], kept[2];
        for (const bool store : {true, false}) {
            TShapedWords::SetEnabled(store);
            TShapingContext context;
            TRecordingTarget target;
            auto dc = context.DeviceContext(target);
            TSchrift format = TShapingContext::Format("Noto Serif", 120);
            TFMUsp10OT other;
            other.SetSchrift(format, false, 0, true);
            ShapedWordsAnswers(other, *dc, target, text);
            TFMUsp10OT m;
            m.SetSchrift(format, false, 0, true);
            before[store] = ShapedWordsAnswers(m, *dc, target, text);
            c.change(format);
            m.SetSchrift(format, false, 0, true);
            kept[store] = ShapedWordsAnswers(m, *dc, target, text);
        }
        TShapedWords::SetEnabled(true);
        EXPECT_EQ(before[1].toStdString(), before[0].toStdString());
        EXPECT_EQ(kept[1].toStdString(), kept[0].toStdString());
        if (c.widthChanges) {
            EXPECT_NE(kept[1].section('|', 0, 0), before[1].section('|', 0, 0));
        }
    }
}

// The words of a part are laid out, the paragraph's format changes and the
// part is laid out again: lines, carets and drawn glyphs are those of a
// part laid out in the new format from the start.
TEST(TShapedWords, LinesAfterAFormatChangeAreTheNewFormatsLines)
{
    const QByteArray content = "The first office of the affluent fisher is to find the flow of fine words, "
                               "office affluent fiord 1234.\r\nThe first office of the affluent fisher.";
    struct {
        const char* name;
        std::function<void(TLayoutFixture&)> change;
    } cases[] = {
        {"size", [](TLayoutFixture& f) { f.UseFont("Noto Serif", 150); }},
        {"font", [](TLayoutFixture& f) { f.UseFont("Liberation Serif", 120); }},
        {"ligatures off", [](TLayoutFixture& f) { f.Para().Schrift.OTFlags.SetOTFlag(2, 2); }},
        {"language", [](TLayoutFixture& f) { f.Para().Schrift.Lang = 0x041F; }},
        {"letter spacing", [](TLayoutFixture& f) { f.Para().Schrift.Wide = 15; }},
        {"small capitals", [](TLayoutFixture& f) { f.Para().Schrift.SetFontStyle(TSchrift::fsSmallCaps, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDumpSettings s{Ansicht::Printer, 0, PrintFlags::Position};
        s.Engine = 2;
        s.WithCaret = true;
        TLayoutFixture changed(content);
        changed.UseFont("Noto Serif", 120);
        changed.Para().Align = 'B';
        const QStringList first = changed.Dump(s);
        c.change(changed);
        const QStringList again = changed.Dump(s);
        const std::vector<TTextRun> againDrawn = changed.DrawnText(s);
        TLayoutFixture direct(content);
        direct.UseFont("Noto Serif", 120);
        direct.Para().Align = 'B';
        c.change(direct);
        EXPECT_EQ(again, direct.Dump(s));
        const std::vector<TTextRun> directDrawn = direct.DrawnText(s);
        ASSERT_EQ(againDrawn.size(), directDrawn.size());
        for (size_t k = 0; k < directDrawn.size(); ++k) {
            EXPECT_EQ(againDrawn[k].Font.FaceName, directDrawn[k].Font.FaceName) << k;
            EXPECT_EQ(againDrawn[k].Font.Height, directDrawn[k].Font.Height) << k;
            EXPECT_EQ(againDrawn[k].Origin, directDrawn[k].Origin) << k;
            EXPECT_EQ(againDrawn[k].Glyphs, directDrawn[k].Glyphs) << k;
            EXPECT_EQ(againDrawn[k].Advances, directDrawn[k].Advances) << k;
        }
        EXPECT_FALSE(first.isEmpty());
    }
}

// A full store forgets its texts; machines keep what they took.
TEST(TShapedWords, AFullStoreStartsAfresh)
{
    TShapingContext context;
    TSchrift format = TShapingContext::Format("Noto Serif", 120);
    TFMUsp10OT keeper;
    keeper.SetSchrift(format, false, 0, true);
    const TOpenTypeString kept = ShapedWordsText("office");
    const int32_t width = keeper.TextBreite(kept, 0);
    const std::vector<uint32_t> glyphs = keeper.ItemGlyphs(0);
    TFMUsp10OT m;
    m.SetSchrift(format, false, 0, true);
    for (size_t n = 0; n < TShapedWords::Capacity + 10; ++n)
        m.TextBreite(ShapedWordsText(QString::number(n)), 0);
    EXPECT_LE(ShapedWords().Size(), TShapedWords::Capacity);
    EXPECT_EQ(keeper.TextBreite(kept, 0), width);
    EXPECT_EQ(keeper.ItemGlyphs(0), glyphs);
}

// The store belongs to the thread that made it: a machine measuring on
// another thread (while the first one waits) keeps nothing there and finds
// nothing, and measures as on the first thread.
TEST(TShapedWords, AnotherThreadNeitherFindsNorKeeps)
{
    TShapingContext context;
    TSchrift format = TShapingContext::Format("Noto Serif", 120);
    const TOpenTypeString here = ShapedWordsText("office");
    TFMUsp10OT m;
    m.SetSchrift(format, false, 0, true);
    const int32_t width = m.TextBreite(here, 0);
    const size_t kept = ShapedWords().Size();
    int32_t widthThere = 0, shapedThere = 0;
    std::thread other([&] {
        TFMUsp10OT there;
        there.SetSchrift(format, false, 0, true);
        widthThere = there.TextBreite(here, 0);
        there.TextBreite(ShapedWordsText("affluent"), 0);
        shapedThere = there.ShapeCount();
    });
    other.join();
    EXPECT_EQ(widthThere, width);
    EXPECT_EQ(shapedThere, 2) << "both texts shaped on that thread, none found";
    EXPECT_EQ(ShapedWords().Size(), kept);
}
