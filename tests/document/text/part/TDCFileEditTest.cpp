/*
 * Runs edits on a TDCFile part over a fake document and compares the framed text that results with
 * literals. Position 0 is the leading frame byte, so content starts at 1. Insert and Ins replace
 * the bytes strictly between N and M, while DeleteText takes the first and last byte to go. Side
 * effects are checked along with the text: registered marks, cached flags, the caret of a fake
 * window, and the undo records, which a seeded random run replays to get its starting text back.
 */
#include "tests/document/text/PartTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

const QByteArray Frame = "\x01";
const QByteArray FrameEnd = "\r\n\x01\x01\x01";

// A physical part gets its frame here, appended together with the content. CreateVirtual, used
// further down, takes bare content and supplies the frame itself.
std::unique_ptr<TDCFile> PhysicalPart(TFakeDatei& doc, const QByteArray& content)
{
    auto part = TDCFile::CreatePhysical(&doc);
    part->Append(Frame + content + FrameEnd);
    return part;
}

// A snippet of marked-up text: letters, UTF-8, escapes, paragraph ends and
// whole areas, so edits land on every kind of boundary.
QByteArray RandomSnippet(std::mt19937& rng)
{
    static const char* const pieces[] = {
        "a", "xy", " ", "\xC3\xA9", "\xF0\x9F\x98\x80", "^/", "^-", "\r\n", "\r", "{F\\b\\F}",
        "{FI+\\", "\\F}", "{W1|2\\lem\\W}", "{P\\Ac\\P}", "{S\\\\S}", "{I\\m\\I}",
    };
    QByteArray s;
    // Zero to three pieces. An empty snippet makes the edit a pure deletion, or no change at all
    // when M is N + 1.
    const int count = int(rng() % 4);
    for (int i = 0; i < count; ++i)
        s += pieces[rng() % std::size(pieces)];
    return s;
}

}  // namespace

TEST(TDCFile, MarksMoveWithEveryChange)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        // With 3 and 7 over "abcdefghij" the replaced bytes are 4 to 6, "def". Three bytes become
        // two, so a mark at 7 goes to 6 and one at 10 to 9. A mark on a replaced byte falls back
        // to N.
        int32_t N, M;
        const char* PC;
        int32_t mark, want;
    } cases[] = {
        {"before N", 3, 7, "XY", 2, 2},
        {"at N", 3, 7, "XY", 3, 3},
        {"first replaced byte", 3, 7, "XY", 4, 3},
        {"last replaced byte", 3, 7, "XY", 6, 3},
        {"at M", 3, 7, "XY", 7, 6},
        {"after M", 3, 7, "XY", 10, 9},
        {"insertion: at N", 3, 4, "XY", 3, 3},
        {"insertion: at M", 3, 4, "XY", 4, 6},
        {"deletion: after", 3, 7, "", 9, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = PhysicalPart(doc, "abcdefghij");
        int32_t mark = c.mark;
        // SetMark registers the variable itself and Insert writes the new position into it, so the
        // variable must stay alive until ReleaseMark.
        part->SetMark(mark);
        part->Insert(c.N, c.M, c.PC);
        EXPECT_EQ(mark, c.want);
        part->ReleaseMark(mark);
        part->Insert(1, 2, "ZZZ");
        EXPECT_EQ(mark, c.want) << "a released mark stays";
    }
}

TEST(TDCFile, RefusedChangesRecordNothing)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = PhysicalPart(doc, "abc");
    int32_t mark = 3;
    part->SetMark(mark);
    bool watch = false;
    part->SetChangeWatch(watch);
    const QByteArray before = PartText(*part);
    struct {
        const char* name;
        // N must not be negative, and M must be above N and inside the part. A null text is
        // refused too, unlike an empty one over a range that holds bytes, which deletes them.
        int32_t N, M;
        const char* PC;
    } cases[] = {
        {"M beyond the end", 2, 100, "x"},
        {"M before N", 3, 2, "x"},
        {"negative N", -1, 2, "x"},
        {"no text", 1, 3, nullptr},
        {"empty insertion", 1, 2, ""},
        {"same bytes again", 1, 3, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        part->Insert(c.N, c.M, c.PC);
        EXPECT_EQ(PartText(*part), before);
        EXPECT_EQ(doc.Undos().Count(), 0);
        EXPECT_EQ(mark, 3);
        EXPECT_FALSE(watch);
    }
}

TEST(TDCFile, InsWithoutWindowIsInsert)
{
    TTestContext test;
    TFakeDatei docA, docB;
    auto viaIns = PhysicalPart(docA, "abc{F\\def\\F}ghi");
    auto viaInsert = PhysicalPart(docB, "abc{F\\def\\F}ghi");
    int32_t markA = 9, markB = 9;
    viaIns->SetMark(markA);
    viaInsert->SetMark(markB);
    std::mt19937 rng(7);
    for (int step = 0; step < 200; ++step) {
        const int32_t last = viaIns->PosLast() - 4;
        const int32_t N = int32_t(rng() % last);
        // Keeps M above N and at most last. With last - N equal to 2, M is N + 1 or N + 2; the
        // divisor cannot be 0 because N is below last.
        const int32_t M = N + 1 + int32_t(rng() % std::min<int32_t>(4, last - N));
        const QByteArray PC = RandomSnippet(rng);
        viaIns->InsertMode = viaInsert->InsertMode = TInsertMode(rng() % 5);
        viaIns->Ins(N, M, PC.constData());
        viaInsert->Insert(N, M, PC.constData());
        ASSERT_EQ(PartText(*viaIns), PartText(*viaInsert)) << "step " << step;
    }
    EXPECT_EQ(markA, markB);
    EXPECT_EQ(viaIns->LastInsertMode, viaInsert->LastInsertMode);
    EXPECT_EQ(docA.Undos().Bytes().toHex(), docB.Undos().Bytes().toHex());
}

TEST(TDCFile, InsGoesThroughTheWindow)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = PhysicalPart(doc, "abcdef");
    TFakeWindow window(*part);
    window.SetPosAtCaret(5);
    part->Ins(1, 3, "XYZ");
    EXPECT_EQ(window.FInserts, 1);
    EXPECT_EQ(PartText(*part), Frame + "aXYZcdef" + FrameEnd);
    // One byte gives way to three in front of the caret, so it moves by two, from 5 to 7.
    EXPECT_EQ(window.PosAtCaret(), 7);
    part->Ins(1, 5, "XYZ");
    EXPECT_EQ(window.FInserts, 1) << "an identical change never reaches the window";
}

TEST(TDCFile, DeleteTextKeepsTheMarkupThatMustSurvive)
{
    TTestContext test;
    TFakeDatei doc;
    // The deleted range is "range", inclusive; the part's text is
    // before + range + after inside the frame.
    struct {
        const char* name;
        const char* before;
        const char* range;
        const char* after;
        // With 0, a W entry inside the range is kept whole, even within a deleted span. With 1 it
        // goes, unless its closing lies behind the range.
        int32_t flags;
        uint8_t view;
        // A tag whose partner lies outside the range stays, so what remains is balanced. In the
        // nested case the inner FI+ pair goes, but the outer F opening is kept for the closing
        // behind the range.
        const char* want;
    } cases[] = {
        {"span closing kept", R"(a{F\bc)", R"(d\F}e)", "f", 0, 0, R"(a{F\bc\F}f)"},
        {"whole span deleted", "a", R"({F\bc\F})", "d", 0, 0, "ad"},
        {"span opening kept", "a", R"(b{F\c)", R"(d\F}e)", 0, 0, R"(a{F\d\F}e)"},
        {"end in an opening's parameters", "a", "b{FI+", R"(\c\F})", 0, 0, R"(a{FI+\c\F})"},
        {"end on a closing's letter", R"({F\a)", R"(b\F)", "}c", 0, 0, R"({F\a\F}c)"},
        {"only a closing's letter", R"({F\ab\)", "F", "}c", 0, 0, R"({F\ab\F}c)"},
        {"end on a closing's backslash", R"({F\a)", R"(b\)", "F}c", 0, 0, R"({F\a\F}c)"},
        {"P kept when its CR LF is kept", "ab", R"(c{P\Ac\P})", "", 0, 0, R"(ab{P\Ac\P})"},
        {"P deleted with its CR LF", "a", "b{P\\Ac\\P}\r\nc", "d", 0, 0, "ad"},
        {"W kept with flags 0", "", R"(a{W1|2\lem\W}b)", "c", 0, 0, R"({W1|2\lem\W}c)"},
        {"W removed with flags 1", "", R"(a{W1|2\lem\W}b)", "c", 1, 0, "c"},
        {"W inside a deleted span kept", "", R"({F\x{W1\l\W}y\F})", "z", 0, 0, R"({W1\l\W}z)"},
        {"R deleted", "a", R"({R1|2\see\R})", "b", 0, 0, "ab"},
        {"margin kept in page view", "a", R"(b{I\m\I})", "c", 0, 1, R"(a{I\m\I}c)"},
        {"margin deleted in edit view", "a", R"(b{I\m\I})", "c", 0, 0, "ac"},
        {"nested spans", "", R"(a{F\b{FI+\c\F}d)", R"(e\F}f)", 0, 0, R"({F\e\F}f)"},
        {"entry running on keeps its opening", "", R"(a{W1\l)", R"(em\W}b)", 1, 0, R"({W1\em\W}b)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc, (QByteArray(c.before) + c.range + c.after).constData());
        part->AnsichtModus = c.view;
        // In the first case before has six bytes, so N is 7, and the five bytes of range make M
        // 11.
        const int32_t N = 1 + int32_t(strlen(c.before));
        part->DeleteText(N, N + int32_t(strlen(c.range)) - 1, c.flags);
        EXPECT_EQ(PartText(*part), Frame + c.want + FrameEnd);
    }
}

TEST(TDCFile, DeleteTextTellsTheWindowTheParagraphChanged)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = PhysicalPart(doc, "abcdef");
    TFakeWindow window(*part);
    part->DeleteText(2, 3, 0);
    EXPECT_EQ(window.FInserts, 1);
    EXPECT_TRUE(window.AbsatzChanged());
    EXPECT_EQ(PartText(*part), Frame + "adef" + FrameEnd);
}

TEST(TDCFile, MoveTextCarriesTheBytesToTheMovedDestination)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = PhysicalPart(doc, "ab{F\\cd\\F}ef");
    // Position 13 is the CR behind "ef". Once the eight bytes from 3 to 10 are gone, that
    // destination is position 5, right behind "abef".
    part->MoveText(3, 10, 13);  // "{F\cd\F}" behind "ef"
    EXPECT_EQ(PartText(*part), Frame + "abef{F\\cd\\F}" + FrameEnd);
    EXPECT_TRUE(part->Marks.empty());
}

TEST(TDCFile, FlagCacheFollowsChanges)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        const char* PC;
        // The change takes out 19 bytes, 5991 to 6009. "ab" puts 2 back, so the entry at 11000
        // moves to 10983; the seven bytes of the F span give 10988. A 0 is an emptied entry: the
        // one at 6000 lay inside the change, and other markup empties the later one as well.
        std::vector<int32_t> want;
    } cases[] = {
        {"plain text: after M moved, inside emptied", "ab", {3000, 0, 10983}},
        {"F span: as plain text", "{F\\x\\F}", {3000, 0, 10988}},
        {"other area: all after N emptied", "{Q\\x\\Q}", {3000, 0, 0}},
        {"closing only", "\\I}", {3000, 0, 0}},
    };
    TTextFlags inner;
    inner.AddEnd(TTextFlags::KindInnerMargin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = PhysicalPart(doc, QByteArray(12000, 'a'));
        for (const int32_t A : {3000, 6000, 11000})
            part->FlagBuf.Store(A, inner);
        part->Insert(5990, 6010, c.PC);
        std::vector<int32_t> positions;
        for (const auto& entry : part->FlagBuf.Entries())
            positions.push_back(entry.Pos);
        EXPECT_EQ(positions, c.want);
        EXPECT_TRUE(part->FlagBuf.Entries()[1].Flags.IsText());
    }
}

TEST(TDCFile, InsertHyphenationIsOneUndoStep)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = PhysicalPart(doc, "abcdef");
    TFakeWindow window(*part);
    // The text goes in front of position 4 and the caret ends behind its two bytes, at 6.
    part->InsertHyphenation(4, "^-");
    EXPECT_EQ(PartText(*part), Frame + "abc^-def" + FrameEnd);
    EXPECT_EQ(doc.FClosedSteps, std::vector<int32_t>{1122});
    EXPECT_EQ(window.PosAtCaret(), 6);
}

// The undo records of any sequence of edits, applied newest first, give
// back the text they started from, byte for byte.
TEST(TDCFile, UndoRecordsReplayedBackwardsRestoreTheText)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        TTestContext test;
        TFakeDatei doc;
        const QByteArray original = Frame + "Lorem {F\\ipsum\\F} dolor{P\\Ac\\P}\r\nsit {W1|3\\amet\\W}." + FrameEnd;
        auto part = TDCFile::CreatePhysical(&doc);
        part->Append(original);
        // Even seeds run with a window, so both routes of Ins write records. Declared after part,
        // the window is destroyed before the part it refers to.
        std::unique_ptr<TFakeWindow> window;
        if (seed % 2 == 0)
            window = std::make_unique<TFakeWindow>(*part);
        std::mt19937 rng(seed);
        for (int step = 0; step < 1000; ++step) {
            const int32_t last = part->PosLast() - 4;
            const int32_t N = int32_t(rng() % last);
            const int32_t M = N + 1 + int32_t(rng() % std::min<int32_t>(6, last - N));
            part->InsertMode = TInsertMode(rng() % 5);
            if (window)
                window->SetPosAtCaret(int32_t(rng() % last));
            // DeleteText has inclusive bounds, so it starts at N + 1 to hit the bytes behind N.
            // InsertWideString with N and N + 1 replaces nothing and only inserts.
            switch (rng() % 4) {
            case 0:
                part->DeleteText(N + 1, M, int32_t(rng() % 2));
                break;
            case 1:
                part->Ins(N, M, RandomSnippet(rng).constData());
                break;
            case 2:
                part->InsertWideString(N, N + 1, QString::fromUtf8(RandomSnippet(rng)));
                break;
            default:
                part->Insert(N, M, RandomSnippet(rng).constData());
                break;
            }
            if (rng() % 10 == 0)
                doc.SetUndo(1105, false);
        }
        // Refused edits leave no record, so this makes sure that enough of the 1000 steps took
        // effect for the replay to prove something.
        ASSERT_GT(doc.Undos().Count(), 500);
        doc.Undos().ReplayBackwards(*part);
        EXPECT_EQ(PartText(*part).toHex(), original.toHex());
        // Replaying uses the records up and must not add new ones for its own changes.
        EXPECT_EQ(doc.Undos().Count(), 0);
    }
}
