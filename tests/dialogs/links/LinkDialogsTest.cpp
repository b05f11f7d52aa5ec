/*
 * Drives the link dialogs the way a user does, through clicks, keys and text in their public
 * widgets, and then looks at the link object the dialog was opened on. That object belongs to the
 * test and is handed over by reference, so each test can compare it before and after OK or Cancel.
 * The graphics hint takes another path: a recording picture service is installed first, the hint
 * is built from a link, and the recorder tells what was loaded. That service sits in a shared slot
 * and has to be taken out again.
 */
#include "tests/dialogs/DialogTestSupport.h"

#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/links/TCreateCrossDocRefDlg.h"
#include "dialogs/links/TGraphicsHint.h"
#include "dialogs/links/THyperlinkDlg.h"
#include "dialogs/links/TTableOfContentsDlg.h"
#include "editor/links/TCrossDocLineReference.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TGraphicLink.h"
#include "editor/links/THyperLink.h"
#include "editor/links/TTableOfContents.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records what the hint asks to load and hands out a picture.
class TRecordingFacsimile : public TFacsimileServices {
public:
    // Returns the name it was given, which stands for success; an empty result means that nothing
    // was loaded, as the end of the GraphicsHint test expects for a remote address.
    QString LoadPicture(const QString& FN, QImage& Image) override
    {
        Loaded << FN;
        Image = QImage(200, 100, QImage::Format_RGB32);
        Image.fill(Qt::white);
        return FN;
    }
    // Names in the order of the calls, so one comparison shows both which pictures were asked for
    // and that none was asked for twice.
    QStringList Loaded;
};

}  // namespace

// The reference kind renames the first check box and shows the separator
// panel; OK writes every field, Cancel none.
TEST(LinkDialogs, CrossDocReference)
{
    // Qt needs the application object before the first widget is built, so this comes ahead of any
    // dialog.
    EnsureApplication();
    TTestContext test;
    TCrossDocLineReference r(nullptr, -1);
    r.Tag = "anchor";
    // 0 stands for the chapter and 1 for the page, matching the caption checked first and the
    // value stored after OK.
    r.Use = 0;
    r.SeparatorDefault = true;
    r.Separator = "^_:";
    {
        TCreateCrossDocRefDlg dlg(nullptr, r);
        EXPECT_EQ(dlg.BChapter->text(), QStringLiteral("Ch&apter"));
        EXPECT_TRUE(dlg.PSeparator->isHidden());
        QTest::mouseClick(dlg.RGUsePage, Qt::LeftButton);
        EXPECT_EQ(dlg.BChapter->text(), QStringLiteral("P&age"));
        EXPECT_FALSE(dlg.PSeparator->isHidden());
        EXPECT_FALSE(dlg.EComma->isEnabled()) << "document settings in use";
        // SeparatorDefault was true, so this click unticks the box and hands the separator fields
        // to the user.
        QTest::mouseClick(dlg.BSeparatorDefault, Qt::LeftButton);
        EXPECT_TRUE(dlg.EComma->isEnabled());
        QTest::mouseClick(dlg.RGUseChapter, Qt::LeftButton);
        EXPECT_EQ(dlg.BChapter->text(), QStringLiteral("Ch&apter"));
        // The box is still unticked here; the chapter kind alone is enough to disable the field.
        EXPECT_FALSE(dlg.EComma->isEnabled());
        QTest::mouseClick(dlg.RGUsePage, Qt::LeftButton);
        // These edits give Cancel something to discard; without them the checks after the block
        // would prove nothing.
        dlg.EComma->setText(QStringLiteral("; "));
        dlg.EBis->setText(QStringLiteral("to"));
        dlg.BLine->setChecked(false);
        QTest::mouseClick(dlg.BCancel, Qt::LeftButton);
    }
    EXPECT_EQ(r.Use, 0);
    // Lines is not set above, so its default must be true for the unticked BLine to count as a
    // discarded change.
    EXPECT_TRUE(r.Lines);
    EXPECT_EQ(r.Separator, QByteArray("^_:"));
    {
        // The second dialog starts again from the unchanged object, so the clicks on the page kind
        // and the separator box have to be repeated.
        TCreateCrossDocRefDlg dlg(nullptr, r);
        EXPECT_EQ(dlg.ETag->text(), QStringLiteral("anchor"));
        QTest::mouseClick(dlg.RGUsePage, Qt::LeftButton);
        QTest::mouseClick(dlg.BSeparatorDefault, Qt::LeftButton);
        dlg.EComma->setText(QStringLiteral("; {"));
        dlg.EBis->setText(QStringLiteral("to"));
        dlg.BLine->setChecked(false);
        QTest::mouseClick(dlg.BOK, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(r.Use, 1);
    EXPECT_FALSE(r.Lines);
    EXPECT_FALSE(r.SeparatorDefault);
    // A bare { would open a tag in marked-up text, so the typed brace is stored as ^[ while the
    // other characters stay as they are.
    EXPECT_EQ(r.Separator, QByteArray("; ^[")) << "as marked-up text";
    EXPECT_EQ(r.Bis, QByteArray("to"));
}

// The letter after the ampersand is looked up in the new text: the a of Ch&apter is the second
// letter of Page, which gives P&age. X does not occur in Page, so that result has no ampersand at
// all.
TEST(LinkDialogs, KeepAccelerator)
{
    EXPECT_EQ(KeepAccelerator(QStringLiteral("Ch&apter"), QStringLiteral("Page")), QStringLiteral("P&age"));
    EXPECT_EQ(KeepAccelerator(QStringLiteral("P&age"), QStringLiteral("Chapter")), QStringLiteral("Ch&apter"));
    EXPECT_EQ(KeepAccelerator(QStringLiteral("&Xy"), QStringLiteral("Page")), QStringLiteral("Page"));
}

// Invalid addresses keep the dialog open without a word; a valid one is
// taken, the text wrapped as hidden when not visible.
TEST(LinkDialogs, Hyperlink)
{
    EnsureApplication();
    TTestContext test;
    THyperLink link(nullptr, -1);
    QString content = QStringLiteral("text");
    // Starts as true so that the clearing done by the constructor can be seen.
    bool res = true;
    THyperlinkDlg dlg(nullptr, link, &content, &res);
    EXPECT_FALSE(res) << "cleared at creation";
    EXPECT_EQ(dlg.EText->text(), QStringLiteral("text"));
    // The current tab decides which address OK checks and which type is stored; the e-mail tab
    // gives Typ 1.
    dlg.PCTo->setCurrentWidget(dlg.TSEmail);
    for (const char* refused : {"a@b.cd", "a@bc.d", "mail"}) {
        SCOPED_TRACE(refused);
        dlg.EEMail->setText(QString::fromUtf8(refused));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        // 0 is also the result of a dialog that has not finished, so the same dialog can go on to
        // the next attempt.
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_FALSE(res);
    }
    dlg.PCTo->setCurrentWidget(dlg.TSURL);
    dlg.EURL->setText(QStringLiteral("/home/u/run.sh http://x"));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(res);
    dlg.PCTo->setCurrentWidget(dlg.TSEmail);
    dlg.EEMail->setText(QStringLiteral("a@bc.de"));
    // The address is valid by now, which leaves the empty text as the only reason for the refusal.
    dlg.EText->clear();
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(res) << "an empty link text";
    dlg.EText->setText(QStringLiteral("mail me"));
    dlg.BVisible->setChecked(false);
    dlg.EDescription->setText(QStringLiteral("tip"));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(res);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(link.Typ, 1);
    EXPECT_EQ(link.Ref, QStringLiteral("a@bc.de"));
    EXPECT_EQ(link.Description, QStringLiteral("tip"));
    // Written through the content pointer on OK, replacing the old text; the wrapper comes from
    // the unticked BVisible.
    EXPECT_EQ(content, QStringLiteral("{Fv+\\mail me\\F}"));
}

// Editing an existing link: no text to fill, so none is needed.
TEST(LinkDialogs, HyperlinkWithoutContent)
{
    EnsureApplication();
    TTestContext test;
    THyperLink link(nullptr, -1);
    link.Ref = QStringLiteral("http://old.org");
    bool res = false;
    THyperlinkDlg dlg(nullptr, link, nullptr, &res);
    EXPECT_FALSE(dlg.PContent->isEnabled());
    EXPECT_EQ(dlg.EURL->text(), QStringLiteral("http://old.org"));
    dlg.EURL->setText(QStringLiteral("https://new.org/p"));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(res);
    // No tab is selected in this test, and the type is still 0, where the e-mail tab gave 1 above.
    EXPECT_EQ(link.Typ, 0);
    EXPECT_EQ(link.Ref, QStringLiteral("https://new.org/p"));
}

TEST(LinkDialogs, TableOfContents)
{
    EnsureApplication();
    TTestContext test;
    TTableOfContents toc(nullptr, -1);
    // 0 is raised to the lower limit of 1, while 4 is stored as typed.
    for (const auto& [typed, stored] : {std::pair{"0", 1}, std::pair{"4", 4}}) {
        SCOPED_TRACE(typed);
        TTableOfContentsDlg dlg(nullptr, toc);
        dlg.SELevels->SetText(QString::fromUtf8(typed));
        QTest::keyClick(dlg.SELevels, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(toc.FLevels, stored);
    }
    // The object still holds the 4 from the last pass of the loop, so the check after Cancel
    // depends on the order of the pairs.
    TTableOfContentsDlg dlg(nullptr, toc);
    dlg.SELevels->SetText(QStringLiteral("7"));
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(toc.FLevels, 4);
}

// The hint shows the common box of the link's areas and closes on Esc; a
// remote picture is never loaded.
TEST(LinkDialogs, GraphicsHint)
{
    EnsureApplication();
    TTestContext test;
    auto facsimile = std::make_unique<TRecordingFacsimile>();
    // Bound before the move, because Install takes over the pointer; rec is read only while the
    // recorder is installed.
    TRecordingFacsimile& rec = *facsimile;
    TFacsimileServices::Install(std::move(facsimile));
    TGraphicLink link(nullptr, -1);
    link.SetFileName(QStringLiteral("/pics/page.png"));
    link.ParseParams("8|P10,20-50,20-50,40|P30,30-80,30-80,60");
    TGraphicsHint* hint = TGraphicsHint::Create(nullptr, link, QPoint(300, 300));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(rec.Loaded, QStringList({QStringLiteral("/pics/page.png")}));
    // Over both areas x runs from 10 to 80 and y from 20 to 60. QRect counts its bottom right
    // point as inside, so that corner is 79, 59 and the size 70 by 40.
    EXPECT_EQ(hint->Box(), QRect(QPoint(10, 20), QPoint(79, 59)));
    QPointer<TGraphicsHint> alive(hint);
    hint->ShowHint();
    QTest::keyClick(hint, Qt::Key_Escape);
    // A deferred deletion waits for an event loop, and the test runs none, so the pending delete
    // events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closed and freed";
    // With the recorder still installed, the remote name below would come back unchanged and the
    // check for an empty result would fail.
    TFacsimileServices::Install(nullptr);

    QImage image;
    EXPECT_TRUE(TFacsimileServices::Current().LoadPicture(QStringLiteral("http://host/a.png"), image).isEmpty());
    EXPECT_FALSE(IsLocalPictureName(QStringLiteral("https://host/a.png")));
    EXPECT_TRUE(IsLocalPictureName(QStringLiteral("/home/a.png")));
    // A file address has a scheme as well but counts as local, so the scheme alone does not make a
    // name remote.
    EXPECT_TRUE(IsLocalPictureName(QStringLiteral("file:///home/a.png")));
}
