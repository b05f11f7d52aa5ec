// What the main window does besides commands: a print hand-off, changed
// fonts, the recording mark and the timers it owns.
#include "tests/app/AppTestSupport.h"

#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFormatBoxes.h"
#include "app/timers/TMainTimers.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TPOManagerBasic.h"
#include "layout/fonts/TFontCache.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records the prints it is asked for, with the document's state then.
class TRecordingPrints : public TDocumentOutput {
public:
    void PrintDocument(TDatei& D, int32_t A, int32_t B) override { Prints << QStringLiteral("dialog"); }
    void PrintDocumentWithoutDialog(TDatei& D, int32_t A, int32_t B) override
    {
        Prints << QStringLiteral("%1 %2 %3").arg(QFileInfo(D.PathName()).fileName()).arg(A).arg(B);
    }
    QStringList Prints;
};

class TActivityCounter : public TPOManagerBasic {
public:
    void NotIdle() override { ++NotIdles; }
    int NotIdles = 0;
};

class MainFormMessages : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        CommandTargetForm() = nullptr;
        auto prints = std::make_unique<TRecordingPrints>();
        FPrints = prints.get();
        SetDocumentOutput(std::move(prints));
        FForm = std::make_unique<TMainForm>();
        FForm->show();
    }
    void TearDown() override
    {
        while (Dateien().Count() > 0)
            Dateien().Datei(0)->CloseWithoutSaving();
        FForm.reset();
        CommandTargetForm() = nullptr;
    }
    QString Copy(const QString& name)
    {
        const QString path = FContext.TempFolder() + u'/' + name;
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    TTestContext FContext;
    TRecordingPrints* FPrints = nullptr;  // owned by the context
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

// wParam 1 prints without the dialog, no selection, and closes the
// document; a document that was open already goes the same way, and a
// changed one asks before it closes. A missing file prints nothing.
TEST_F(MainFormMessages, PrintHandOffPrintsAndCloses)
{
    const QString path = Copy(QStringLiteral("Handed.qrx"));
    EXPECT_TRUE(FForm->ReceiveHandOff(1, path));
    EXPECT_EQ(FPrints->Prints, QStringList({"Handed.qrx 0 0"}));
    EXPECT_EQ(Dateien().Count(), 0);
    EXPECT_TRUE(FContext.UI().FBoxes.empty());

    ASSERT_NE(FForm->OpenFile(path), nullptr);
    Dateien().Datei(0)->IsDirty = true;
    FContext.UI().FAnswers = {MsgBox::IdNo};
    EXPECT_TRUE(FForm->ReceiveHandOff(1, path));
    EXPECT_EQ(FPrints->Prints.size(), 2);
    EXPECT_EQ(FContext.UI().FBoxes.size(), 1u) << "the changed document asks";
    EXPECT_EQ(Dateien().Count(), 0);

    // Regression: a second start naming a file that is not there was
    // answered and nothing was shown; the box comes after the answer.
    const QString missing = FContext.TempFolder() + QStringLiteral("/missing.qrx");
    EXPECT_TRUE(FForm->ReceiveHandOff(1, missing));
    EXPECT_EQ(FContext.UI().FBoxes.size(), 1u) << "not while the second start waits";
    QCoreApplication::processEvents();
    ASSERT_EQ(FContext.UI().FBoxes.size(), 2u);
    EXPECT_TRUE(FContext.UI().FBoxes[1].text.contains(missing));
    EXPECT_TRUE(FForm->ReceiveHandOff(0, path));
    EXPECT_EQ(FPrints->Prints.size(), 2) << "nothing more printed";
    EXPECT_EQ(Dateien().Count(), 1) << "wParam 0 opens only";
    EXPECT_FALSE(FForm->ReceiveHandOff(2, path)) << "no such request";
}

// The font box is filled again, every cached metric set is marked stale
// and open documents lay out again.
TEST_F(MainFormMessages, FontsChangedInvalidatesTheFontCache)
{
    for (TFontCache& entry : FontCache())
        entry.Data.S.NID = 3;
    ASSERT_NE(FForm->OpenFile(Copy(QStringLiteral("Open.qrx"))), nullptr);
    FForm->FormatBoxes().FontNames()->clear();
    FForm->FontsChanged();
    EXPECT_GT(FForm->FormatBoxes().FontNames()->count(), 0);
    for (const TFontCache& entry : FontCache())
        EXPECT_EQ(entry.Data.S.NID, -1);
    EXPECT_EQ(Dateien().Count(), 1);
}

// Drawing registers font files, and the font database signals that as a
// change: with the installed families as they were, nothing is dropped.
TEST_F(MainFormMessages, TheProgramsOwnFontRegistrationsAreNoFontChange)
{
    for (TFontCache& entry : FontCache())
        entry.Data.S.NID = 3;
    emit qApp->fontDatabaseChanged();
    for (const TFontCache& entry : FontCache())
        EXPECT_EQ(entry.Data.S.NID, 3);
}

// The mark shows from the start of a recording to its end, blinking with
// the general timer; the Caps and Num lamps follow the keyboard.
TEST_F(MainFormMessages, RecordMarkShowsWhileRecordingAndBlinks)
{
    QWidget* mark = FForm->RecordMark();
    EXPECT_FALSE(mark->isVisibleTo(FForm.get()));
    FForm->SetRecordMarkVisible(true);
    auto* frame = qobject_cast<QFrame*>(mark);
    ASSERT_NE(frame, nullptr);
    FForm->Timers().TimerGeneralTimer();
    const QFrame::Shape first = frame->frameShape();
    FForm->Timers().TimerGeneralTimer();
    EXPECT_NE(frame->frameShape(), first);
    FForm->SetRecordMarkVisible(false);
    EXPECT_FALSE(mark->isVisibleTo(FForm.get()));
}

// A highlighted menu item is user activity: background pagination waits.
TEST_F(MainFormMessages, MenuHoverIsUserActivity)
{
    auto counter = std::make_unique<TActivityCounter>();
    TActivityCounter& activity = *counter;
    TPOManagerBasic::Install(std::move(counter));
    for (const char* name : {"OptionsMacro", "MenuTools"}) {
        QAction* item = MenuAction(*FForm, name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_NE(item->menu(), nullptr) << name;
        emit item->menu()->hovered(item);
    }
    EXPECT_EQ(activity.NotIdles, 2);
}
