/*
 * Runs the popup that tells where the caret or selection stands in the main text, both through the
 * window's method and through its command number. The fixture installs the editor commands, builds
 * a document from raw paragraph bytes and hands out its window; a test then places caret and mark
 * by searching for text and reads the popup's labels. Open has to come before At, because At
 * searches the document that Open stored in D.
 */
#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/maintext/TTextPositionInfo.h"
#include "editor/maintext/TTxtWnd.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TTextPositionInfoTest : public ::testing::Test {
protected:
    void SetUp() override { TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>()); }
    void TearDown() override
    {
        // Documents are closed and settled while the command operations are still installed.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
    }
    TTxtWnd& Open(const QByteArray& paragraphs)
    {
        D = Fx.MakeDocument(paragraphs);
        return dynamic_cast<TTxtWnd&>(TDChildFixture::Window(*D));
    }
    int32_t At(const char* s) { return D->Format->TxtFile->Search(1, s); }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};

}  // namespace

TEST_F(TTextPositionInfoTest, TellsSectionsAndWordsOfCaretAndSelection)
{
    // The two {S\\S} tags end sections after w10 and w12, so w11 and w12 form section 2 and w13 is
    // section 3.
    TTxtWnd& W = Open("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10{S\\\\S}\r\nw11 w12{S\\\\S}\r\nw13\r\n");
    struct TCase {
        const char* name;
        const char* from;
        const char* to;  // null: caret only
        const char* section;
        const char* word;
    };
    const TCase cases[] = {
        {"caret at the first word", "w1 ", nullptr, "1", "1"},
        {"selection within a section", "w5 ", "w9 ", "1", "5 - 9  (4)"},
        {"selection from section 2 into 3", "w12", "w13", "2 - 3", "12 - 13  (1)"},
        {"selection within one word", "w13", "3\r\n", "3", "13"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret goes to the later place and the mark to the earlier one; from w5 to w9 the
        // label gives both numbers and their difference, 4. A mark of -1 means no selection.
        W.SetCaretMark(c.to != nullptr ? At(c.to) : At(c.from), c.to != nullptr ? At(c.from) : -1);
        QPointer<TTextPositionInfo> popup = W.ShowPositionInfo();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->LSection->text(), QString::fromLatin1(c.section));
        EXPECT_EQ(popup->LWord->text(), QString::fromLatin1(c.word));
        EXPECT_GE(popup->width(), popup->LWord->geometry().left() + popup->LWord->sizeHint().width());
        popup->close();
        TDChildFixture::Settle();
    }
}

TEST_F(TTextPositionInfoTest, EscEnterAndDeactivationCloseIt)
{
    TTxtWnd& W = Open("alpha beta\r\n");
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), 0}) {
        SCOPED_TRACE(key);
        W.SetCaretMark(At("beta"), -1);
        QPointer<TTextPositionInfo> popup = W.ShowPositionInfo();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->isVisible());
        if (key != 0) {
            QTest::keyClick(popup, Qt::Key(key));
        } else {
            W.activateWindow();
            // sendEvent delivers at once and takes no ownership, so an event on the stack will do
            // and the case does not wait for the platform.
            QEvent change(QEvent::ActivationChange);
            QApplication::sendEvent(popup, &change);
        }
        TDChildFixture::Settle();
        EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    }
}

TEST_F(TTextPositionInfoTest, PositionInfoCommandShowsThePopup)
{
    TTxtWnd& W = Open("alpha beta\r\n");
    W.SetCaretMark(At("beta"), -1);
    W.PerformCommand(41330, 0);
    TTextPositionInfo* popup = W.findChild<TTextPositionInfo*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LWord->text(), QStringLiteral("2"));
    popup->close();
}
