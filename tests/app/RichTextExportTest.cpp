// The program's own RTF writer behind the clipboard's rich text and the
// RTF export command, read back by unrtf.
#include "app/RenderFormats.h"
#include "app/TWindowedDocumentOutput.h"

#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "document/TDateien.h"
#include "support/TTestContext.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Renders a two-paragraph block to RTF through the installed writer, then pipes the result to
// unrtf and looks for the same words. The checks on the RTF itself come first, so they still count
// where unrtf is missing and the rest is skipped.
TEST(RichTextExport, ClipboardRtfIsTheWritersAndReadsBack)
{
    TTestContext context;
    SetDocumentOutput(std::make_unique<TWindowedDocumentOutput>());
    EXPECT_TRUE(CanRenderFormat(RichTextFormat));
    const QByteArray rtf = RenderFormat(*MakeClipboardBlock("Arma virumque\r\ncano, Troiae", QByteArray()),
                                        RichTextFormat);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.constData();
    EXPECT_EQ(Dateien().Count(), 0);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text")});
    unrtf.write(rtf);
    // unrtf reads standard input to its end; left open, waitForFinished would time out.
    unrtf.closeWriteChannel();
    ASSERT_TRUE(unrtf.waitForFinished());
    // simplified() turns the paragraph break into one space, so "virumque\r\ncano" is matched as
    // "virumque cano".
    const QString text = QString::fromUtf8(unrtf.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Arma virumque cano, Troiae"))) << text.toStdString();
}
