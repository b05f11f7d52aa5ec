// The real clipboard: the test runs this program again under a virtual X
// server, where a helper test puts a block and reads it back with xclip.
#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "document/seams/TDocumentOutput.h"
#include "document/text/part/TDCFile.h"
#include "support/KeptApplication.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "support/XclipRuns.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <functional>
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

// Another program's change as the window system reports it: the offered
// formats are replaced and the clipboard's change signal fires.
void QtClipboardOfferFromElsewhere(const QStringList& formats)
{
    auto* data = new QMimeData;
    for (const QString& format : formats)
        data->setData(format, "x");
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

// The answers are kept between changes (each question is a round trip on
// X), so every change, another program's or our own, must replace them.
TEST(TQtClipboard, OfferedFormatsFollowEveryChange)
{
    KeepApplication();
    TTestContext test;
    TQtClipboard clipboard;
    struct {
        const char* name;
        std::function<void()> change;
        bool plain, qrx;
    } steps[] = {
        {"another program's text", [] { QtClipboardOfferFromElsewhere({PlainTextFormat}); }, true, false},
        {"another program's block", [] { QtClipboardOfferFromElsewhere({QRXTextFormat}); }, false, true},
        {"emptied elsewhere", [] { QGuiApplication::clipboard()->clear(); }, false, false},
        {"our own copy",
         [&clipboard] {
             clipboard.Empty();
             clipboard.SetData(QRXTextFormat, "a", false);
             clipboard.Announce(PlainTextFormat, false);
             clipboard.Close();
         },
         true, true},
        {"another program's text again", [] { QtClipboardOfferFromElsewhere({PlainTextFormat}); }, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(clipboard.HasFormat(PlainTextFormat), step.plain);
            EXPECT_EQ(clipboard.HasFormat(QRXTextFormat), step.qrx);
            EXPECT_EQ(clipboard.Formats().contains(PlainTextFormat), step.plain);
            EXPECT_EQ(clipboard.Formats().contains(QRXTextFormat), step.qrx);
        }
    }
}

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
    TClipboard& clip = TAppContext::Current().Clipboard();
    EXPECT_TRUE(clip.HasFormat(PlainTextFormat)) << "another program's text is offered";
    EXPECT_FALSE(clip.HasFormat(QRXTextFormat)) << "our block is no longer offered";

    Xclip({u"-selection"_qs, u"clipboard"_qs, u"-t"_qs, u"text/html"_qs, u"-i"_qs}, "<b>another</b>");
    timer.restart();
    while (clip.HasFormat(PlainTextFormat) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(clip.HasFormat(PlainTextFormat)) << "the next program's change replaces the answers";
    EXPECT_TRUE(clip.HasFormat(ClipboardFormats::HtmlFormat));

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
