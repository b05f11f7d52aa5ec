// Hostile and damaged HTML: each converts or is refused, never crashes or
// hangs; program text never becomes document text; pictures are taken only
// from the data, never fetched or read from elsewhere.
#include "HtmlImportSupport.h"

#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Words of the fixtures that stand in elements whose content is no text.
const char* const HtmlSafetyHiddenWords[] = {"alert", "document.write", "body{}", ".a{}", "frame", "obj",
                                             "emb", "tpl", "svgtext"};

QByteArray SmallPngBase64()
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return buffer.data().toBase64();
}

}  // namespace

TEST(HtmlImportSafety, CorruptFilesConvertOrAreRefused)
{
    const QDir folder(TestData(QStringLiteral("html/corrupt")));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        THtmlImportDocument doc;
        QElapsedTimer clock;
        clock.start();
        doc.Import(ReadAll(folder.filePath(file)));
        EXPECT_LT(clock.elapsed(), 20000);  // a hang shows here, not as a slow test
        const QByteArray body = doc.Body();
        EXPECT_TRUE(body.startsWith("one ")) << body.constData();
        EXPECT_TRUE(body.endsWith("two\r\n")) << body.constData();
        EXPECT_EQ(NestedFontSpans(body), "");
        EXPECT_EQ(body.indexOf("{L"), -1) << "no picture from elsewhere";
        for (const char* hidden : HtmlSafetyHiddenWords)
            EXPECT_EQ(body.indexOf(hidden), -1) << hidden << " in " << body.constData();
    }
}

// 10,000 nested blocks, a page of 20 MB in one text, a long run of control
// characters: converted within bounds or refused, the text around the
// insertion point kept; the text inside the deepest element kept too.
TEST(HtmlImportSafety, DeepNestingAndLargePages)
{
    struct {
        const char* name;
        QByteArray html;
        const char* kept;  // in the converted text
    } cases[] = {
        {"nested div", QByteArray("<div>").repeated(10000) + "deep" + QByteArray("</div>").repeated(10000), "deep\r\n"},
        {"nested b", "<p>" + QByteArray("<b>").repeated(10000) + "deep</p>", "deep"},
        {"nested div, each with text",
         QByteArray("<div>x").repeated(100000) + QByteArray("</div>").repeated(100000) + "<p>end</p>", "x\r\nend\r\n"},
        {"20 MB", "<p>" + QByteArray("lorem ipsum ").repeated(20 * 1024 * 1024 / 12) + "</p>", ""},
        {"a run of control characters", "<p>a" + QByteArray(1000000, '\x01') + "b</p>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlImportDocument doc;
        QElapsedTimer clock;
        clock.start();
        doc.Import(c.html);
        EXPECT_LT(clock.elapsed(), 60000);
        const QByteArray body = doc.Body();
        EXPECT_TRUE(body.startsWith("one ")) << body.left(200).constData();
        EXPECT_TRUE(body.endsWith("two\r\n")) << body.right(200).constData();
        EXPECT_EQ(NestedFontSpans(body), "");
        EXPECT_GE(body.indexOf(c.kept), 0) << body.left(200).constData();
    }
}

// A picture at an address or in a local file is neither fetched nor read:
// the loopback server sees no request, the existing file gives no object,
// each such picture gives its "alt" text. A picture in the data is taken.
TEST(HtmlImportSafety, PicturesComeOnlyFromTheData)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("real.png"));
    ASSERT_TRUE(QImage::fromData(QByteArray::fromBase64(SmallPngBase64()), "PNG").save(local));
    const QByteArray html = "<p><img src=\"" + address + "/remote.png\" alt=\"remote\">"
                            "<img src=\"file://" + local.toUtf8() + "\" alt=\"file\">"
                            "<img src=\"" + local.toUtf8() + "\" alt=\"path\">"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><image href=\"" +
                            address + "/svg.png\" width=\"4\" height=\"4\"/></svg></p>";
    THtmlImportDocument doc;
    ASSERT_TRUE(doc.Import(html));
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.waitForNewConnection(0));
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_EQ(doc.Body(), "one remotefilepath\r\ntwo\r\n");

    THtmlImportDocument embedded;
    ASSERT_TRUE(embedded.Import("<img src=\"data:image/png;base64," + SmallPngBase64() + "\" alt=\"alt\">"));
    const QByteArray body = embedded.Body();
    EXPECT_TRUE(body.startsWith("one {L")) << body.constData();
    EXPECT_TRUE(body.endsWith("\\x\\L}two\r\n")) << body.constData();
}
