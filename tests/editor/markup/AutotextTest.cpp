/*
 * Runs the autotext commands over whole documents and compares the main text that comes out. The
 * fixture installs the command operations and the autotext source globally, and one helper loads a
 * paragraph, puts the caret before a given text and performs the expansion. A case is therefore an
 * input, a caret text and a wanted body; with an empty wanted body the text must stay as loaded
 * and one beep must be added. The tests fill the shared ShortCuts() table themselves, and the last
 * one fills it through the command for new entries.
 */
#include "tests/editor/DChildTestSupport.h"

#include "core/markup/MarkupConversion.h"
#include "core/text/TShortCuts.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/markup/Autotext.h"
#include "editor/markup/TShortCutsAutotext.h"
#include "editor/window/TDChildCommandOps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Uses the program's own conversion to markup, so the wanted texts hold the bytes the editor would
// insert.
QByteArray Char(char32_t c)
{
    return StrToMarkup(QString::fromUcs4(&c, 1), false);
}

// The program's autotext over real documents, expanded with Insert >
// Autotext at the caret.
class AutotextExpansion : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TAutotextSource::Install(std::make_unique<TShortCutsAutotext>());
    }
    void TearDown() override
    {
        // The documents are closed and settled while the global seams are still installed; only
        // then are these cleared, so the next test starts without them.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TAutotextSource::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
    }
    // The main text after F2 with the caret before the first "caret" text;
    // before receives it as loaded.
    QByteArray Expanded(const QByteArray& paragraph, const char* caret, QByteArray* before = nullptr)
    {
        D = Fx.MakeDocument(paragraph);
        if (before != nullptr)
            *before = MainTextBody(*D->Format->TxtFile);
        TDChild& W = TDChildFixture::Window(*D);
        // The mark -1 means no selection, and the caret lands in front of the found text, directly
        // behind what is to be expanded.
        W.SetCaretMark(D->Format->TxtFile->Search(1, caret), -1);
        W.PerformCommand(Autotext::Expand, 0);
        return MainTextBody(*D->Format->TxtFile);
    }
    int Beeps() { return Fx.Context().UI().FBeeps; }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};

}  // namespace

TEST_F(AutotextExpansion, FindsAbbreviationsAndCharacterCodesBeforeTheCaret)
{
    // zz0041 ends in 0041, itself a code, so its case shows that the abbreviation wins over the
    // shorter match in its tail.
    ShortCuts().Add("zz0041", "ZED");
    ShortCuts().Add("ab", "ALPHA");
    struct TCase {
        const char* name;
        QByteArray text;
        const char* caret;
        QByteArray want;  // empty: nothing found, the beep
    };
    // 110000 is no code point, so its last five digits, 10000, are taken and the leading 1 stays;
    // d800 and 001f leave nothing that may be inserted.
    const TCase cases[] = {
        {"four digits", "a 03b1 END\r\n", " END", "a " + Char(0x3B1) + " END\r\n"},
        {"the 4-digit tail after a letter", "a x03b1 END\r\n", " END", "a x" + Char(0x3B1) + " END\r\n"},
        {"five digits beat their 4-digit tail", "a 1F600 END\r\n", " END", "a " + Char(0x1F600) + " END\r\n"},
        {"six digits", "a 01F600 END\r\n", " END", "a " + Char(0x1F600) + " END\r\n"},
        {"a surrogate", "a d800 END\r\n", " END", ""},
        {"a code below 32", "a 001f END\r\n", " END", ""},
        {"beyond the last code point", "a 110000 END\r\n", " END", "a 1" + Char(0x10000) + " END\r\n"},
        {"a sign is no digit", "a +041 END\r\n", " END", ""},
        {"an abbreviation around a code", "a zz0041 END\r\n", " END", "a ZED END\r\n"},
        {"a plain abbreviation", "a xab END\r\n", " END", "a xALPHA END\r\n"},
        {"inside a font span", "a {Fb\\xab\\F} END\r\n", "\\F} END", "a {Fb\\xALPHA\\F} END\r\n"},
        {"behind a font span's end", "a {Fb\\xab\\F} END\r\n", " END", "a {Fb\\xALPHA\\F} END\r\n"},
        {"across a footnote mark", "a a{ 1\\fn\\ }b END\r\n", " END", ""},
        {"across an entry", "a a{W1\\qw\\W}b END\r\n", " END", ""},
        {"inside a chapter", "{C\\x ab y\\C}\r\n", " y", "{C\\x ALPHA y\\C}\r\n"},
        {"inside a margin", "t{I\\x ab y\\I} u\r\n", " y", "t{I\\x ALPHA y\\I} u\r\n"},
        {"inside a command", "t{Q\\x ab y\\Q} u\r\n", " y", "t{Q\\x ALPHA y\\Q} u\r\n"},
        {"inside a field", "t{E6|H0|Lhttp://x.org/a|D\\ab y\\E} u\r\n", " y",
         "t{E6|H0|Lhttp://x.org/a|D\\ALPHA y\\E} u\r\n"},
        {"nothing before the caret", "ab\r\n", "ab", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The beep count runs on through all cases, so each compares with its own starting value.
        const int beeps = Beeps();
        QByteArray before;
        const QByteArray body = Expanded(c.text, c.caret, &before);
        if (c.want.isEmpty()) {
            EXPECT_EQ(body, before);
            EXPECT_EQ(Beeps(), beeps + 1);
        } else {
            EXPECT_EQ(body, c.want);
            EXPECT_EQ(Beeps(), beeps);
        }
    }
}

// The search looks back over as many characters as the longest
// abbreviation, at least six.
TEST_F(AutotextExpansion, LooksBackAsFarAsTheLongestAbbreviation)
{
    // Of the eight digits the last six, 000041, become A, and the two zeros before them stay.
    EXPECT_EQ(Expanded("a 00000041 END\r\n", " END"), "a 00A END\r\n");
    // This abbreviation has twelve characters, twice the minimum reach, so it is found only if the
    // search widens with the table.
    ShortCuts().Add("abbreviation", "A.");
    EXPECT_EQ(Expanded("an abbreviation END\r\n", " END"), "an A. END\r\n");
}

TEST_F(AutotextExpansion, NewEntriesTakeTheSelectionAndTheTypedAbbreviation)
{
    D = Fx.MakeDocument("alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TTxtFile& text = *D->Format->TxtFile;
    W.SetCaretMark(text.Search(1, "beta"), text.Search(1, "\r\n"));
    // Answers the command's request for the abbreviation.
    Fx.Context().UI().FInputs = {"xy"};
    W.PerformCommand(Autotext::Create, 0);
    ASSERT_EQ(ShortCuts().Count(), 1);
    EXPECT_EQ(ShortCuts().SC[0].S, "xy");
    EXPECT_TRUE(ShortCuts().SC[0].T.contains("beta")) << ShortCuts().SC[0].T.constData();

    // Expanding the entry in a second document shows that it can be used at once.
    const QByteArray expanded = Expanded("one xy\r\n", "\r\n");
    EXPECT_TRUE(expanded.startsWith("one ") && expanded.contains("beta") && !expanded.contains("xy"))
        << expanded.constData();
}
