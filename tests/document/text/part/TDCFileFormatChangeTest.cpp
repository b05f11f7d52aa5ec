// Format changes, checked by the format at every visible character before
// and after the rewrite: an oracle that does not know how spans are written.
#include "tests/document/text/FormatTestSupport.h"

#include "core/format/TMargin.h"
#include "document/text/part/TDCFile.h"
#include "platform/TAppContext.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One entry per visible character. Snapshots taken before and after a change are compared by
// index, because writing spans moves byte positions but must neither add, drop nor reorder visible
// characters.
struct TCharFormat {
    // Byte position at the time of the snapshot; it is stale after the next edit.
    int32_t pos;
    bool plain;  // in main or margin text, inside no other area
    bool margin;
    bool paragraphEnd;
    TSchrift format;
};

std::vector<TCharFormat> Formats(TDCFile& part)
{
    std::vector<TCharFormat> out;
    for (const int32_t p : VisibleCharacters(part)) {
        TSchrift s;
        part.Pos2Schrift(p, s);
        const bool plain = part.Pos2Flag(p).NoOthers(TTextFlags::KindSet(
            TTextFlags::KindText, TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin));
        out.push_back({p, plain, part.Pos2BerFlag(p) != 1, part.GetChar(p) == '\r' && part.GetChar(p + 1) == '\n', s});
    }
    return out;
}

// Cuts the one leading byte and the five trailing bytes around the content. Position 1 is
// therefore the first byte of the content, and PosLast() - 5, used as range end in the tests, lies
// just behind its last byte.
QByteArray DCFileFormatChangeTestBody(TDCFile& part)
{
    const QByteArray text = PartText(part);
    return text.mid(1, text.size() - 6);
}

int32_t DCFileFormatChangeTestFind(TDCFile& part, const char* what)
{
    return part.Search(0, what);
}

TSchrift Bold()
{
    TSchrift s;
    // Undefine comes first so that bold is the only attribute the change carries; sizes and other
    // styles in the range then stay as they are.
    s.Undefine();
    s.SetFontStyle(TSchrift::fsBold, true);
    return s;
}

}  // namespace

TEST(TDCFileFormatChange, ChangeSchriftOracle)
{
    TTestContext test;
    TFormatDatei doc(false);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        auto part = FormatPart(&doc, gen.Body(4));
        const std::vector<TCharFormat> before = Formats(*part);
        const QString visible = VisibleText(*part);
        // The ends lie in plain or margin text: an end inside another area
        // moves out of it.
        std::vector<size_t> ends;
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i].plain)
                ends.push_back(i);
        ASSERT_GE(ends.size(), 2u);
        // Random(n) yields 0 to n - 1. With 5 ends, ea is at most 3, and the second draw then has
        // only index 4 to pick, so b lies behind a and the range is never empty.
        const size_t ea = size_t(gen.Random(int(ends.size()) - 1));
        const size_t a = ends[ea];
        const size_t b = ends[ea + 1 + size_t(gen.Random(int(ends.size() - ea - 1)))];
        TSchrift NS;
        NS.Undefine();
        // Hidden is only switched off here. Switching it on would take characters out of the
        // visible text, and the comparison by index would no longer line up.
        switch (gen.Random(4)) {
        case 0: NS.SetFontStyle(TSchrift::fsBold, true); break;
        case 1: NS.Size = 170; break;
        case 2: NS.SetFontStyle(TSchrift::fsItalic, false); NS.Size = 90; break;
        default: NS.SetFontStyle(TSchrift::fsHidden, false); break;
        }
        // Margin text changes only if both ends lie in the same margin area. Otherwise the range
        // applies to main text, and margin text between the ends has to keep its format.
        const bool marginMode = before[a].margin && before[b].margin
                                && part->Pos2PosMargin(before[a].pos) == part->Pos2PosMargin(before[b].pos);
        const QByteArray old = PartText(*part);
        part->ChangeSchrift(before[a].pos, before[b].pos, NS, 0, true);
        const std::vector<TCharFormat> after = Formats(*part);
        // Has to stop the test on a mismatch, because the loop below indexes both snapshots with
        // the same i.
        ASSERT_EQ(after.size(), before.size()) << old.constData() << "\n" << PartText(*part).constData();
        ASSERT_EQ(VisibleText(*part), visible);
        ASSERT_EQ(BalanceFault(DCFileFormatChangeTestBody(*part)), QString()) << old.constData() << "\n" << PartText(*part).constData();
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i].paragraphEnd)
                continue;
            TSchrift want = before[i].format;
            // The end b is exclusive: with a = 3 and b = 6, characters 3, 4 and 5 are candidates.
            // Of these, marginMode picks either those in margin text or those in main text.
            const bool inside = i >= a && i < b && (marginMode ? before[i].margin : !before[i].margin);
            if (inside)
                want.Modify(NS);
            ASSERT_TRUE(after[i].format.IsEqual(want))
                << "character " << i << (inside ? " inside" : " outside") << "\n" << old.constData() << "\n"
                << PartText(*part).constData();
        }
    }
}

// The first call writes a span only where the paragraph's own format differs: ab already has size
// 140 from its P area, cd does not. The second call adds bold to the existing span of cd instead
// of nesting another one.
TEST(TDCFileFormatChange, OneSpanPerParagraphRelativeToItsFormat)
{
    TTestContext test;
    TFormatDatei doc(false);
    auto part = FormatPart(&doc, "ab{P\\Fs140||\\P}\r\ncd");
    TSchrift NS;
    NS.Undefine();
    NS.Size = 140;
    part->ChangeSchrift(1, part->PosLast() - 5, NS, 0, true);
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("ab{P\\Fs140||\\P}\r\n{Fs140\\cd\\F}"));
    // The end is computed anew because the first call put ten bytes of tags around cd.
    part->ChangeSchrift(1, part->PosLast() - 5, Bold(), 0, true);
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("{Fb+\\ab\\F}{P\\Fs140||\\P}\r\n{Fs140|b+\\cd\\F}"));
}

TEST(TDCFileFormatChange, FormatInForceChangesNothing)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = TDCFile::CreatePhysical(&doc);
    SetDefaultFormat(*part);
    part->Insert(0, 1, "a{Fb+\\bc\\F}d");
    const QByteArray before = PartText(*part);
    // Counted after the Insert, so that only records added by ChangeSchrift would show.
    const int32_t records = doc.Undos().Count();
    part->ChangeSchrift(DCFileFormatChangeTestFind(*part, "b"), DCFileFormatChangeTestFind(*part, "\\F}"), Bold(), 0, true);
    EXPECT_EQ(PartText(*part), before);
    EXPECT_EQ(doc.Undos().Count(), records);
}

TEST(TDCFileFormatChange, TemplatesAndMarginMode)
{
    TTestContext test;
    TFormatDatei doc(false);
    TSchrift empty;
    empty.Undefine();
    auto part = FormatPart(&doc, "a{Fb+\\bc\\F}d");
    // Nothing is set in empty, so the fourth argument alone decides: -2 removes the spans, and 1
    // below writes a span that names only template 1.
    part->ChangeSchrift(1, part->PosLast() - 5, empty, -2, true);
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("abcd")) << "no span is left";
    part->ChangeSchrift(2, 4, empty, 1, true);
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("a{FP1\\bc\\F}d"));
    TSchrift s;
    // Position 2 now holds the opening brace of the new span, whose format counts from there on.
    // Size 150 and italic have to come from template 1, as the tag has no attributes of its own.
    part->Pos2Schrift(2, s);
    EXPECT_EQ(s.Size, 150);
    EXPECT_EQ(s.GetFontStyle(TSchrift::fsItalic), 1);

    auto margin = FormatPart(&doc, "a{I\\mn\\I}b");
    // Both ends lie in one margin area, so the span goes inside the area's tags and does not
    // enclose them.
    margin->ChangeSchrift(DCFileFormatChangeTestFind(*margin, "m"), DCFileFormatChangeTestFind(*margin, "n") + 1, Bold(), 0, true);
    EXPECT_EQ(DCFileFormatChangeTestBody(*margin), QByteArray("a{I\\{Fb+\\mn\\F}\\I}b"));
}

TEST(TDCFileFormatChange, EscAsksAndYesKeepsWhatWasDone)
{
    TTestContext test;
    test.Context().SetClock(std::make_unique<TSteppingClock>());
    SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{2}));
    test.UI().FAnswers.push_back(MsgBox::IdYes);
    TFormatDatei doc(false);
    auto part = FormatPart(&doc, "a\r\nb\r\nc\r\nd");
    TFakeWindow window(*part);
    part->ChangeSchrift(1, part->PosLast() - 5, Bold(), 0, false);
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(test.UI().FBoxes[0].caption, QStringLiteral("Abort Formatting?"));
    // c and d are bold, a and b are not: paragraphs are worked from the last to the first, and an
    // abort leaves the finished ones formatted.
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("a\r\nb\r\n{Fb+\\c\\F}\r\n{Fb+\\d\\F}"));
}

TEST(TDCFileFormatChange, DefaultFont)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a{FP1|b+\\bc\\F}{Fs90\\d\\F}e");
    TSchrift paragraph;
    // With true the template reference P1 stays and b+ is dropped, while the span that holds just
    // s90 disappears. With false, below, the template goes as well.
    EXPECT_TRUE(part->DoDefaultFont(1, part->PosLast() - 5, &paragraph, true));
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("a{FP1\\bc\\F}de"));
    EXPECT_EQ(paragraph.Size, 120);
    EXPECT_TRUE(part->DoDefaultFont(1, part->PosLast() - 5, nullptr, false));
    EXPECT_EQ(DCFileFormatChangeTestBody(*part), QByteArray("abcde"));
    // Unlike DoDefaultFont, DefaultFont closes an undo step, and only if something changed. The
    // list is still empty here although both calls above edited the part.
    part->DefaultFont(1, part->PosLast() - 5, nullptr, false);
    EXPECT_TRUE(doc.FClosedSteps.empty()) << "nothing changed: no undo step";
    auto other = FormatPart(&doc, "{Fb+\\x\\F}");
    other->DefaultFont(1, other->PosLast() - 5, nullptr, false);
    EXPECT_EQ(doc.FClosedSteps, std::vector<int32_t>{1110});
}

TEST(TDCFileFormatChange, ParagraphFormats)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a{P\\Fs150||\\P}\r\nb{S\\\\S}\r\nc{P\\P7|SB90\\P}\r\nd{P\\SB90\\P}");
    part->ChangeAbsatzFormat(1, part->Ab, 0);
    EXPECT_EQ(DCFileFormatChangeTestBody(*part).left(3), QByteArray("a\r\n")) << "the part's own format: no P area";
    TAbsatz larger;
    larger.Undefine();
    larger.A[0].AbstNach = 77;
    // Only the space after is set in the change. The paragraph has no P area yet, so one is
    // created, in front of the section end.
    part->ChangeAbsatzFormat(DCFileFormatChangeTestFind(*part, "b"), larger, -1);
    EXPECT_TRUE(DCFileFormatChangeTestBody(*part).contains("b{P\\SA77.0\\P}{S\\\\S}"))
        << DCFileFormatChangeTestBody(*part).constData();
    larger.A[0].AbstNach = FormatAlgebra::NotSetInt;
    larger.A[0].AbstVor = 33;
    part->ChangeAbsatzFormat(DCFileFormatChangeTestFind(*part, "b"), larger, -1);
    EXPECT_TRUE(DCFileFormatChangeTestBody(*part).contains("SA77.0")) << "the space after stays: " << DCFileFormatChangeTestBody(*part).constData();
    EXPECT_TRUE(DCFileFormatChangeTestBody(*part).contains("SB33.0")) << DCFileFormatChangeTestBody(*part).constData();
    // From c on, the template reference P7 stays and its SB90 goes; the area of d held nothing but
    // SB90 and disappears completely.
    EXPECT_TRUE(part->DoDefaultParagraph(DCFileFormatChangeTestFind(*part, "c"), part->PosLast() - 5)) << DCFileFormatChangeTestBody(*part).constData();
    EXPECT_TRUE(DCFileFormatChangeTestBody(*part).endsWith("c{P\\P7\\P}\r\nd")) << DCFileFormatChangeTestBody(*part).constData();
    part->DefaultParagraph(1, 2);
    EXPECT_TRUE(doc.FClosedSteps.empty()) << "no P area there";
}

TEST(TDCFileFormatChange, MarginsAndRelativeSizes)
{
    TTestContext test;
    TFormatDatei doc;
    TMargVorl vorlage;
    vorlage.ID = 2;
    vorlage.M.Undefine();
    vorlage.M.MinDistance = 40;
    doc.FTemplates.MargVorl.push_back(vorlage);
    auto part = FormatPart(&doc, "a{IP2|D40\\m\\I}b{O\\n\\O}");
    TMargin change;
    change.Undefine();
    change.Hierarchy = 3;
    part->ChangeMargins(1, part->PosLast() - 5, &change, -1);
    TMargin read;
    part->ReadMarginData(DCFileFormatChangeTestFind(*part, "{I") + 1, read);
    EXPECT_EQ(read.Hierarchy, 3);
    part->ReadMarginData(DCFileFormatChangeTestFind(*part, "{O") + 1, read);
    EXPECT_EQ(read.Hierarchy, 3);
    EXPECT_TRUE(DCFileFormatChangeTestBody(*part).contains("{IP2|") ) << DCFileFormatChangeTestBody(*part).constData();

    auto sized = FormatPart(&doc, "x{Fs120\\y\\F}");
    QByteArray fragment = "{Fs150\\z\\F}";
    // The expected 180 equals 120 * 150 / 100, the size at y scaled by the size in the fragment.
    sized->SchriftConvertRelativeToAbsolute(DCFileFormatChangeTestFind(*sized, "y"), fragment);
    TSchrift s;
    s.Undefine();
    // Cuts the parameters out of the opening tag: in {Fs180\z\F} the first backslash has index 6,
    // so mid(2, 4) gives s180.
    s.FromString(fragment.mid(2, fragment.indexOf('\\') - 2), nullptr, nullptr, false);
    EXPECT_EQ(s.Size, 180);

    int32_t N = 0, M = 0;
    sized->GetApplicableRange(N, M);
    EXPECT_EQ(N, 1);
    EXPECT_EQ(M, sized->PosLast() - 5);
    TFakeWindow window(*sized);
    // The caret is put behind the mark on purpose of the order check: caret 5 and mark 2 must come
    // back as 2 to 5.
    window.SetPosAtCaret(5);
    window.SetPosAtMark(2);
    sized->GetApplicableRange(N, M);
    EXPECT_EQ(N, 2);
    EXPECT_EQ(M, 5);
}

// A span opened inside another governs its text alone; removing it must not
// hand that text to the outer span.
TEST(TDCFileFormatChange, RemovingAnInnerSpanLeavesItsTextToNoOuterSpan)
{
    TTestContext test;
    TFormatDatei doc(false);
    const QByteArray hebrew = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    const QByteArray body =
        "t\ta ipsum x^*. " + hebrew + " {OQFs75^'^'\\m1 {Fv+\\m2\\F} m3\\O}\r\n"
        "dolor " + hebrew + " x^*. {Fs150\\\xf0\x9f\x98\x80\\F} \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82\r\n"
        "{Fi+\\" + hebrew + " {Fv+\\a^.b\\F}\\F}dolor ipsum{P\\SB30.0\\P}\r\n"
        "x^*. lorem x^*. lorem ipsum ab \xf0\x9f\x98\x80 ipsum dolor x^*. " + hebrew + "{P\\SB30.0\\P}";
    TSchrift hiddenOff;
    hiddenOff.Undefine();
    hiddenOff.SetFontStyle(TSchrift::fsHidden, false);
    TSchrift paragraph;
    auto part = FormatPart(&doc, body);
    part->Pos2Schrift(DCFileFormatChangeTestFind(*part, "dolor ipsum"), paragraph);
    // Adding 5 skips the closing tag of the P area and the CR LF, three plus two bytes, so the
    // range runs from the inner span to the start of the next paragraph.
    part->ChangeSchrift(DCFileFormatChangeTestFind(*part, "a^.b"), DCFileFormatChangeTestFind(*part, "\\P}\r\nx") + 5, hiddenOff, 0, true);
    EXPECT_EQ(BalanceFault(DCFileFormatChangeTestBody(*part)), QString());
    for (const char* plain : {"a^.b", "^.b", "b\\"}) {
        TSchrift s;
        part->Pos2Schrift(DCFileFormatChangeTestFind(*part, plain), s);
        EXPECT_TRUE(s.IsEqual(paragraph)) << plain << "\n" << DCFileFormatChangeTestBody(*part).constData();
    }
    TSchrift outer;
    part->Pos2Schrift(DCFileFormatChangeTestFind(*part, "{Fi+\\") + 5, outer);
    EXPECT_EQ(outer.GetFontStyle(TSchrift::fsItalic), 1);

    // Merely deleting the bold tags would leave y in the italic span around it. The reset has to
    // end with neither style on y.
    auto reset = FormatPart(&doc, "{Fi+\\x {Fb+\\y\\F}\\F}z");
    EXPECT_TRUE(reset->DoDefaultFont(DCFileFormatChangeTestFind(*reset, "y"), DCFileFormatChangeTestFind(*reset, "y") + 1, nullptr, false));
    TSchrift y;
    reset->Pos2Schrift(DCFileFormatChangeTestFind(*reset, "y"), y);
    EXPECT_EQ(y.GetFontStyle(TSchrift::fsItalic), 0) << DCFileFormatChangeTestBody(*reset).constData();
    EXPECT_EQ(y.GetFontStyle(TSchrift::fsBold), 0) << DCFileFormatChangeTestBody(*reset).constData();
}
