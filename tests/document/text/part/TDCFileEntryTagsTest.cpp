/*
 * Checks the tags that refer to word numbers: W entries and R cross references, which hold a flag,
 * a word range and parameters split by bars in front of their first backslash. The cases parse
 * such tags, rewrite their flag, range or parameters, and shift the ranges after words were added
 * or removed. TTestPart serves the tests that need a known dirty marker, a count of changes or a
 * change that fails; the others use a plain virtual part. Content strips the frame so that results
 * can be compared with literals.
 */
#include "tests/document/text/PartTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QByteArray DCFileEntryTagsTestFrame = "\x01";
const QByteArray DCFileEntryTagsTestFrameEnd = "\r\n\x01\x01\x01";

// A part whose dirty marker is "*" and whose changes can be made to fail:
// the failAt-th change throws before the store is touched (0: never).
class TTestPart : public TDCFile {
public:
    // A part is constructed first and filled by InitVirtual after that; the private constructor
    // keeps other code from using one in between. It also rules out std::make_unique, hence the
    // plain new.
    static std::unique_ptr<TTestPart> Create(TDateiBasic* doc, const QByteArray& content)
    {
        std::unique_ptr<TTestPart> part(new TTestPart());
        part->InitVirtual(doc, content.constData());
        return part;
    }
    QByteArray MyDirtyReference() override { return FMarker; }
    void NotifyBeforeInsert(int32_t, int32_t, int32_t, const char*) override
    {
        FChangingSeen.push_back(ChangingEntryWords());
        // The test for equality makes just one change fail. Later ones go through, which matters
        // to a caller that puts the old text back by further changes.
        if (++FChanges == FFailAt)
            throw std::runtime_error("change refused");
    }

    QByteArray FMarker = "*";
    int32_t FFailAt = 0;
    // Need not be 0 once Create is done, so tests reset it or set FFailAt relative to it.
    int32_t FChanges = 0;
    std::vector<bool> FChangingSeen;  // ChangingEntryWords() at each change

private:
    TTestPart() : TDCFile(TVirtualStore{}) {}
};

// The content of a part, without its framing.
QByteArray Content(TDCFile& part)
{
    const QByteArray text = PartText(part);
    return text.mid(1, text.size() - 1 - DCFileEntryTagsTestFrameEnd.size());
}

// Position of the "{" of the n-th tag (0-based) with the given letter.
int32_t TagAt(TDCFile& part, char letter, int n = 0)
{
    const QByteArray tag = QByteArray("{") + letter;
    int32_t p = part.Search(0, tag.constData());
    // Each further search starts two bytes on, behind the "{" and the letter, or it would find the
    // same tag again. A failed search ends the loop and its negative result is returned.
    while (p >= 0 && n-- > 0)
        p = part.Search(p + 2, tag.constData());
    return p;
}

// Records the progress displays that were opened.
class TProgressRecorder : public TRecordingInteraction {
public:
    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption, bool canAbort) override
    {
        FOpened.push_back({text, caption, canAbort});
        return TRecordingInteraction::OpenProgress(text, caption, canAbort);
    }
    struct TOpened {
        QString text, caption;
        bool canAbort;
    };
    std::vector<TOpened> FOpened;
};

TProgressRecorder& RecordProgress(TTestContext& test)
{
    auto ui = std::make_unique<TProgressRecorder>();
    TProgressRecorder& ref = *ui;
    test.Context().SetUI(std::move(ui));
    return ref;
}

}  // namespace

TEST(TDCFileEntryTags, FlagToStrWritesOneCharacterPerByte)
{
    struct {
        const char* name;
        uint32_t flag;
        // The low byte comes first, and a high byte of 0 is left out. Both get the marker bit 0x80
        // before they are written in UTF-8, so 0x0100 gives U+0080 and U+0081. With that bit set,
        // a flag character cannot be taken for a digit, a bar or a backslash.
        QByteArray want;
    } cases[] = {
        {"high byte zero: one character", 0x88, "\xC2\x88"},
        {"marker always set", 0x08, "\xC2\x88"},
        {"0x0100: two characters, the first U+0080", 0x0100, "\xC2\x80\xC2\x81"},
        {"both bytes", 0x8A93, "\xC2\x93\xC2\x8A"},
        {"zero", 0, "\xC2\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDCFile::FlagToStr(c.flag), c.want);
    }
}

TEST(TDCFileEntryTags, ReadEintragParsesFlagRangeAndParameters)
{
    TTestContext test;
    TFakeDatei doc;
    // The literals are split behind a flag because a hex escape takes in the hex digits that
    // follow: "\x81" joined to "12" would be a single escape.
    struct {
        const char* name;
        QByteArray tag;
        int32_t w1, w2;
        // The flag is returned as stored: "#" stays 0x23, and U+0080 followed by U+0081 is 0x80 +
        // (0x81 << 8) = 0x8180. A second word number that is absent or smaller takes the value of
        // the first, and offsets not given are 0 and -1.
        uint16_t flag;
        int32_t offset1, offset2;
    } cases[] = {
        {"old one-character flag", "{W#5-7\\lemma\\W}", 5, 7, 0x23, 0, -1},
        {"written flag", "{W\xC2\x81" "12\\x\\W}", 12, 12, 0x81, 0, -1},
        {"two flag characters, both markers", "{W\xC2\x80\xC2\x81" "3-4\\x\\W}", 3, 4, 0x8180, 0, -1},
        {"last word below first", "{W\xC2\x80" "12-10\\x\\W}", 12, 12, 0x80, 0, -1},
        {"offsets, either case, unknown letters kept out", "{W\xC2\x80" "2|O3|p-2|X9\\x\\W}", 2, 2, 0x80, 3, -2},
        {"malformed numbers read as 0", "{W\xC2\x80" "x-\\x\\W}", 0, 0, 0x80, 0, -1},
        {"cross reference", "{R\xC2\x90" "40-41\\p. 3\\R}", 40, 41, 0x90, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc, "a " + c.tag + " b");
        TAppEintrag e;
        ASSERT_TRUE(part->ReadEintrag(3, e, nullptr));
        EXPECT_EQ(e.W1, c.w1);
        EXPECT_EQ(e.W2, c.w2);
        EXPECT_EQ(e.Flag, c.flag);
        EXPECT_EQ(e.Offset1, c.offset1);
        EXPECT_EQ(e.Offset2, c.offset2);
    }
}

TEST(TDCFileEntryTags, ReadEintragWithoutBackslashLeavesTheEntry)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "a {W\xC2\x80" "5-7");
    // These values differ from what the tag and the defaults would give (5, 7, 0x80, 0, -1), so a
    // partly filled entry would show.
    TAppEintrag e{1, 2, 0x99, 3, 4};
    EXPECT_FALSE(part->ReadEintrag(3, e, nullptr));
    EXPECT_FALSE(part->ReadCrossRef(-1, e));
    EXPECT_EQ(e.W1, 1);
    EXPECT_EQ(e.W2, 2);
    EXPECT_EQ(e.Flag, 0x99);
    EXPECT_EQ(e.Offset1, 3);
    EXPECT_EQ(e.Offset2, 4);
}

TEST(TDCFileEntryTags, ReadEintragFillsHyphenationItems)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "{W\xC2\x80" "1|H3ab|i12|H5abcdefghij|O1\\x\\W}");
    TEintragHyphenation hyph;
    // The stale item must be gone afterwards: reading replaces the list. H items land in H1 and
    // the i item in H2, with the digits as position and the rest as break text.
    hyph.H1.push_back({99, "old"});
    TAppEintrag e;
    ASSERT_TRUE(part->ReadEintrag(1, e, &hyph));
    ASSERT_EQ(hyph.H1.size(), 2u);
    EXPECT_EQ(hyph.H1[0].Pos, 3);
    EXPECT_EQ(hyph.H1[0].Brk, "ab");
    EXPECT_EQ(hyph.H1[1].Pos, 5);
    EXPECT_EQ(hyph.H1[1].Brk, "abcdefg");  // seven bytes at most
    ASSERT_EQ(hyph.H2.size(), 1u);
    EXPECT_EQ(hyph.H2[0].Pos, 12);
    EXPECT_EQ(hyph.H2[0].Brk, "^-");       // empty: the soft hyphen
    EXPECT_EQ(e.Offset1, 1);
}

TEST(TDCFileEntryTags, ReadEintragFlagKeepsTheMarker)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        QByteArray tag;
        // Unlike ReadEintrag, this reader adds the marker to the old form, so 0x23 becomes 0xA3.
        // Flag characters from the third on are ignored, and a tag without a flag gives the bare
        // marker 0x80.
        uint16_t want;
    } cases[] = {
        {"old form", "{W#5\\x\\W}", 0xA3},
        {"one character", "{W\xC2\x88" "5\\x\\W}", 0x88},
        {"two characters", "{W\xC2\x81\xC2\x82" "5\\x\\W}", 0x8281},
        {"only two characters count", "{W\xC2\x81\xC2\x82\xC2\x84" "5\\x\\W}", 0x8281},
        {"no flag before the backslash", "{W\\x\\W}", 0x80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc, c.tag);
        EXPECT_EQ(part->ReadEintragFlag(1), c.want);
    }
}

TEST(TDCFileEntryTags, MakeReferenceDirtySetsBitThreeAndAddsTheMarker)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        QByteArray tag;
        QByteArray want;
        // Bit 3 is 0x08, so the old form gives 0x23 + 0x80 + 0x08 = 0xAB; with two characters only
        // the low one changes, 0x81 to 0x89. A tag that has the bit is left alone, so repeated
        // calls do not pile up markers.
        uint16_t flagAfter;
    } cases[] = {
        {"old form 0x23 becomes U+00AB", "{W#5\\x\\W}", "{W\xC2\xAB" "5\\x*\\W}", 0xAB},
        {"written form", "{W\xC2\x81\xC2\x82" "5\\x\\W}", "{W\xC2\x89\xC2\x82" "5\\x*\\W}", 0x8289},
        {"already dirty: left alone", "{W\xC2\x88" "5\\x\\W}", "{W\xC2\x88" "5\\x\\W}", 0x88},
        {"nested tag: the marker goes to its own end", "{W\xC2\x80" "5\\a{R\xC2\x80" "2\\r\\R}b\\W}",
         "{W\xC2\x88" "5\\a{R\xC2\x80" "2\\r\\R}b*\\W}", 0x88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TTestPart::Create(&doc, c.tag);
        part->MakeReferenceDirty(1, 'W');
        EXPECT_EQ(Content(*part), c.want);
        EXPECT_EQ(part->ReadEintragFlag(1), c.flagAfter);
    }
}

TEST(TDCFileEntryTags, MakeReferenceDirtyIgnoresOtherTags)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TTestPart::Create(&doc, "{R#5\\x\\R}");
    part->MakeReferenceDirty(1, 'W');
    part->MakeReferenceDirty(2, 'R');
    EXPECT_EQ(Content(*part), "{R#5\\x\\R}");
    part->MakeReferenceDirty(1, 'R');
    EXPECT_EQ(Content(*part), "{R\xC2\xAB" "5\\x*\\R}");
}

TEST(TDCFileEntryTags, ChangeEintragFlagRewritesTheFlagAndDropsHyphenation)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray tag = "{W\xC2\x81" "5-7|H3a|O2|i4|P1\\x\\W}";
    struct {
        const char* name;
        uint16_t fl;
        bool add;
        // The returned flag has no marker in its high byte: 0x81 with 0x0200 gives 0x0281,
        // although the text gets U+0082 for that byte. The H and i parameters are dropped with the
        // change, while O and P stay.
        uint16_t want;
        QByteArray text;
    } cases[] = {
        {"add", 0x10, true, 0x91, "{W\xC2\x91" "5-7|O2|P1\\x\\W}"},
        {"add a high bit", 0x0200, true, 0x0281, "{W\xC2\x81\xC2\x82" "5-7|O2|P1\\x\\W}"},
        {"remove", 0x01, false, 0x80, "{W\xC2\x80" "5-7|O2|P1\\x\\W}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc, tag);
        EXPECT_EQ(part->ChangeEintragFlag(1, c.fl, c.add), c.want);
        EXPECT_EQ(Content(*part), c.text);
    }
}

TEST(TDCFileEntryTags, FlagChangesOutsideTagsChangeNothing)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray text = "ab {F\\x\\F} {W#5\\x\\W}";
    auto part = TDCFile::CreateVirtual(&doc, text);
    EXPECT_EQ(part->ChangeEintragFlag(4, 0x10, true), 0x90);
    EXPECT_EQ(part->ChangeEintragFlag(1, 0x01, false), 0x81);
    EXPECT_EQ(part->ChangeEintragFlagExact(4, 0x10, 0xFF), 0x80);
    EXPECT_EQ(part->ChangeEintragFlagExact(-1, 0x10, 0xFF), 0x80);
    EXPECT_EQ(Content(*part), text);
}

TEST(TDCFileEntryTags, ChangeEintragFlagExactTakesTheRasterBits)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "{W\xC2\x85" "5|H1\\x\\W}");  // 0x85: bits 0 and 2
    // The last argument selects the bits to replace. 0x85 without 0x0103 is 0x84, and 0x0102 added
    // to that gives 0x0186; bit 2 lies outside the selection and survives.
    EXPECT_EQ(part->ChangeEintragFlagExact(1, 0x0102, 0x0103), 0x0186);
    EXPECT_EQ(Content(*part), "{W\xC2\x86\xC2\x81" "5\\x\\W}");
}

TEST(TDCFileEntryTags, GetEintragFlagRasterKeepsTheBitsAllTagsShare)
{
    TTestContext test;
    TFakeDatei doc;
    // Flags 0x81, 0x83, 0x87 at the tags; an R tag between them does not count.
    auto part = TDCFile::CreateVirtual(&doc, "a {W\xC2\x81" "1\\x\\W} {R\xC2\xFF" "1\\r\\R} {W\xC2\x83" "2\\y\\W}"
                                             " {W\xC2\x87" "3\\z\\W}\r\nb {W\xC2\x90" "4\\q\\W} c");
    const int32_t second = TagAt(*part, 'W', 1);
    struct {
        const char* name;
        int32_t a1, a2;
        // raster has a 1 for each bit on which the tags in the range agree. 0x81 and 0x83 differ
        // in 0x02, giving 0xFFFD; 0x87 also differs in 0x04, giving 0xFFF9. A tag counts as soon
        // as the range reaches its "{".
        uint16_t flag, raster;
    } cases[] = {
        {"one tag", 1, second - 1, 0x81, 0xFFFF},
        {"two tags", 1, second, 0x83, 0xFFFD},
        {"three tags, ends reversed", TagAt(*part, 'W', 2), 1, 0x87, 0xFFF9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t a1 = c.a1, a2 = c.a2;
        uint16_t flag = 1, raster = 1;
        part->GetEintragFlagRaster('W', a1, a2, flag, raster);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(raster, c.raster);
    }
}

TEST(TDCFileEntryTags, GetEintragFlagRasterFallsBackToTheParagraphsFirstTag)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray text = "a {W\xC2\x81" "1\\x\\W}\r\nb c {W\xC2\x90" "4\\q\\W} {W\xC2\x91" "5\\r\\W}";
    auto part = TDCFile::CreateVirtual(&doc, text);
    const int32_t tag = TagAt(*part, 'W', 1);
    int32_t a1 = tag - 2, a2 = tag - 1;  // inside the second paragraph, before its tags
    uint16_t flag = 0, raster = 0;
    // No W tag starts in this range, so the first one of the same paragraph is used. Both bounds
    // are moved onto it: a1 to its "{", a2 to the backslash of its closing.
    part->GetEintragFlagRaster('W', a1, a2, flag, raster);
    EXPECT_EQ(a1, tag);
    EXPECT_EQ(part->GetAnsiString(a2, a2 + 2), "\\W}");
    EXPECT_EQ(part->GetAnsiString(a2 - 1, a2 - 1), "q");
    EXPECT_EQ(flag, 0x90);
    EXPECT_EQ(raster, 0xFFFF);
}

TEST(TDCFileEntryTags, ChangeEintragWordsRewritesTheRange)
{
    TTestContext test;
    TFakeDatei doc;
    struct {
        const char* name;
        QByteArray tag;
        // The character behind the letter is the flag even if it is a digit: "{W15-7" has flag "1"
        // and range 5-7. Equal words are written as one number, and where no number stood it goes
        // in front of the first bar.
        int32_t w1, w2;
        QByteArray want;
    } cases[] = {
        {"one number for equal words", "{W\xC2\x80" "5-7|O2\\x\\W}", 6, 6, "{W\xC2\x80" "6|O2\\x\\W}"},
        {"range", "{W\xC2\x80" "5\\x\\W}", 12, 130, "{W\xC2\x80" "12-130\\x\\W}"},
        {"old flag that looks like a digit", "{W15-7\\x\\W}", 8, 9, "{W18-9\\x\\W}"},
        {"digits of parameters stay", "{W\xC2\x80|O2\\x\\W}", 4, 4, "{W\xC2\x80" "4|O2\\x\\W}"},
        {"cross reference", "{R\xC2\x80" "1-2\\p\\R}", 3, 4, "{R\xC2\x80" "3-4\\p\\R}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TTestPart::Create(&doc, c.tag);
        part->FChangingSeen.clear();
        TAppEintrag e;
        e.W1 = c.w1;
        e.W2 = c.w2;
        part->ChangeEintragWords(1, e);
        EXPECT_EQ(Content(*part), c.want);
        // The rewrite is a single change, made while ChangingEntryWords() is true. That state
        // lives outside the part, so it must be false again afterwards, also when the change
        // throws.
        EXPECT_EQ(part->FChangingSeen, std::vector<bool>{true});
        EXPECT_FALSE(ChangingEntryWords());
    }
}

TEST(TDCFileEntryTags, ChangingEntryWordsIsClearedWhenTheRewriteFails)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TTestPart::Create(&doc, "{W\xC2\x80" "5\\x\\W}");
    part->FFailAt = part->FChanges + 1;
    TAppEintrag e;
    e.W1 = e.W2 = 9;
    EXPECT_THROW(part->ChangeEintragWords(1, e), std::runtime_error);
    EXPECT_FALSE(ChangingEntryWords());
}

TEST(TDCFileEntryTags, ChangeWordsShiftsRangesAndMarksDirtyOnes)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray tag = "{W\xC2\x80" "5-7\\x\\W}";
    struct {
        const char* name;
        // The shift is the third number minus the second. {6, 6, 8} moves words behind 6 by 2, so
        // 5-7 becomes 5-9; {1, 5, 1} moves by -4 and gives 1-3. A change that touches the entry's
        // words dirties it, while one that lies wholly before them only shifts it.
        TChangeWord change;
        QByteArray want;
    } cases[] = {
        {"split inside the words: dirty", {6, 6, 8}, "{W\xC2\x88" "5-9\\x*\\W}"},
        {"after the words: untouched", {10, 11, 10}, tag},
        {"before the words: shifted, clean", {2, 2, 3}, "{W\xC2\x80" "6-8\\x\\W}"},
        {"words replaced around it: only dirtied", {4, 9, 4}, "{W\xC2\x88" "5-7\\x*\\W}"},
        {"words up to its first deleted", {1, 5, 1}, "{W\xC2\x88" "1-3\\x*\\W}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TTestPart::Create(&doc, "a " + tag + " b");
        const TChangeWord changes[] = {c.change};
        part->ChangeWords(changes, 2, 1);
        EXPECT_EQ(Content(*part), "a " + c.want + " b");
    }
}

TEST(TDCFileEntryTags, ChangeWordsLeavesZeroShiftsByteForByte)
{
    TTestContext test;
    TFakeDatei doc;
    // Ranges that a rewrite would spell otherwise: reversed, with leading
    // zeros. The first change reaches the second tag but moves nothing, and
    // the last change to reach it decides that it is not dirty.
    const QByteArray text = "{W\xC2\x80" "7-5\\x\\W} {W#04-07\\y\\W} {R\xC2\x80" "9\\r\\R}";
    auto part = TTestPart::Create(&doc, text);
    // Resets the count so that the check below covers ChangeWords alone. Comparing the text would
    // not be enough, since a rewrite with equal bytes would pass.
    part->FChanges = 0;
    const TChangeWord changes[] = {{1, 5, 5}, {2, 2, 2}};
    part->ChangeWords(changes, 2, 1);
    EXPECT_EQ(Content(*part), text);
    EXPECT_EQ(part->FChanges, 0);
}

TEST(TDCFileEntryTags, ChangeWordsKeepsPositionsRightWhileNumbersGrow)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TTestPart::Create(&doc, "{W#8\\a\\W}{R#9\\b\\R} {W#98-99\\c\\W}{W#999\\d\\W}");
    // Each number grows by 5 and each tag by one or two bytes; "98-99" becomes "103-104". Later
    // tags move along, so a position found before a rewrite has to be corrected after it.
    const TChangeWord changes[] = {{0, 0, 5}};
    part->ChangeWords(changes, 2, 1);
    EXPECT_EQ(Content(*part), "{W#13\\a\\W}{R#14\\b\\R} {W#103-104\\c\\W}{W#1004\\d\\W}");
}

TEST(TDCFileEntryTags, ChangeWordsDirtiesNothingInFootnoteStyle)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TTestPart::Create(&doc, "{W\xC2\x80" "5-7\\x\\W}");
    part->FootnoteStyle = 1;
    const TChangeWord changes[] = {{6, 6, 8}};
    part->ChangeWords(changes, 2, 1);
    EXPECT_EQ(Content(*part), "{W\xC2\x80" "5-9\\x\\W}");
}

TEST(TDCFileEntryTags, ChangeWordsShowsProgressOnlyWhenATagIsReached)
{
    TTestContext test;
    TProgressRecorder& ui = RecordProgress(test);
    TFakeDatei doc;
    const QByteArray text = "{W#5-7\\x\\W} {W#8\\y\\W}";
    auto part = TTestPart::Create(&doc, text);
    TFakeWindow window(*part, TWindowClass::NotWnd);

    const TChangeWord beyond[] = {{20, 21, 25}};
    part->ChangeWords(beyond, 2, 3);
    EXPECT_TRUE(ui.FOpened.empty());
    EXPECT_EQ(Content(*part), text);

    const TChangeWord reaching[] = {{8, 8, 9}};
    part->ChangeWords(reaching, 2, 3);
    ASSERT_EQ(ui.FOpened.size(), 1u);
    EXPECT_EQ(ui.FOpened[0].text, "Updating internal references.\nPlease stand by...");
    EXPECT_EQ(ui.FOpened[0].caption, "Notes 3");
    EXPECT_FALSE(ui.FOpened[0].canAbort);

    // The second argument decides what the caption names and the third its number: 2 and 3 gave
    // "Notes 3", 3 and 0 give "Apparatus".
    part->ChangeWords(reaching, 3, 0);
    ASSERT_EQ(ui.FOpened.size(), 2u);
    EXPECT_EQ(ui.FOpened[1].caption, "Apparatus");
    EXPECT_EQ(part->WindowUpdate, 0);
    // One repaint per call, including the first, which changed nothing.
    EXPECT_EQ(window.FRepaints, 3);
}

// A failing rewrite used to leave the tags before it shifted and the rest
// not, so entries pointed at wrong words; now the part is put back whole.
TEST(TDCFileEntryTags, ChangeWordsFailingMidwayLeavesThePartAsItWas)
{
    TTestContext test;
    TFakeDatei doc;
    const QByteArray text = "{W#1-2\\a\\W} {W\xC2\x80" "5-7\\b\\W} {R#9\\c\\R} {W#9-12\\d\\W} e";
    const TChangeWord changes[] = {{6, 6, 8}};
    // Lets the first change fail, then the second and so on, with a fresh part each time, until
    // failAt exceeds the number of changes and ChangeWords runs through. That number need not be
    // known here.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        auto part = TTestPart::Create(&doc, text);
        part->FFailAt = part->FChanges + failAt;
        try {
            part->ChangeWords(changes, 2, 1);
        } catch (const std::runtime_error&) {
            EXPECT_EQ(Content(*part), text);
            EXPECT_EQ(part->WindowUpdate, 0);
            EXPECT_FALSE(ChangingEntryWords());
            continue;
        }
        // One word became three, so numbers behind word 6 move by 2: 9 to 11 and 9-12 to 11-14.
        // Only the entry around word 6 is dirtied.
        EXPECT_EQ(Content(*part), "{W#1-2\\a\\W} {W\xC2\x88" "5-9\\b*\\W} {R#11\\c\\R} {W#11-14\\d\\W} e");
        break;
    }
}

TEST(TDCFileEntryTags, ContainsReferencesBeyondLooksAtEntriesReferencesAndFootnotes)
{
    TTestContext test;
    TFakeDatei doc;
    // The footnote mark lies in word 16 of the main text, at a position
    // beyond the length of every part below.
    auto text = TDCFile::CreateVirtual(&doc, "a b c d e f g h i j k l m n o p x{ 1\\1\\ } tail");
    // Set as a raw pointer, so text has to outlive the calls that look up a word there. Words
    // count from 0: "a" is 0, "p" is 15 and "x" is 16.
    doc.FTxtFile = text.get();
    struct {
        const char* name;
        QByteArray content;
        // A number equal to w counts as reaching it. Of the W entries only the last one decides,
        // as 8 followed by 6 shows, while a single R reference is enough wherever it stands.
        int32_t w;
        bool want;
    } cases[] = {
        {"last entry reaches", "{W#2\\x\\W}{W#7\\y\\W}", 7, true},
        {"last entry below", "{W#8\\x\\W}{W#6\\y\\W}", 7, false},
        {"some reference reaches", "{R#9\\r\\R}{R#1\\r\\R}", 9, true},
        {"references below", "{R#2\\r\\R}", 3, false},
        {"footnote mark of the main text beyond this part's length", "x{ 1\\1\\ }", 16, true},
        {"footnote mark below", "x{ 1\\1\\ }", 17, false},
        {"no footnote mark here", "x", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = TDCFile::CreateVirtual(&doc, c.content);
        EXPECT_EQ(part->ContainsReferencesBeyond(c.w), c.want);
    }
}

TEST(TDCFileEntryTags, ParametersAreAddedAndRemovedByLetter)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "{W\xC2\x80" "5|H3a|O1|h4|P2\\x\\W}");
    part->AddEintragParam(1, "I7");
    EXPECT_EQ(Content(*part), "{W\xC2\x80" "5|H3a|O1|h4|P2|I7\\x\\W}");
    // Removal ignores case, so "h" takes out both H3a and h4 with their bars and leaves the others
    // in order.
    part->RemoveEintragParams(1, 'h');
    EXPECT_EQ(Content(*part), "{W\xC2\x80" "5|O1|P2|I7\\x\\W}");
    part->RemoveEintragParams(1, 'O');
    EXPECT_EQ(Content(*part), "{W\xC2\x80" "5|P2|I7\\x\\W}");
}
