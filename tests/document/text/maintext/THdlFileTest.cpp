#include "tests/document/text/MainTextSupport.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/storage/TFileOps.h"
#include "support/Fakes.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>
#include <random>

namespace {

class TSectionTest : public ::testing::Test {
protected:
    void Make(const char* main, const char* header)
    {
        FDoc.FTxtFile = nullptr;
        FHdl.reset();
        FMain.reset();
        FMain = TTxtFile::CreateVirtual(&FDoc, main);
        FHdl = THdlFile::CreateVirtual(&FDoc, header);
        FDoc.FTxtFile = FMain.get();
        FMain->HdlFile = FHdl.get();
        FHdl->SetTxtFile(FMain.get());
    }
    int32_t HeaderSections() { return int32_t(PartText(*FHdl).count("{S\\")); }

    TTestContext FContext;
    TWordDatei FDoc;
    std::unique_ptr<TTxtFile> FMain;
    std::unique_ptr<THdlFile> FHdl;
};

TEST_F(TSectionTest, SectionNumbersAndStarts)
{
    // "one{S\\S}" is positions 1..9, its CR LF 10..11, "two" from 12.
    Make("one{S\\\\S}\r\ntwo{S\\\\S}", "");
    EXPECT_EQ(FMain->Pos2nAbschnitt(2), 1);
    EXPECT_EQ(FMain->Pos2nAbschnitt(9), 1);
    EXPECT_EQ(FMain->Pos2nAbschnitt(12), 2);
    EXPECT_EQ(FMain->Pos2nAbschnitt(3), 1);  // back before the cached place
    EXPECT_EQ(FMain->nAbschnitt2Pos(1), 1);
    EXPECT_EQ(FMain->nAbschnitt2Pos(2), 12);
    EXPECT_EQ(FMain->nAbschnitt2Pos(3), -1);
    EXPECT_EQ(FMain->AbschnittBeginn(14), 12);
    EXPECT_EQ(FMain->AbschnittBeginn(2), 1);
    EXPECT_TRUE(FMain->HasFinalSection());

    Make("plain text", "");
    EXPECT_EQ(FMain->nAbschnitt2Pos(1), 1);
    EXPECT_EQ(FMain->nAbschnitt2Pos(2), -1);
    EXPECT_FALSE(FMain->HasFinalSection());
}

// The header/footer stands for the first word of its main-text section:
// "three" is word 2, 16..20 of the main text.
// Asked at places one after another through a long section, as the page
// make-up asks page by page, the count goes on from the last place asked
// instead of from the section's start: the text is read about once.
TEST_F(TSectionTest, SectionNumbersOnwardThroughALongSectionReadTheTextOnce)
{
    auto& files = FContext.UseFiles(std::make_unique<TByteCountingFileOps>());
    FMain = TTxtFile::CreatePhysical(&FDoc);
    FDoc.FTxtFile = FMain.get();
    QByteArray text = "one{S\\S}\r\n";
    while (text.size() < 4000000)
        text += "verbum verbum verbum verbum verbum verbum verbum verbum\r\n";
    text += "last{S\\S}\r\n";
    FMain->Append(text.constData(), int32_t(text.size()));
    files.Read = 0;
    for (int32_t at = 20; at < FMain->PosLast() - 20; at += 40000)
        ASSERT_EQ(FMain->Pos2nAbschnitt(at), 2) << at;
    EXPECT_LT(files.Read, 2 * text.size());
}

// Through edits anywhere, section tags made and broken included, the count
// at places asked onward equals the count from the start of the text.
TEST_F(TSectionTest, SectionNumbersOnwardFollowTheEdits)
{
    std::mt19937 rng(153);
    const char* const pieces[] = {"verbum ", "\r\n", "{S\\S}", "{", "S\\", "x"};
    QByteArray text;
    while (text.size() < 30000)
        text += rng() % 40 == 0 ? "{S\\S}\r\n" : "verbum verbum\r\n";
    Make(text.constData(), "");
    const auto fromStart = [this](int32_t at) {
        const int32_t A = FMain->nAbschnittA, N = FMain->nAbschnittN;
        FMain->nAbschnittA = 0;
        FMain->nAbschnittN = 1;
        const int32_t count = FMain->Pos2nAbschnitt(at);
        FMain->nAbschnittA = A;
        FMain->nAbschnittN = N;
        return count;
    };
    for (int32_t edit = 0; edit < 200; ++edit) {
        const int32_t last = FMain->PosLast() - 5;
        const int32_t N = int32_t(rng() % uint32_t(last - 1));
        const int32_t M = std::min(N + 1 + int32_t(rng() % 3), last);
        FMain->Insert(N, M, pieces[rng() % 6]);
        for (int32_t at = 1 + int32_t(rng() % 997); at < FMain->PosLast() - 5; at += 1 + int32_t(rng() % 7000))
            ASSERT_EQ(FMain->Pos2nAbschnitt(at), fromStart(at)) << "edit " << edit << " at " << at;
    }
}

TEST_F(TSectionTest, TextFilePosOfHeaderSectionsIsTheFirstWordOfTheirMainSection)
{
    Make("one two{S\\\\S}\r\nthree four{S\\\\S}", "\r\n\r\n\r\n{S\\\\S}\r\nx\r\n\r\n\r\n{S\\\\S}");
    EXPECT_EQ(FHdl->TextFilePos1(2), 1);
    EXPECT_EQ(FHdl->TextFilePos1(15), 16);
    EXPECT_EQ(FHdl->TextFilePos2(15), FMain->Wort2Pos2(2));
    EXPECT_GE(FHdl->TextFilePos2(15), 20);
    FDoc.FTxtFile = nullptr;
    FHdl->SetTxtFile(nullptr);
    EXPECT_EQ(FHdl->TextFilePos1(15), -1);
}

TEST_F(TSectionTest, MainTextSectionsAddAndRemoveHeaderSections)
{
    Make("one{S\\\\S}", "\r\n\r\n\r\n{S\\\\S}");
    ASSERT_EQ(HeaderSections(), 1);
    const QByteArray header = PartText(*FHdl);
    FMain->Insert(0, 1, "new{S\\\\S}\r\n");
    EXPECT_EQ(HeaderSections(), 2);
    FMain->Insert(0, 12, "");
    EXPECT_EQ(HeaderSections(), 1);
    EXPECT_EQ(PartText(*FHdl), header);
}

TEST_F(TSectionTest, HeaderKeepsItsParagraphEnds)
{
    Make("one", "a\r\nb\r\nc\r\n{S\\\\S}");
    const QByteArray before = PartText(*FHdl);
    FHdl->DeleteText(2, 4, 0);
    EXPECT_EQ(PartText(*FHdl), before);
    EXPECT_EQ(FContext.UI().FBeeps, 1);
}

TEST_F(TSectionTest, HeaderCleanUpGivesEverySectionThreeParagraphs)
{
    struct TCase {
        const char* name;
        const char* header;
        QByteArray expected;
    };
    const TCase cases[] = {
        {"five paragraphs", "a\r\nb\r\nc\r\nd\r\ne\r\n{S\\\\S}", "\x01" "a\r\nb\r\ncde\r\n{S\\\\S}\r\n\x01\x01\x01"},
        {"one paragraph", "a\r\n{S\\\\S}", "\x01" "a\r\n\r\n\r\n{S\\\\S}\r\n\x01\x01\x01"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make("one{S\\\\S}", c.header);
        FDoc.FCleanUpOnSaving = 1;
        FHdl->CleanUp(0);
        EXPECT_EQ(PartText(*FHdl), c.expected);
    }
}

TEST_F(TSectionTest, HeaderCleanUpMatchesTheMainTextSections)
{
    Make("one{S\\\\S}\r\ntwo{S\\\\S}\r\nthree{S\\\\S}", "x\r\n\r\n\r\n{S\\\\S}");
    FDoc.FCleanUpOnSaving = 1;
    FHdl->CleanUp(0);
    EXPECT_EQ(HeaderSections(), 3);
    EXPECT_TRUE(PartText(*FHdl).startsWith("\x01x\r\n"));
}

TEST_F(TSectionTest, MainTextWithoutSectionGetsOneAtCleanUp)
{
    Make("abc", "");
    FMain->CleanUp(0);
    EXPECT_EQ(PartText(*FMain), QByteArray("\x01" "abc{S\\\\S}\r\n\x01\x01\x01"));
}

// Texts read from other programs or damaged files may end without their
// paragraph end. The tag used to go two bytes before the end, assuming a
// CR LF there: into the last word, a character or a closing tag.
TEST_F(TSectionTest, FinalSectionTagGoesAfterTheLastByteWhenTheParagraphEndIsMissing)
{
    struct {
        const char* name;
        QByteArray text, want;
    } cases[] = {
        {"plain word", "tres", "tres{S\\\\S}\r\n"},
        {"two-byte character", "tr\xC3\xA8", "tr\xC3\xA8{S\\\\S}\r\n"},
        {"three-byte character", "tr\xE2\x82\xAC", "tr\xE2\x82\xAC{S\\\\S}\r\n"},
        {"inside an entry tag", "a {W\xC2\x80" "1-1\\tres\\W}", "a {W\xC2\x80" "1-1\\tres\\W}{S\\\\S}\r\n"},
        {"lone CR", "tres\r", "tres{S\\\\S}\r\n"},
        {"empty text", "", "{S\\\\S}\r\n"},
        {"tag without paragraph end", "tres{S\\\\S}", "tres{S\\\\S}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make("x", "");
        FMain->Insert(0, FMain->PosLast() - 3, c.text.constData());
        ASSERT_EQ(PartText(*FMain), "\x01" + c.text + "\x01\x01\x01");
        FMain->CleanUp(0);
        EXPECT_EQ(PartText(*FMain), "\x01" + c.want + "\x01\x01\x01");
    }
}

TEST_F(TSectionTest, DoubleSectionTagsGoWhenTheCleanUpIsForced)
{
    Make("ab{S\\x\\S}{S\\\\S}cd", "");
    FDoc.FCleanUpOnSaving = 1;
    FMain->CleanUp(0);
    EXPECT_EQ(PartText(*FMain), QByteArray("\x01" "abcd{S\\\\S}\r\n\x01\x01\x01"));
}

TEST_F(TSectionTest, PrintInvalidIsLoweredToTheChangedWord)
{
    Make("aa bb cc\r\ndd ee", "x\r\n\r\n\r\n{S\\\\S}");
    FMain->PrintInvalid = -1;
    FMain->Insert(5, 6, "x");
    EXPECT_EQ(FMain->PrintInvalid, 3);  // the space before the word
    FMain->Insert(12, 13, "y");
    EXPECT_EQ(FMain->PrintInvalid, 3);  // never raised by an edit
    FMain->ChangingEntryWords = true;
    FMain->Insert(1, 3, "zz");
    EXPECT_EQ(FMain->PrintInvalid, 1);  // not the same length
    FMain->PrintInvalid = 9;
    FMain->Insert(1, 3, "q");
    EXPECT_EQ(FMain->PrintInvalid, 9);  // same length while entry words change
    FMain->ChangingEntryWords = false;
    FHdl->Insert(1, 2, "y");
    EXPECT_EQ(FMain->PrintInvalid, 1);  // the header changes every page
}

// In text without blanks the word before a change reaches back to the
// paragraph's start; the mark goes there unless it lies at or below it.
TEST_F(TSectionTest, PrintInvalidInTextWithoutBlanks)
{
    // Positions: CR 3, the characters from 5 on, three bytes each.
    const QByteArray text = "aa\r\n\xE5\xA4\xA9\xE5\x9C\xB0\xE7\x8E\x84\xE9\xBB\x83\xE5\xAE\x87\xE5\xAE\x99";
    struct {
        const char* name;
        int32_t mark, want;
    } cases[] = {
        {"none yet", -1, 3},         {"at the paragraph's start", 3, 3}, {"inside the word before", 8, 3},
        {"after the change", 20, 3}, {"at the change", 16, 3},           {"at the text's start", 1, 1},
        {"before the text", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(text, "x\r\n\r\n\r\n{S\\\\S}");
        FMain->PrintInvalid = c.mark;
        FMain->Insert(16, 17, "\xE6\x97\xA5");
        EXPECT_EQ(FMain->PrintInvalid, c.want);
    }
}

}  // namespace

TEST_F(TSectionTest, CopyPreviousCopiesEveryParagraphOfTheFirstSection)
{
    Make("one{S\\\\S}\r\ntwo{S\\\\S}", "head\r\n\r\nfoot\r\n{S\\\\S}\r\nx\r\ny\r\nz\r\n{S\\\\S}");
    FHdl->CopyPrevious(2);
    EXPECT_TRUE(PartText(*FHdl).contains("head\r\n\r\nfoot\r\n{S\\\\S}\r\nhead\r\n\r\nfoot\r\n{S\\\\S}"))
        << PartText(*FHdl).constData();
}

