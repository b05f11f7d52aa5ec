// The go-to dialog on a document without windows: its lists laid out in
// columns or cut with dots, the keys, and Cancel.
#include "dialogs/DialogTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include "dialogs/navigation/TGotoDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TGotoDlgScene {
public:
    explicit TGotoDlgScene(const QByteArray& text)
    {
        EnsureApplication();
        const QList<std::pair<QByteArray, QByteArray>> container{
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Text", text},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
            {"Apparatus1", "\r\n"},
        };
        FD = TDatei::Open(FTest.Write("dlg.qrx", TextContainer(container)), nullptr, false);
    }
    ~TGotoDlgScene() { FD->CloseWithoutSaving(); }

    TDatei& D() { return *FD; }
    int32_t At(const char* s) { return FD->Format->TxtFile->Search(0, s); }

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
};

}  // namespace

// Short items share the width in columns; an item longer than twice the
// list's width over its font size is cut and ends in dots, and the list
// shows one column.
TEST(TGotoDlg, ColumnsAndLongItems)
{
    TGotoDlgScene shortOnes("{C\\1\\C}a\r\n{C\\2\\C}b\r\n{C\\3\\C}c\r\n");
    int32_t result = shortOnes.At("b");
    TGotoDlg dlg(nullptr, shortOnes.D(), result);
    ASSERT_EQ(dlg.LBChapters->count(), 3);
    EXPECT_TRUE(dlg.LBChapters->isWrapping());
    EXPECT_EQ(dlg.LBChapters->currentRow(), 1) << "the chapter the caret is in";

    const QByteArray caption(400, 'x');
    TGotoDlgScene longOne("{C\\" + caption + "\\C}a\r\n");
    result = 1;
    TGotoDlg cut(nullptr, longOne.D(), result);
    ASSERT_EQ(cut.LBChapters->count(), 1);
    const QString shown = cut.LBChapters->item(0)->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_LT(shown.size(), caption.size());
    EXPECT_FALSE(cut.LBChapters->isWrapping());
}

// Enter jumps with the item chosen; Esc cancels with -1, and so does
// closing the window.
TEST(TGotoDlg, EnterAndEsc)
{
    TGotoDlgScene scene("{C\\1\\C}a\r\n{C\\2\\C}b\r\n");
    int32_t result = 1;
    auto* dlg = new TGotoDlg(nullptr, scene.D(), result);
    dlg->LBChapters->setCurrentRow(1);
    QTest::keyClick(dlg->LBChapters, Qt::Key_Return);
    EXPECT_EQ(result, scene.At("{C\\2"));
    EXPECT_TRUE(dlg->Accepted());

    for (const bool viaEsc : {true, false}) {
        SCOPED_TRACE(viaEsc ? "Esc" : "closed");
        result = 1;
        dlg = new TGotoDlg(nullptr, scene.D(), result);
        if (viaEsc)
            QTest::keyClick(dlg->EChapterLine, Qt::Key_Escape);
        else
            dlg->close();
        EXPECT_EQ(result, -1);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
