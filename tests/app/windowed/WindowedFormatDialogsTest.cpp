#include "app/mainwindow/TMainForm.h"
#include "dialogs/margintemplate/TMarginDataDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr int32_t InsertInnerMarginCommand = 41010;
constexpr int32_t FormatMarginCommand = 41289;

}  // namespace

// Format > Margin... in a margin note did nothing: the program's format
// dialogs left the margin dialog at the interface's default, which cancels
// without a word.
TEST(WindowedFormatDialogs, FormatMarginInAMarginNoteOpensTheMarginDialog)
{
    TWindowedStart start;
    const QString copy = start.Context().TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(copy, true, nullptr);
    ASSERT_NE(D, nullptr);
    auto* W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
    ASSERT_NE(W, nullptr);
    start.Form().ActivateMDIChild(W);
    W->SetCaretMark(W->PosLast(), -1);
    W->PerformCommand(InsertInnerMarginCommand, 0);
    W->InputWideString(QStringLiteral("marg"));
    W->SetCaretMark(W->GetPosCaret() - 2, -1);

    bool shown = false;
    WhenOpen<TMarginDataDlg>([&](TMarginDataDlg& dialog) {
        shown = true;
        dialog.reject();
    });
    W->PerformCommand(FormatMarginCommand, 0);
    QApplication::processEvents();  // without a dialog, the check runs here
    EXPECT_TRUE(shown);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
