// The real clipboard: the test runs this program again under a virtual X
// server, where a helper test puts a block and reads it back with xclip.
#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "document/seams/TDocumentOutput.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "support/XclipRuns.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

const char HelperVariable[] = "LECTIORA_CLIPBOARD_HELPER";

// Stands in for the RTF writer: the range it gets as a document's body.
class TBodyRtfWriter : public TDocumentOutput {
public:
    bool ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out) override
    {
        Out.write("{\\rtf1 " + F.GetAnsiString(A, B) + "}");
        return true;
    }
    bool CanExportRTF() const override { return true; }
};

}  // namespace

// At exit the announced formats become data while the kept block is
// there; when they may not be rendered, they are no longer offered.
TEST(TQtClipboard, AnnouncedFormatsAtExit)
{
    for (const bool render : {true, false}) {
        SCOPED_TRACE(render ? "rendered" : "dropped");
        TTestContext test;
        test.UseClipboard();
        ClipboardState().Render = [](const QByteArray&, const QString& format) {
            return format == PlainTextFormat ? QByteArray("plain") : QByteArray();
        };
        PutClipboardBlock(MakeClipboardBlock("x", ""), false, false, false, 0, 0);
        TQRXMimeData data;
        data.setData(QRXTextFormat, "given");
        data.Announce(PlainTextFormat);
        if (render)
            data.RenderAnnounced();
        else
            data.DropAnnounced();
        ClipboardState().Release();  // nothing can be rendered later
        EXPECT_EQ(data.data(QRXTextFormat), "given");
        EXPECT_EQ(data.hasFormat(PlainTextFormat), render);
        EXPECT_EQ(data.data(PlainTextFormat), render ? "plain" : "");
    }
}

TEST(TQtClipboard, HelperUnderX)
{
    if (qgetenv(HelperVariable) != "1")
        GTEST_SKIP() << "runs inside RealClipboardUnderXvfb";
    int argc = 1;
    char name[] = "clipboard-helper";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    TTestContext test;
    InstallQtClipboard();
    ASSERT_TRUE(PutClipboardBlock(MakeClipboardBlock("a{Fb+\\b\\F}c", ""), false, false, false, 1, 2));

    const QByteArray targets = XclipOut(u"TARGETS"_qs);
    EXPECT_TRUE(targets.contains("application/x-qrx-text")) << targets.constData();
    EXPECT_TRUE(targets.contains("text/plain")) << targets.constData();
    EXPECT_FALSE(targets.contains("text/rtf")) << "announced only once a writer renders it";
    EXPECT_EQ(XclipOut(u"application/x-qrx-text"_qs).left(3), "\xEF\xBB\xBF");
    EXPECT_EQ(XclipOut(u"text/plain"_qs), "abc");

    Xclip({u"-selection"_qs, u"clipboard"_qs, u"-i"_qs}, "another program's text");
    QElapsedTimer timer;
    timer.start();
    while (ClipboardState().Block && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(ClipboardState().Block) << "the kept block is released";

    // With a writer, rich text is offered and made from the whole text.
    SetDocumentOutput(std::make_unique<TBodyRtfWriter>());
    ASSERT_TRUE(PutClipboardBlock(MakeClipboardBlock("Gallia est{I\\m\\I} omnis", ""), false, false, false, 1, 2));
    const QByteArray rich = XclipOut(u"TARGETS"_qs);
    EXPECT_TRUE(rich.contains("text/rtf")) << rich.constData();
    const QByteArray rtf = XclipOut(u"text/rtf"_qs);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("Gallia est")) << rtf.constData();
    EXPECT_EQ(XclipOut(u"text/plain"_qs), "Gallia est omnis") << "margin text beside text goes";
}

TEST(TQtClipboard, RealClipboardUnderXvfb)
{
    if (qgetenv(HelperVariable) == "1")
        GTEST_SKIP() << "the helper itself";
    if (const QString missing = XclipRunMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QByteArray output;
    EXPECT_TRUE(RunHelperUnderXvfb(HelperVariable, u"TQtClipboard.HelperUnderX"_qs, output)) << output.constData();
}
