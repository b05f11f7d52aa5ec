/*
 * Works a find window for sigla through its widgets and checks what it stores and sends. Find and
 * count turn the two lists' selections into the Srch mark of each siglum, 1 for wanted and 2 for
 * unwanted, put the typed witnesses into the shared FindMssData and pass one command number to the
 * callback. A window made later shows that stored search again. Exchange swaps the contents of the
 * two pages without sending anything.
 */
#include "editor/sigla/TFindSiglaWnd.h"

#include "tests/editor/DChildTestSupport.h"

#include "core/search/FindReplData.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

struct TFindScene {
    TFindScene()
    {
        D = f.MakeDocument("Gallia\r\n");
        D->Format->Sigla.clear();
        // Indices 0 to 3 get the numbers 1 to 4, each with a single witness entry of the same
        // number.
        for (int32_t i = 0; i < 4; ++i) {
            D->Format->NeuesSiglum(i + 1);
            D->Format->Sigla[size_t(i)].Mss = {{uint32_t(i + 1), 1}};
        }
        // This data is shared by the process and shown by a new window, so it has to be emptied
        // before the window is made, or an earlier case would leak in.
        FindMssData() = {};
        // The callback captures this, so a scene must stay where it was built and not be copied or
        // moved.
        window = std::make_unique<TFindSiglaWnd>(nullptr, *D, [this](int32_t id) { sent << id; });
    }
    static std::vector<bool> Selected(const QListWidget& list)
    {
        std::vector<bool> rows;
        for (int i = 0; i < list.count(); ++i)
            rows.push_back(list.item(i)->isSelected());
        return rows;
    }

    // Members are destroyed from the last to the first: the window goes while the list its
    // callback writes to and the fixture behind the document still exist. Keep the window last.
    TDChildFixture f;
    TDatei* D = nullptr;
    QList<int32_t> sent;
    std::unique_ptr<TFindSiglaWnd> window;
};

}  // namespace

TEST(TFindSiglaWnd, FindAndCountStoreTheSearchAndSendOnce)
{
    struct {
        const char* name;
        bool find;
        int32_t command;
    } cases[] = {{"find", true, 41056}, {"count", false, 41280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFindScene s;
        TFindSiglaWnd& w = *s.window;
        w.LBFindSigla->item(0)->setSelected(true);
        w.LBFindSigla->item(2)->setSelected(true);
        // Row 2 is chosen on both pages on purpose. Wanted wins: its mark becomes 1, not 2, and
        // the later window shows it only in the first list.
        w.LBFindNotSigla->item(2)->setSelected(true);
        w.LBFindNotSigla->item(3)->setSelected(true);
        w.FindMss->setPlainText("7, 8a");
        w.FindNotMss->setPlainText("9");
        w.BAllMss->setChecked(false);
        (c.find ? w.BFindNext : w.BCount)->click();
        EXPECT_EQ(s.sent, QList<int32_t>({c.command}));
        std::vector<uint8_t> marks;
        for (const TSiglum& sig : s.D->Format->Sigla)
            marks.push_back(sig.Srch);
        EXPECT_EQ(marks, (std::vector<uint8_t>{1, 0, 1, 2}));
        EXPECT_EQ(MsArrayToText(FindMssData().Present), "7, 8a");
        EXPECT_EQ(MsArrayToText(FindMssData().Absent), "9");
        // The box BAllMss was unchecked, which is stored as true here; the later window turns it
        // back into an unchecked box.
        EXPECT_TRUE(s.D->FindSiglaAusnahmen);
        // A new window shows the stored search.
        TFindSiglaWnd again(nullptr, *s.D, {});
        EXPECT_EQ(TFindScene::Selected(*again.LBFindSigla), (std::vector<bool>{true, false, true, false}));
        EXPECT_EQ(TFindScene::Selected(*again.LBFindNotSigla), (std::vector<bool>{false, false, false, true}));
        EXPECT_FALSE(again.BAllMss->isChecked());
        EXPECT_EQ(again.FindMss->toPlainText(), "7, 8a");
    }
}

TEST(TFindSiglaWnd, ExchangeTwiceRestoresBothPages)
{
    TFindScene s;
    TFindSiglaWnd& w = *s.window;
    w.LBFindSigla->item(1)->setSelected(true);
    w.LBFindNotSigla->item(3)->setSelected(true);
    w.FindMss->setPlainText("1");
    w.FindNotMss->setPlainText("2, 3");
    // One exchange moves row 3 from the second list to the first and swaps the two texts, "1"
    // against "2, 3".
    w.BFlip->click();
    EXPECT_EQ(TFindScene::Selected(*w.LBFindSigla), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(w.FindMss->toPlainText(), "2, 3");
    EXPECT_EQ(w.FindNotMss->toPlainText(), "1");
    // The second exchange shows that the first one lost nothing on either side.
    w.BFlip->click();
    EXPECT_EQ(TFindScene::Selected(*w.LBFindSigla), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(TFindScene::Selected(*w.LBFindNotSigla), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(w.FindMss->toPlainText(), "1");
    EXPECT_EQ(w.FindNotMss->toPlainText(), "2, 3");
    EXPECT_TRUE(s.sent.isEmpty());
}

TEST(TFindSiglaWnd, ClearSelectionActsOnTheShownPage)
{
    TFindScene s;
    TFindSiglaWnd& w = *s.window;
    w.LBFindSigla->item(0)->setSelected(true);
    w.LBFindNotSigla->item(1)->setSelected(true);
    // Index 1 is the page of the unwanted sigla, so the button clears row 1 there and row 0 of the
    // hidden page stays selected.
    w.Pages->setCurrentIndex(1);
    w.BClearSelection->click();
    EXPECT_EQ(TFindScene::Selected(*w.LBFindSigla), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(TFindScene::Selected(*w.LBFindNotSigla), (std::vector<bool>{false, false, false, false}));
}
