/*
 * Checks the helpers that set up running state from a document's text. Chapter commands are
 * located independently by searching the raw bytes, then compared with what CollectKapitel
 * reports; InitTextStatus is compared with the text's own position queries.
 */
#include "print/pagestate/TKapitel.h"
#include "print/pagestate/TTxtlSt.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"

#include <gtest/gtest.h>

TEST(RunningState, CollectKapitelFindsTheChapterCommandsOfARange)
{
    TDocumentTest test;
    TDatei* D = TEditionFixture(12, 1, {1, 4}).Open();
    auto& text = *static_cast<TTxtFile*>(D->TxtFile());
    const QByteArray bytes = text.GetAnsiString(0, text.PosLast() - 1);
    std::vector<int32_t> tags;
    for (qsizetype at = bytes.indexOf("{C"); at >= 0; at = bytes.indexOf("{C", at + 2))
        tags.push_back(int32_t(at));
    ASSERT_EQ(tags.size(), 4u);

    std::vector<TKapitel> all;
    // The start of the range is excluded and its end included, so -1 is needed to catch a command
    // at byte 0.
    CollectKapitel(text, -1, text.PosLast() - 1, all);
    ASSERT_EQ(all.size(), 4u);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].Pos, tags[i]);
        EXPECT_EQ(all[i].Wort, std::max(text.Pos2Wort(tags[i]), 0));
        // nKZeile takes over LineNumber, except that 0x80000001 gives 1.
        EXPECT_EQ(all[i].nKZeile, all[i].Chapter.LineNumber == int32_t(0x80000001) ? 1 : all[i].Chapter.LineNumber);
    }
    std::vector<TKapitel> inner;
    CollectKapitel(text, tags[0], tags[2], inner);  // after the first, up to the third
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].Pos, tags[1]);
    EXPECT_EQ(inner[1].Pos, tags[2]);

    TKapitel k{40, 41, 42, {43, 44, 45, 46}};
    // Resets the first three fields, keeps LineNumber at 43 and takes the other three from the
    // given chapter.
    InitKapitel(k, TChapter{1, 2, 3, 4});
    EXPECT_EQ(k, (TKapitel{-1, 0, 0, {43, 2, 3, 4}}));
}

TEST(RunningState, InitTextStatusStartsAParagraphAtA)
{
    TDocumentTest test;
    TDatei* D = TEditionFixture(4).Open();
    TDCFile& text = *D->TxtFile();
    const int32_t A = text.PosLast() / 2;
    TTextStatus St;
    // Must survive the call, unlike the counters below, which start at 9 so that their reset
    // shows.
    St.YZeile = 77;
    St.nPZeile = St.nSZeile = St.nKZeile = 9;
    InitTextStatus(text, A, St);
    EXPECT_EQ(St.ActPos, A);
    EXPECT_TRUE(St.Absatz);
    EXPECT_EQ(St.nPZeile + St.nSZeile + St.nKZeile, 0);
    EXPECT_EQ(St.PosLastSchr, text.Pos2LastSchrift(A));
    EXPECT_EQ(St.PosBerSchr, text.Pos2BereichSchrift(A));
    EXPECT_EQ(St.Flg.FF, text.Pos2Flag(A).FF);
    EXPECT_EQ(St.YZeile, 77);
}
