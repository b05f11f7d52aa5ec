// The go-to dialog's targets: the lists read from the main text, the
// preselection by the caret, shortened texts, and the search for a page by
// its printed number with the layout it drives.
#include "dialogs/DialogTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include "core/numbers/NumberFormatting.h"
#include "dialogs/navigation/GotoItems.h"
#include "dialogs/navigation/GotoPageSearch.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPrintOutsBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TEscapeCheck.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One document whose main text is made by Text from the ids of three
// heading templates (levels 1 to 3).
class TGotoItemsScene {
public:
    TGotoItemsScene()
    {
        EnsureApplication();
        // Notes=1 and Apparatus=1 in the format go with the single Notes1 and Apparatus1 entries
        // further down.
        const QList<std::pair<QByteArray, QByteArray>> container{
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Text", "x\r\n"},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
            {"Apparatus1", "\r\n"},
        };
        FD = TDatei::Open(FTest.Write("goto.qrx", TextContainer(container)), nullptr, false);
        TDateiFormat& format = *FD->Format;
        // The calls differ only in the template name, so that is all the scene supplies to tell
        // the levels apart. The document assigns the ids, which is why they are looked up
        // afterwards by name.
        for (int level = 1; level <= 3; ++level) {
            const QString name = QStringLiteral("heading %1").arg(level);
            format.NeueParaVorlage(name, -1, 0, TAbsatz(), false);
            FHeading[level - 1] = format.ParaVorlageToID(name);
        }
        format.NeueParaVorlage(QStringLiteral("Body"), -1, 0, TAbsatz(), false);
        FBody = format.ParaVorlageToID(QStringLiteral("Body"));
    }
    ~TGotoItemsScene() { FD->CloseWithoutSaving(); }

    // The level must be 1 to 3, as it is used as an array index without a check.
    QByteArray Heading(int level) const { return Tag(FHeading[level - 1]); }
    QByteArray Body() const { return Tag(FBody); }
    // Returns the document's own text and not a copy, so the reference is good only as long as the
    // scene lives.
    TTxtFile& SetText(const QByteArray& text)
    {
        TTxtFile& T = *FD->Format->TxtFile;
        T.Insert(0, T.PosLast() - 3, text.constData());
        return T;
    }
    // Finds the first place where s occurs, so expected positions need no counting by hand; s must
    // not turn up earlier in the text.
    int32_t At(const char* s) { return FD->Format->TxtFile->Search(0, s); }

private:
    // For the id 12 this gives {P\P12\P}, which the test texts put at the end of a paragraph to
    // assign the template.
    static QByteArray Tag(int32_t id) { return "{P\\P" + QByteArray::number(id) + "\\P}"; }

    TDocumentTest FTest;
    TDatei* FD = nullptr;
    int32_t FHeading[3] = {};
    int32_t FBody = 0;
};

QStringList GotoTexts(const std::vector<TGotoItem>& items)
{
    QStringList texts;
    for (const TGotoItem& item : items)
        texts << item.Text;
    return texts;
}

// The layout of a document with the given printed pages: asked for page P,
// it has finished the pages before P into the page-break state.
class TGotoFakeLayout : public TPrintOutsBasic {
public:
    // Keeps a reference to the page-break state, so U has to outlive the layout; the tests declare
    // it first.
    TGotoFakeLayout(TUmbruch& U, std::vector<std::pair<int32_t, uint8_t>> pages) : FU(U), FPages(std::move(pages)) {}
    bool GetUmbruch(bool) override { return true; }
    // With eight pages, a request for page 5 finishes pages 1 to 4 and returns true. A request for
    // page 9 finishes all eight but returns false, as there is no ninth page. Pages already in the
    // state are skipped, because the loop starts after PageCount().
    bool GetPage(int32_t P, bool) override
    {
        Asked.push_back(P);
        const int32_t done = std::min<int32_t>(P - 1, int32_t(FPages.size()));
        for (int32_t i = FU.PageCount() + 1; i <= done; ++i) {
            TUmbruchPage& page = FU.GetPages(i);
            page.Page = FPages[size_t(i - 1)].first;
            page.PTyp = FPages[size_t(i - 1)].second;
            // The position where the page ends: the third page ends at 300, so the search is
            // expected to place the fourth at 301.
            page.A = 100 * i;
        }
        return P <= int32_t(FPages.size());
    }
    bool Timer() override { return false; }
    bool GetIsLayouting() const override { return false; }
    int32_t UpdateStage() const override { return 0; }

    std::vector<int32_t> Asked;

private:
    TUmbruch& FU;
    std::vector<std::pair<int32_t, uint8_t>> FPages;
};

class TGotoEscapeAfter : public TEscapeCheck {
public:
    explicit TGotoEscapeAfter(int looks) : FLooks(looks) {}
    // With 2 looks the counter goes to 1, then 0, then -1, so two looks pass and the third reports
    // Esc, as do those after it.
    bool PeekEscape(int32_t) override { return --FLooks < 0; }

private:
    int FLooks;
};

}  // namespace

TEST(GotoItems, ListsFromTheMainText)
{
    TGotoItemsScene scene;
    // Holds one case for each rule: blanks around a chapter text, a chapter tag and a font tag
    // inside headings, empty chapter and inner margin tags, and a level 2 heading without text.
    TTxtFile& T = scene.SetText("{C\\ I \\C}Title" + scene.Heading(1) + "\r\nDeep {Fb+\\bold\\F} part" +
                                scene.Heading(3) + "\r\nbody {I\\first inner\\I}text {O\\outer\\O} more{I\\\\I}" +
                                scene.Body() + "\r\n{C\\II\\C}second {C\\\\C}" + scene.Body() + "\r\n" + scene.Heading(2) + "\r\nend\r\n");
    const std::vector<TGotoItem> chapters = GotoItems::Chapters(T);
    EXPECT_EQ(GotoTexts(chapters), QStringList({"I", "II"})) << "an empty chapter text is left out";
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[1].Pos, scene.At("{C\\II"));

    const std::vector<TGotoItem> headings = GotoItems::Headings(T);
    // The chapter tag before Title is dropped together with its text, while the font tag in the
    // other heading loses only its markup and bold stays.
    EXPECT_EQ(GotoTexts(headings), QStringList({"Title", "    Deep bold part"}))
        << "level 3 has four spaces; a heading paragraph without text is left out";
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[1].Pos, scene.At("Deep"));

    const std::vector<TGotoItem> inner = GotoItems::Margins(T, 'I');
    EXPECT_EQ(GotoTexts(inner), QStringList({"first inner"}));
    ASSERT_EQ(inner.size(), 1u);
    // The position is that of the opening tag, not of the text inside it; the chapters work the
    // same way.
    EXPECT_EQ(inner[0].Pos, scene.At("{I"));
    EXPECT_EQ(GotoTexts(GotoItems::Margins(T, 'O')), QStringList({"outer"}));
}

TEST(GotoItems, PreselectionByTheCaret)
{
    // The choice is the last item that lies strictly before the caret, or the first item if there
    // is none. A caret at 25 has 10 and 20 before it, which gives index 1; a caret at exactly 20
    // has only 10 before it, which gives 0.
    const std::vector<TGotoItem> items{{"a", 10}, {"b", 20}, {"c", 30}};
    struct {
        const char* name;
        int32_t caret, want;
    } cases[] = {
        {"before the first", 5, 0},
        {"on the first", 10, 0},
        {"between the first two", 15, 0},
        {"on the second: the one before it", 20, 0},
        {"between the last two", 25, 1},
        {"after the last", 35, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GotoItems::Preselected(items, c.caret), c.want);
    }
    // With no items there is no index to give, so the answer is -1 and must not be used as one.
    EXPECT_EQ(GotoItems::Preselected({}, 5), -1);
}

TEST(GotoItems, LongTextsEndInDots)
{
    // The limit of 8 includes the dots, so five letters remain; a text of exactly 8 is not
    // shortened.
    EXPECT_EQ(GotoItems::Shortened(QStringLiteral("abcdefghij"), 8), QStringLiteral("abcde..."));
    EXPECT_EQ(GotoItems::Shortened(QStringLiteral("abcdefgh"), 8), QStringLiteral("abcdefgh"));
}

TEST(GotoItems, PagesListFromTheSecondWithThePreviousEnd)
{
    TUmbruch U(nullptr);
    for (int32_t i = 1; i <= 3; ++i) {
        U.GetPages(i).Page = i;
        // The number and its style together make the printed form, so 2 in this style is listed as
        // ii.
        U.GetPages(i).PTyp = NumberStyle::RomanLower;
        U.GetPages(i).A = 50 * i;
    }
    const std::vector<TGotoItem> pages = GotoItems::Pages(U);
    EXPECT_EQ(GotoTexts(pages), QStringList({"ii", "iii"}));
    ASSERT_EQ(pages.size(), 2u);
    // The entry holds the end of the page before, 50, and not the position after it; FindGotoPage,
    // by contrast, answers with one more than that end.
    EXPECT_EQ(pages[0].Pos, 50);
}

// Pages i to iv, then 1 to 4. A page is current only after the one before
// it is finished, so asking for page P puts P - 1 pages into the state.
TEST(GotoPageSearch, FormattedNumberFirstThenTheNumber)
{
    TTestContext context;
    const std::vector<std::pair<int32_t, uint8_t>> book{
        {1, NumberStyle::RomanLower}, {2, NumberStyle::RomanLower}, {3, NumberStyle::RomanLower},
        {4, NumberStyle::RomanLower}, {1, NumberStyle::Decimal},    {2, NumberStyle::Decimal},
        {3, NumberStyle::Decimal},    {4, NumberStyle::Decimal}};
    struct {
        const char* name;
        const char* typed;
        int32_t want;
        // The last page requested shows how far the layout was driven. The fourth page is finished
        // only by the request for page 5. For a number that is not found, the request for page 9
        // returns false but still finishes page 8, and the search asks once more, for page 10,
        // before it gives up.
        int32_t lastAsked;
    } cases[] = {
        {"roman as printed", "iv", 301, 5},
        {"a number: the first page with it, nothing laid out beyond", "4", 301, 5},
        {"page 1 starts the text", "i", 1, 2},
        {"beyond the document: laid out to the end", "99", -1, 10},
        {"no number", "xx", -1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUmbruch U(nullptr);
        TGotoFakeLayout layout(U, book);
        EXPECT_EQ(FindGotoPage(U, &layout, QString::fromLatin1(c.typed)), c.want);
        ASSERT_FALSE(layout.Asked.empty());
        EXPECT_EQ(layout.Asked.back(), c.lastAsked);
    }
    // With every page known, the page printed "4" wins over the earlier iv.
    TUmbruch U(nullptr);
    TGotoFakeLayout layout(U, book);
    // Finishes all eight pages before the search starts. In the loop above the same input met the
    // page iv first, because the page printed 4 was not yet known; here that eighth page is found,
    // starting at 701.
    layout.GetPage(9, false);
    EXPECT_EQ(FindGotoPage(U, &layout, QStringLiteral("4")), 701);
}

// The state already holds the pages: nothing is laid out; the last page
// counts although no page follows it.
TEST(GotoPageSearch, KnownPagesAndTheLastPage)
{
    TTestContext context;
    TUmbruch U(nullptr);
    TGotoFakeLayout layout(U, {{1, NumberStyle::Decimal}, {2, NumberStyle::Decimal}, {3, NumberStyle::Decimal}});
    EXPECT_EQ(FindGotoPage(U, &layout, QStringLiteral("3")), 201);
    // The request for page 4 returns false, yet it is the one that finishes page 3, so the search
    // must look at the state again after a refusal.
    EXPECT_EQ(layout.Asked, (std::vector<int32_t>{2, 3, 4}));
    // Emptied so that the next search shows whether it asks for anything itself.
    layout.Asked.clear();
    EXPECT_EQ(FindGotoPage(U, &layout, QStringLiteral("2")), 101);
    EXPECT_TRUE(layout.Asked.empty());
    EXPECT_EQ(FindGotoPage(U, nullptr, QStringLiteral("2")), 101) << "without a layout the known pages still count";
}

TEST(GotoPageSearch, EscStopsTheLayout)
{
    TTestContext context;
    TUmbruch U(nullptr);
    // Twenty pages that are all printed 1, so 7 is never found and nothing but Esc can end the
    // search this early.
    TGotoFakeLayout layout(U, std::vector<std::pair<int32_t, uint8_t>>(20, {1, NumberStyle::Decimal}));
    SetCurrentEscapeCheck(std::make_unique<TGotoEscapeAfter>(2));
    EXPECT_EQ(FindGotoPage(U, &layout, QStringLiteral("7")), -1);
    // The escape check is shared, and the counting one would go on reporting Esc to later tests,
    // so it is replaced before this test ends.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    // Two looks passed, so two pages were requested; the third look stopped the search before page
    // 4.
    EXPECT_EQ(layout.Asked, (std::vector<int32_t>{2, 3}));
}
