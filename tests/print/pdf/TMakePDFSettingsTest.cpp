/*
 * Pins how the typed page range becomes two page numbers, and which PDF path is proposed for a
 * document before and after a file is chosen.
 */
#include "print/pdf/TMakePDFSettings.h"

#include <gtest/gtest.h>

TEST(TMakePDFSettings, FromAndToPages)
{
    // A To below From is raised to From: "5" and "2" give 5 to 5. Zero is kept, while -3 becomes
    // 1.
    const struct {
        const char* name;
        QString from, to;
        int32_t wantFrom, wantTo;
    } cases[] = {
        {"both empty", "", "", 1, 9999},
        {"no number, empty", "x", "", 1, 9999},
        {"negative From", "-3", "4", 1, 4},
        {"To below From", "5", "2", 5, 5},
        {"To no number", "2", "end", 2, 9999},
        {"blanks around", " 3 ", " 7", 3, 7},
        {"zero", "0", "0", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMakePDFSettings S;
        S.From = c.from;
        S.To = c.to;
        EXPECT_EQ(S.GetFromPage(), c.wantFrom);
        EXPECT_EQ(S.GetToPage(), c.wantTo);
    }
}

TEST(TMakePDFSettings, TheProposedFileTakesTheLastFolder)
{
    TMakePDFSettings S;
    EXPECT_EQ(S.ProposedFile("/docs/Vita.Antonii.qrx"), QStringLiteral("/docs/Vita.Antonii.pdf"));
    S.ChooseFile("/out/x.pdf");
    EXPECT_EQ(S.FileName, QStringLiteral("/out/x.pdf"));
    // The folder comes from the chosen file, the base name from the document.
    EXPECT_EQ(S.ProposedFile("/docs/Vita.qrx"), QStringLiteral("/out/Vita.pdf"));
}
