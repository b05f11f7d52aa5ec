// The X clipboard judged by xclip: this program runs itself again under a
// virtual X server, copies and pastes there, and xclip reads and writes.
#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/clipboard/TQRXClipbrd.h"
#include "support/TestSupport.h"
#include "support/XclipRuns.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Two tests share this environment variable as a switch. In a normal run the helper test skips
// itself and the outer test starts the helper in a second process. There the value "1" turns the
// roles round, so the helper does its copying and pasting and does not start another process. The
// helper checks both directions, first what others can read after a copy, then what arrives when
// another program takes the clipboard over.
const char HelperVariable[] = "LECTIORA_EDITOR_CLIPBOARD_HELPER";

// Gives -1 when the clipboard's data is not the program's own object, so a result of 0 proves both
// that the copy is ours and that nothing was rendered.
int Renders()
{
    const auto* data = dynamic_cast<const TQRXMimeData*>(QGuiApplication::clipboard()->mimeData());
    return data != nullptr ? data->Renders() : -1;
}

}  // namespace

TEST(RealClipboard, HelperUnderX)
{
    if (qgetenv(HelperVariable) != "1")
        GTEST_SKIP() << "runs inside CopyAndPasteUnderXvfb";
    TDChildFixture fx;
    InstallQtClipboard();
    TDatei* D = fx.MakeDocument("alpha {Fb+\\bold\\F} omega\r\n", QSize(500, 200));
    TDChild& W = TDChildFixture::Window(*D);
    TDCFile& F = *D->Format->TxtFile;
    const int32_t at = At(F, "bold");
    W.SetCaretMark(at + 4, at);
    W.WMCommand(24321, 0);  // copy

    EXPECT_EQ(Renders(), 0) << "nothing is rendered before it is asked for";
    const QByteArray targets = XclipOut(u"TARGETS"_qs);
    EXPECT_TRUE(targets.contains("application/x-qrx-text")) << targets.constData();
    EXPECT_TRUE(targets.contains("text/plain")) << targets.constData();
    EXPECT_EQ(XclipOut(u"text/plain"_qs), "bold");
    // Listing the targets must not render: had it done so, the count would be above 1 after this
    // single read.
    EXPECT_EQ(Renders(), 1);

    Xclip({u"-selection"_qs, u"clipboard"_qs, u"-t"_qs, u"text/html"_qs, u"-i"_qs},
          "<meta charset=\"utf-8\"><p>from <b>html</b> &amp; more</p>");
    // The change of owner arrives through the event loop, so events must run until the HTML shows
    // and the kept block is gone. After 5 seconds the loop gives up and the checks below fail
    // instead of hanging.
    QElapsedTimer timer;
    timer.start();
    while ((!ProgramClipbrd().HasFormat(u"text/html"_qs) || ClipboardState().Block) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(ClipboardState().Block) << "another program's copy releases the kept block";
    W.SetCaretMark(At(F, "omega"), -1);
    W.WMCommand(24322, 0);  // paste
    const QByteArray all = Bytes(F);
    EXPECT_TRUE(all.contains("from html & moreomega")) << all.constData();
    D->IsDirty = false;
}

TEST(RealClipboard, CopyAndPasteUnderXvfb)
{
    if (qgetenv(HelperVariable) == "1")
        GTEST_SKIP() << "the helper itself";
    if (const QString missing = XclipRunMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QByteArray output;
    EXPECT_TRUE(RunHelperUnderXvfb(HelperVariable, u"RealClipboard.HelperUnderX"_qs, output)) << output.constData();
}
