/*
 * Most tests here run the same input with the caches switched off and on through TMemoSwitch and
 * require equal results: Answers turns a machine's replies into one line per step, the line test
 * compares dumps, and the itemizing test compares items field by field. Random input comes from
 * fixed seeds, so both runs see the same questions. The other tests look at the size of the memo
 * and at the rule for pairs of ASCII characters.
 */
#include "ShapingSupport.h"

#include "../LineDump.h"
#include "core/markup/TCaretZeile.h"
#include "layout/fonts/TDesignSchriftShare.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/TAppContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/shaping/ScriptItemize.h"
#include "platform/shaping/TShapeMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

// Items are shaped once and answered from the memo after, machines of one
// format share its design font and font state, and texts analysed once are
// taken by every machine after; these tests compare everything the
// machines and lines answer with the answers when every item is shaped
// afresh and every machine loads and analyses for itself.

namespace {

// Sets four switches that are shared by all machines, for the length of a scope, so a failed
// ASSERT that leaves the test early still turns them on again. The destructor does not restore the
// former values but sets them to true. Do not nest it: an inner switch that ends inside an outer
// TMemoSwitch(false) would leave the caches on for the rest of the outer scope.
class TMemoSwitch {
public:
    explicit TMemoSwitch(bool on)
    {
        TShapeMemo::SetEnabled(on);
        TDesignSchriftShare::SetEnabled(on);
        SetScriptItemizeMemo(on);
        TShapedWords::SetEnabled(on);
    }
    ~TMemoSwitch()
    {
        TShapeMemo::SetEnabled(true);
        TDesignSchriftShare::SetEnabled(true);
        SetScriptItemizeMemo(true);
        TShapedWords::SetEnabled(true);
    }
};

// A negative secondRangeAt gives a text with one range; otherwise the characters from that
// position on are appended under other flags. With 7, "Gallia est omnis divisa " is split into
// "Gallia " and "est omnis divisa ".
TOpenTypeString ShapeMemoTestText(const QString& s, int32_t secondRangeAt = -1)
{
    TOpenTypeString text;
    if (secondRangeAt < 0) {
        text.Append(s);
        return text;
    }
    text.Append(s.left(secondRangeAt));
    TOTFlags flags;
    flags.SetOTFlag(3, 1);
    text.SetCurrentFlag(flags);
    text.Append(s.mid(secondRangeAt));
    return text;
}

// The first three texts are close to each other on purpose: the second lacks only the last blank,
// and the third has the same characters as the first but a second range of flags. An answer kept
// for one of them must not be given for another.
std::vector<TOpenTypeString> Texts()
{
    return {
        ShapeMemoTestText("Gallia est omnis divisa "),
        ShapeMemoTestText("Gallia est omnis divisa"),
        ShapeMemoTestText("Gallia est omnis divisa ", 7),
        ShapeMemoTestText("AVAVA office "),
        ShapeMemoTestText(QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ")),
        ShapeMemoTestText(QString::fromUtf16(u"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 ")),
        ShapeMemoTestText(QString::fromUtf16(u"abc \u05E9\u05DC\u05D5\u05DD 123 def")),
        ShapeMemoTestText("123 456 "),
        ShapeMemoTestText(" "),
        ShapeMemoTestText(""),
    };
}

// One machine through a seeded sequence of questions and changes; every
// answer as a line of text.
QStringList Answers(const QString& family, bool openType, uint32_t seed, bool memoised)
{
    // Declared first and so destroyed last: the setting holds before the context and the machine
    // are made and until they are gone.
    TMemoSwitch memo(memoised);
    TShapingContext context;
    TRecordingTarget target;
    auto dc = context.DeviceContext(target);
    TSchrift format = TShapingContext::Format(family, 120);
    TSchrift rtlFormat = format;
    rtlFormat.SetFontStyle(TSchrift::fsRTL, true);
    std::unique_ptr<TFMUsp10a> machine;
    if (openType)
        machine = std::make_unique<TFMUsp10OT>();
    else
        machine = std::make_unique<TFMUsp10a>();
    TFMUsp10a& m = *machine;
    m.SetSchrift(format, false, 0, true);
    const std::vector<TOpenTypeString> texts = Texts();
    // The draws must depend on nothing but the seed. A draw made to depend on memoised or on an
    // answer of the machine would shift all later draws, and the two runs would no longer ask the
    // same questions.
    std::mt19937 rng(seed);
    QStringList out;
    for (int step = 0; step < 400; ++step) {
        const TOpenTypeString& s = texts[rng() % texts.size()];
        const uint32_t op = rng() % 13;
        QString a = QString::number(op) + ':';
        switch (op) {
        case 0: a += QString::number(m.TextBreite(s, int32_t(rng() % 3))); break;
        case 1: a += QStringLiteral("%1 %2 %3").arg(m.GetnChar(s)).arg(m.GetnJust(s)).arg(m.GetnArabJust(s)); break;
        case 2: a += QStringLiteral("%1 %2").arg(m.ABCA(s)).arg(m.ABCC(s)); break;
        case 3: m.Measure(s); a += QString::number(m.IsRTL()); break;
        // Changes like this one write only their number to the line. Their effect shows in later
        // answers, as one machine keeps its state through all 400 steps.
        case 4: m.SetInvertDirection(rng() % 2 == 0); break;
        case 5:
            if (rng() % 4 == 0)
                rng() % 2 == 0 ? m.InvertPreBoundDir() : m.InvertPostBoundDir();
            break;
        case 6: {
            const double amounts[][3] = {{0, 0, 0}, {1500, 0, 0}, {0, 0, 800}, {700, 2500, 300}};
            const auto& j = amounts[rng() % 4];
            m.SetJust(j[0], j[1], j[2]);
            break;
        }
        case 7: {
            TCaretZeile cz;
            cz.RTL = rng() % 2 == 0;
            cz.Pos.resize(size_t(s.Len()) + 3);  // as the run texts make room
            m.GetCaretPoss(*dc, cz, 100, s, true);
            // Every entry is written out, so one that is filled in one run and left alone in the
            // other shows up as a difference.
            for (size_t i = 0; i < cz.Pos.size(); ++i)
                a += QStringLiteral(" %1/%2/%3").arg(cz.Pos[i].FX1).arg(cz.Pos[i].FX2).arg(cz.Pos[i].Flg);
            break;
        }
        case 8: {
            int32_t y = 0, descent = 0;
            m.GetBlackBox(s, y, descent);
            a += QStringLiteral("%1 %2").arg(y).arg(descent);
            break;
        }
        case 9:
            target.Clear();
            m.Print(*dc, QPoint(200, 900), nullptr, s);
            a += target.Log().join('|');
            break;
        case 10:
            // About one step in 104 (13 * 8) changes the format, some four times in a run, which
            // leaves long stretches where state kept for one format can build up.
            if (rng() % 8 == 0) {
                const bool rtl = rng() % 2 == 0;
                m.SetSchrift(rtl ? rtlFormat : format, rng() % 2 == 0, 0, true);
            }
            break;
        case 11:
            // ItemCount and ItemVisAttr take no text, so GetnChar is asked first to make s the
            // text they answer for.
            a += QString::number(m.GetnChar(s));
            for (int32_t i = 0; i < m.ItemCount(); ++i)
                for (const uint16_t v : m.ItemVisAttr(i))
                    a += ' ' + QString::number(v);
            break;
        default: a += QString::number(m.TextBreite(s, 1)) + ' ' + QString::number(m.TextBreite(s, 0)); break;
        }
        out << a;
    }
    return out;
}

}  // namespace

TEST(TShapeMemo, MachinesAnswerAsWithFreshShaping)
{
    for (const QString family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Serif")})
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            // Even seeds run the whole sequence on TFMUsp10OT, odd ones on TFMUsp10a, so each
            // family gets six sequences of either class.
            const bool openType = seed % 2 == 0;
            SCOPED_TRACE(QStringLiteral("%1 seed %2").arg(family).arg(seed).toStdString());
            const QStringList fresh = Answers(family, openType, seed, false);
            const QStringList memoised = Answers(family, openType, seed, true);
            ASSERT_EQ(fresh.size(), memoised.size());
            for (qsizetype i = 0; i < fresh.size(); ++i)
                ASSERT_EQ(memoised[i].toStdString(), fresh[i].toStdString()) << "step " << i;
        }
}

TEST(TShapeMemo, AnItemIsShapedOncePerFontAndText)
{
    TShapingContext context;
    TShapeMemo& memo = TAppContext::Current().Global<TShapeMemo>();
    TSchrift format = TShapingContext::Format("Noto Serif", 120);
    TFMUsp10OT m;
    m.SetSchrift(format, false, 0, true);
    // Sizes are compared with each other and not with fixed numbers, since the memo may hold
    // entries already. The test needs the memo switched on, which is how TMemoSwitch leaves it.
    const size_t before = memo.Size();
    m.TextBreite(ShapeMemoTestText("Gallia "), 0);
    const size_t once = memo.Size();
    EXPECT_GT(once, before);
    // A second machine has no results of its own for this text, so an unchanged size means that it
    // found the first machine's entry.
    TFMUsp10OT other;
    other.SetSchrift(format, false, 0, true);
    other.TextBreite(ShapeMemoTestText("Gallia "), 0);
    EXPECT_EQ(memo.Size(), once) << "another machine, the same font and text";
    TSchrift larger = TShapingContext::Format("Noto Serif", 240);
    other.SetSchrift(larger, false, 0, true);
    other.TextBreite(ShapeMemoTestText("Gallia "), 0);
    EXPECT_GT(memo.Size(), once) << "another size is shaped for itself";
}

// Whole lines of both shaping levels, left-to-right and right-to-left
// paragraphs, left-aligned and justified: breaks, heights, caret entries,
// elements and what was drawn.
TEST(TShapeMemo, LinesAreTheLinesOfFreshShaping)
{
    // Two paragraphs, the second with Hebrew and Arabic words as UTF-8 bytes. Keep the blanks
    // after the escapes: a hex escape runs on over every hex digit that follows, so "\x9D" with
    // "abc" directly behind it would be read as one escape.
    const QByteArray content =
        "Gallia est omnis divisa in partes tres, quarum unam {W1\\incolunt\\W} Belgae, aliam Aquitani, tertiam "
        "qui ipsorum lingua Celtae, nostra Galli appellantur. AVAVA office affluent 1234 567.\r\n"
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D abc 123 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
        "\xD8\xA8\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 "
        "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae 42.\r\n";
    for (const int32_t engine : {1, 2})
        for (const bool rtl : {false, true})
            for (const char align : {'L', 'B'}) {
                SCOPED_TRACE(QStringLiteral("engine %1 rtl %2 align %3").arg(engine).arg(rtl).arg(align).toStdString());
                QStringList dumps[2];
                for (const bool memoised : {false, true}) {
                    // The fixture and the target are made anew under each setting, so nothing they
                    // hold passes from the fresh run, dumps[0], to the memoised one, dumps[1].
                    TMemoSwitch memo(memoised);
                    TLayoutFixture f(content);
                    f.UseFont("DejaVu Sans", 110);
                    f.Para().Align = align;
                    f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, rtl);
                    TRecordingTarget target;
                    TDumpSettings s;
                    s.Engine = engine;
                    s.WithCaret = true;
                    s.WithElements = true;
                    s.Target = &target;
                    s.Flags = PrintFlags::Position;
                    dumps[memoised] = f.Dump(s);
                    dumps[memoised] << target.Log();
                }
                EXPECT_EQ(dumps[1].join('\n').toStdString(), dumps[0].join('\n').toStdString());
            }
}

// A run's text takes a printable ASCII character after another without
// itemizing in a left-to-right text: every such pair must be one item.
TEST(TFMUsp10, PrintableAsciiPairsAreOneItemLeftToRight)
{
    for (char16_t a = 0x20; a <= 0x7E; ++a)
        for (char16_t b = 0x20; b <= 0x7E; ++b) {
            const QChar chars[] = {QChar(a), QChar(b)};
            const QString pair(chars, 2);
            // Two entries stand for one item: the item itself and the one that closes the list.
            // The loops cover 95 * 95 = 9025 pairs.
            ASSERT_EQ(ScriptItemize(pair, 0, {}).size(), 2u) << pair.toStdString();
        }
    TShapingContext context;
    TSchrift format = TShapingContext::Format("Noto Serif", 120);
    TFMUsp10OT m;
    m.SetSchrift(format, false, 0, true);
    EXPECT_TRUE(m.AcceptNext(QStringLiteral("abc"), U'1'));
    EXPECT_FALSE(m.AcceptNext(QStringLiteral("abc"), U'\u05D0')) << "not ASCII: itemized";
    m.InvertPostBoundDir();
    // With the boundary after the text inverted, a closing bracket at the end may take another
    // direction than the letters before it. The expected answer is therefore taken from Accept on
    // the whole text and not written as true or false.
    EXPECT_EQ(m.AcceptNext(QStringLiteral("a1"), U')'), m.Accept(QStringLiteral("a1)")));
}

// Short texts are itemized from a memo: random texts of mixed scripts,
// digits, marks, blanks and a supplementary character, asked twice, in
// both base levels and with every boundary inversion.
TEST(TShapeMemo, ItemizingFromTheMemoGivesTheFreshItems)
{
    const QString alphabet = QString::fromUtf16(u"ab Z19,.-()\u05D0\u05D1\u0628\u0633\u0301\u03B1\u200F\u2067 ");
    // Kept out of the alphabet because it takes two UTF-16 units: picking single units from the
    // alphabet would tear it into lone surrogates.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    std::mt19937 rng(5);
    for (int n = 0; n < 3000; ++n) {
        QString text;
        // Lengths run from 0 to 11, so the empty text is asked too.
        const int length = int(rng() % 12);
        for (int k = 0; k < length; ++k)
            text += rng() % 15 == 0 ? emoji : QString(alphabet[qsizetype(rng() % alphabet.size())]);
        const uint8_t level = uint8_t(rng() % 2);
        const TItemizeControl control{rng() % 3 == 0, rng() % 3 == 0};
        std::vector<TScriptItem> fresh;
        {
            // The inner block ends the switch before the loop below, whose calls must run with the
            // memo on.
            TMemoSwitch memo(false);
            fresh = ScriptItemize(text, level, control);
        }
        // The second ask can be answered from what the first one stored, so both the storing and
        // the finding are compared with the fresh items.
        for (int ask = 0; ask < 2; ++ask) {
            const std::vector<TScriptItem> items = ScriptItemize(text, level, control);
            // Stops the test on a different count, as the loop below indexes fresh by the
            // positions of items.
            ASSERT_EQ(items.size(), fresh.size()) << text.toStdString();
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(items[i].iCharPos, fresh[i].iCharPos);
                EXPECT_EQ(items[i].a.Script, fresh[i].a.Script);
                EXPECT_EQ(items[i].a.ScriptTag, fresh[i].a.ScriptTag);
                EXPECT_EQ(items[i].a.Level, fresh[i].a.Level);
                EXPECT_EQ(items[i].a.fRTL, fresh[i].a.fRTL);
                EXPECT_EQ(items[i].a.fLayoutRTL, fresh[i].a.fLayoutRTL);
            }
        }
    }
}
