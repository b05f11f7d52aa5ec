/*
 * Builds small documents from font spans and checks that the search finds the first visible
 * character its font cannot show. Span makes the markup and, if needed, the document whose format
 * it is written against; Open then inserts the text and puts the caret at 1 without a mark. A hit
 * comes back as the window's selection, with the mark on the character's first byte and the caret
 * just past its last. The search answers 1 for a hit, 0 for none and -1 when Escape stopped it.
 */
#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/NavigationTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/search/TSearchMissingGlyph.h"
#include "platform/TEscapeCheck.h"
#include "platform/fonts/TFontStore.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Three bytes in UTF-8, so a hit on it spans three text positions.
constexpr char Snowman[] = "\xE2\x98\x83";  // U+2603, not in Liberation Serif

class TAlwaysEscape : public TEscapeCheck {
public:
    // Reports Escape at the very first poll, whatever the argument, so a search that polls at all
    // has to abort.
    bool PeekEscape(int32_t) override { return true; }
};

// A document whose main text is the given paragraphs; spans in a family
// are made with Span.
class TSearchMissingGlyphTest : public ::testing::Test {
protected:
    TDChild& Open(const QByteArray& text)
    {
        // A Span call among the arguments has already made the document; it is made here only for
        // text built without one.
        if (D == nullptr)
            D = Fixture.MakeDocument(QByteArray());
        D->Format->TxtFile->Insert(0, 1, text.constData());
        TDChild& w = TDChildFixture::Window(*D);
        w.UpdateAll();
        w.GotoPos(1, -1);
        return w;
    }

    QByteArray Span(const char* family, const QByteArray& content)
    {
        if (D == nullptr)
            D = Fixture.MakeDocument(QByteArray());
        // Only the family is set on top of the undefined instance. The result is {F, the
        // parameters that ToString yields, a backslash, the content and the closing \F}.
        TSchrift s = TSchrift::UndefinedInstance();
        s.SchriftSetFontName(QString::fromLatin1(family));
        QByteArray params;
        s.ToString(&*D->Format, nullptr, 0, params);
        return "{F" + params + "\\" + content + "\\F}";
    }

    TFontStore& Fonts() { return Fixture.Context().Context().Global<TFontStore>(); }

    TDChildFixture Fixture;
    TDatei* D = nullptr;
};

// Whether fontTools reads the code point from the font file's character
// map; empty when fontTools is not there.
QString CmapHas(const QString& file, char32_t c)
{
    QProcess p;
    // With -c, sys.argv[0] is "-c" itself, so the font file is argv[1] and the code point argv[2].
    // It is passed in decimal: U+2603 goes over as 9731.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\n"
                            "print(int(sys.argv[2]) in TTFont(sys.argv[1]).getBestCmap())"),
             file, QString::number(uint32_t(c))});
    // A missing interpreter, a run of more than 60 seconds and a Python error such as a failed
    // import all end here, and the caller skips its check on the empty answer.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST_F(TSearchMissingGlyphTest, InstalledFontsAndTheirMetricTwins)
{
    EXPECT_TRUE(FontInstalled(Fonts(), QStringLiteral("Liberation Serif")));
    // Shown in its Liberation twin on every machine, so installed.
    EXPECT_TRUE(FontInstalled(Fonts(), QStringLiteral("Times New Roman")));
    EXPECT_FALSE(FontInstalled(Fonts(), QStringLiteral("Absent Family Of Fonts")));
    EXPECT_FALSE(FontInstalled(Fonts(), QString()));
}

TEST_F(TSearchMissingGlyphTest, TextWhoseFontsHaveEveryGlyphGivesNothing)
{
    const QByteArray text = Span("Liberation Serif", "alpha beta") + " " + Span("Times New Roman", "gamma") + "\r\n";
    TDChild& w = Open(text);
    // The caret starts in the middle of the text, so that a caret left alone can be told from one
    // sent back to the start.
    const int32_t start = At(*w.File(), "beta");
    w.GotoPos(start, -1);
    EXPECT_EQ(SearchMissingGlyph(w), 0);
    EXPECT_EQ(w.GetPosCaret(), start);
    EXPECT_EQ(w.GetPosMark(), -1);
    EXPECT_TRUE(Fixture.Host().Log.contains(QStringLiteral("status Searching. Press <Esc> to abort...")));
    // The status line is emptied once the search is over, so the empty status must be the last
    // entry.
    EXPECT_EQ(Fixture.Host().Log.last(), QStringLiteral("status "));
}

TEST_F(TSearchMissingGlyphTest, AFontThatIsNotInstalledIsReportedThoughAnotherHasTheGlyph)
{
    // The font of the first span has an x, so only the absent family can make the x of the second
    // one a hit.
    const QByteArray text = Span("Liberation Serif", "plain") + Span("Absent Family Of Fonts", "  xy") + "\r\n";
    TDChild& w = Open(text);
    ASSERT_EQ(SearchMissingGlyph(w), 1);
    // Spaces are never reported: the x is.
    const int32_t x = At(*w.File(), "xy");
    EXPECT_EQ(w.GetPosMark(), x);
    EXPECT_EQ(w.GetPosCaret(), x + 1);
}

TEST_F(TSearchMissingGlyphTest, ACharacterMissingFromAnInstalledFontIsReported)
{
    const QByteArray text = Span("Liberation Serif", QByteArray("ab") + Snowman + "c") + "\r\n";
    TDChild& w = Open(text);
    ASSERT_EQ(SearchMissingGlyph(w), 1);
    const int32_t a = At(*w.File(), Snowman);
    EXPECT_EQ(w.GetPosMark(), a);
    EXPECT_EQ(w.GetPosCaret(), a + 3);

    // The font file itself lacks the character.
    TFontKey key;
    key.FaceName = QStringLiteral("Liberation Serif");
    // The file comes from the font store, so the outside check reads the font that this family
    // name leads to.
    const QString has = CmapHas(Fonts().Resolve(key).File, U'\u2603');
    if (has.isEmpty())
        GTEST_SKIP() << "fontTools is not installed";
    EXPECT_EQ(has, QStringLiteral("False"));
    // A counter-check: the helper can also answer True, so the False for the snowman is a real
    // finding.
    EXPECT_EQ(CmapHas(Fonts().Resolve(key).File, U'c'), QStringLiteral("True"));
}

TEST_F(TSearchMissingGlyphTest, SpacesAndControlsAreNeverReported)
{
    // If blanks were examined, the absent family would make the first space a hit. The second
    // paragraph uses an installed font, so it adds nothing to report.
    const QByteArray text = Span("Absent Family Of Fonts", " \t ") + "\r\n" + Span("Liberation Serif", "done") + "\r\n";
    TDChild& w = Open(text);
    EXPECT_EQ(SearchMissingGlyph(w), 0);
}

TEST_F(TSearchMissingGlyphTest, EscapeAbortsWithoutChangingTheSelection)
{
    const QByteArray text = Span("Liberation Serif", "alpha beta gamma delta") + "\r\n";
    TDChild& w = Open(text);
    const int32_t beta = At(*w.File(), "beta");
    w.GotoPos(beta + 2, beta);
    SetCurrentEscapeCheck(std::make_unique<TAlwaysEscape>());
    EXPECT_EQ(SearchMissingGlyph(w), -1);
    // The escape check is shared by the process. It is replaced straight after the search, before
    // anything else can see a constant Escape.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    EXPECT_EQ(w.GetPosCaret(), beta + 2);
    EXPECT_EQ(w.GetPosMark(), beta);
}

TEST_F(TSearchMissingGlyphTest, ExecuteReportsTheCharactersBytes)
{
    const QByteArray text = Span("Liberation Serif", QByteArray("z") + Snowman) + "\r\n";
    TDChild& w = Open(text);
    TSearchMissingGlyph search(*w.File(), Fonts());
    int32_t a = -1;
    int32_t b = -1;
    ASSERT_EQ(search.Execute(1, a, b), 1);
    EXPECT_EQ(a, At(*w.File(), Snowman));
    // Execute gives an inclusive range: b is the character's last byte, a + 2, while the window's
    // caret goes one further, to a + 3.
    EXPECT_EQ(b, a + 2);
    // From after it there is nothing further.
    EXPECT_EQ(search.Execute(b + 1, a, b), 0);
}

TEST_F(TSearchMissingGlyphTest, TheWindowsCommandReachesTheSearch)
{
    const QByteArray text = Span("Liberation Serif", QByteArray("z") + Snowman + "y") + "\r\n";
    TDChild& w = Open(text);
    TEditorCommandOps ops;
    EXPECT_TRUE(ops.Search(w, 41318));
    EXPECT_EQ(w.GetPosMark(), At(*w.File(), Snowman));
    // The first call left the caret behind the snowman and the search goes on from there. The y
    // has its glyph, so the command answers false.
    EXPECT_FALSE(ops.Search(w, 41318));  // none further
}
