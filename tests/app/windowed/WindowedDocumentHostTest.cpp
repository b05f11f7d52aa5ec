#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/toolwindows/TWindowSnapper.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QFile>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

constexpr int32_t NextDocumentCommand = 40977;

// Copies of the sample opened with their windows by the program's own
// set-up: the main text and the first apparatus part.
class WindowedDocumentHost : public testing::Test {
protected:
    TDatei* Open(const QString& name)
    {
        const QString copy = FStart.Context().TempFolder() + u'/' + name;
        EXPECT_TRUE(QFile::copy(SamplePath(), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        TDatei* D = Dateien().Get(copy, true, nullptr);
        if (D != nullptr && D->Format->AppFile(1) != nullptr)
            D->Format->AppFile(1)->OpenWindow();
        return D;
    }
    static TDChild* TextWindow(TDatei& D) { return dynamic_cast<TDChild*>(D.Format->TxtFile->Wnd); }

    TWindowedStart FStart;
};

}  // namespace

// Window > Arrange gave the main text's column half the room whatever its
// paragraph's width, and fitting the windows to the main window read the
// bounds each part stored at its last resize: the program's host measured
// neither. A moved window is measured where it stands, and a wide paragraph
// widens the main text's column.
TEST_F(WindowedDocumentHost, PartWindowsAreMeasuredAsTheyStand)
{
    TDatei* D = Open(QStringLiteral("Sample.qrx"));
    ASSERT_NE(D, nullptr);
    TDChild* W = TextWindow(*D);
    ASSERT_NE(W, nullptr);
    ASSERT_NE(W->SubWindow(), nullptr);

    {
        // Placed, not dragged: the new apparatus window's edge is near enough to snap to.
        const TProgramPlacement placing;
        W->SubWindow()->move(37, 23);
    }
    const TRect bounds = DocumentCommandHost().WindowBounds(*W);
    EXPECT_EQ(bounds.Left, 37);
    EXPECT_EQ(bounds.Top, 23);
    EXPECT_EQ(bounds.Right - bounds.Left, W->SubWindow()->width());
    EXPECT_EQ(bounds.Bottom - bounds.Top, W->SubWindow()->height());

    const TRect client = DocumentCommandHost().ClientRest();
    const int32_t half = (client.Right - client.Left) / 2;
    int32_t breite = 100;  // tenths of a millimetre
    while (DocumentCommandHost().WidthToPixels(*W, breite) + 10 < half + half / 4)
        breite += 100;
    ASSERT_LT(breite, 20000) << "the paragraph width reaches no pixels";
    D->Format->TxtFile->Ab.A[0].Breite = breite;
    D->M_Arrange();
    EXPECT_GT(W->SubWindow()->width(), half);
}

// Recording Window > Next document recorded the command, and then the
// activation of the window it brought up as well: played back, the macro
// went two documents on.
TEST_F(WindowedDocumentHost, NextDocumentIsRecordedOnce)
{
    TDatei* first = Open(QStringLiteral("First.qrx"));
    TDatei* second = Open(QStringLiteral("Second.qrx"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    FStart.Form().ActivateMDIChild(TextWindow(*first));

    RepeatMsg().StartRecording(nullptr);
    first->M_Command(NextDocumentCommand, 1);
    RepeatMsg().StopRecording();
    QStringList lines;
    for (int32_t i = 0; i < RepeatMsg().nMsg(); ++i)
        lines << QString::fromUtf8(RepeatMsg().Msg(i).ToLine());
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("40977"))) << lines[0].toStdString();
}
