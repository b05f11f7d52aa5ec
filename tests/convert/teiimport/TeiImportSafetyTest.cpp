// Damaged and hostile TEI files: each loads or is refused with the reason,
// never reads another file, never reaches the network, never hangs.
#include "TeiImportSupport.h"

#include "core/files/XsltTransform.h"
#include "document/TDatei.h"
#include "platform/FormattedMessages.h"
#include "resources/StringTable.h"
#include "resources/Transcribus2Qrx.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

TEST(TeiImportSafety, CorruptFilesLoadOrAreRefused)
{
    struct {
        const char* file;
        bool loads;
        QByteArray text;  // a snippet of the main text when it loads, else of the reason given
    } cases[] = {
        {"external-entity", false, "the external entity \"x\""},
        {"remote-dtd", true, "only text"},
        {"billion-laughs", false, "entities expand to more than"},
        {"truncated-header", false, "Premature end of data"},
        {"truncated-body", false, "Premature end of data"},
        {"nested-hi", false, "Excessive depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TDocumentTest t;
        QElapsedTimer clock;
        clock.start();
        TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/corrupt/%1.xml").arg(QLatin1String(c.file))));
        EXPECT_EQ(D != nullptr, c.loads) << t.Boxes().toStdString();
        if (D) {
            const QByteArray text = TeiPartText(*D, QStringLiteral("Text"));
            EXPECT_GE(text.indexOf(c.text), 0) << text.constData();
            EXPECT_EQ(text.indexOf("root:"), -1);
        } else {
            EXPECT_TRUE(t.Boxes().contains(FmtLoadStr(696, {QString()}).chopped(1))) << t.Boxes().toStdString();
            EXPECT_TRUE(t.Boxes().contains(QString::fromUtf8(c.text))) << t.Boxes().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 20000);  // a hang shows here, not as a slow test
    }
}

// A text node past the reader's bound of 10,000,000 characters: refused,
// not read into the document.
TEST(TeiImportSafety, HugeTextNodeIsRefused)
{
    TDocumentTest t;
    QByteArray file = TeiImportFile("<p>@</p>");
    file.replace('@', QByteArray(11000000, 'a'));
    EXPECT_EQ(ImportTeiFile(t.Write(QStringLiteral("huge.xml"), file)), nullptr);
    EXPECT_TRUE(t.Boxes().contains(FmtLoadStr(696, {QStringLiteral("a text node of the TEI file is too long")})))
        << t.Boxes().toStdString();
}

// Pictures outside the file's folder are not followed: each becomes U+FFFC
// and the import counts them.
TEST(TeiImportSafety, PicturesOutsideTheFolderAreNotRead)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/corrupt/graphic-paths.xml")));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    const QByteArray text = TeiPartText(*D, QStringLiteral("Text"));
    EXPECT_EQ(text.count("\xEF\xBF\xBC"), 3) << text.constData();
    EXPECT_EQ(text.indexOf("{L"), -1);
    EXPECT_TRUE(t.Boxes().contains(QStringLiteral("3 pictures"))) << t.Boxes().toStdString();
}

// The hand-made Transkribus export: our transform equals xsltproc's, page 2
// follows its reading order, and the import holds both pages' lines.
TEST(TeiImportMets, ReadingOrderAndImport)
{
    const QString mets = TestData(QStringLiteral("tei/mets/mets.xml"));
    QString ours;
    QString error;
    ASSERT_TRUE(TransformXML(mets, Transcribus2QrxStylesheet(), ours, error)) << error.toStdString();
    TDocumentTest t;
    const QString xsl = t.Write(QStringLiteral("t.xsl"), Transcribus2QrxStylesheet().toUtf8());
    QProcess xsltproc;
    xsltproc.start(QStringLiteral("xsltproc"), {QStringLiteral("--nonet"), xsl, mets});
    ASSERT_TRUE(xsltproc.waitForFinished());
    const QString theirs = QString::fromUtf8(xsltproc.readAllStandardOutput());
    EXPECT_EQ(ours.trimmed(), theirs.trimmed());
    const qsizetype second = ours.indexOf(QStringLiteral("Hi omnes"));
    EXPECT_GT(second, ours.indexOf(QStringLiteral("quarum unam")));
    EXPECT_LT(second, ours.indexOf(QStringLiteral("Belgae, aliam")));
    EXPECT_LT(ours.indexOf(QStringLiteral("Belgae, aliam")), ours.indexOf(QStringLiteral("in margine")));

    TDatei* D = ImportTeiFile(mets);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    const QByteArray text = TeiPartText(*D, QStringLiteral("Text"));
    for (const char* line : {"Gallia est omnis\rdivisa in partes tres\r\n", "quarum unam incolunt\r\n",
                             "Hi omnes lingua\rinstitutis differunt\r\nBelgae, aliam Aquitani\r\nin margine"})
        EXPECT_GE(text.indexOf(line), 0) << line << "\nin\n" << text.constData();
}

namespace {

QByteArray PageLine(int32_t index, const char* text)
{
    const QByteArray n = QByteArray::number(index);
    return "<TextLine id=\"l" + n + "\" custom=\"readingOrder {index:" + n + ";}\"><TextEquiv><Unicode>" + text +
           "</Unicode></TextEquiv></TextLine>";
}

QByteArray PageFile(const QByteArray& lines)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PcGts xmlns=\"http://schema.primaresearch.org/PAGE/gts/"
           "pagecontent/2013-07-15\"><Page imageFilename=\"leaf.jpg\"><TextRegion id=\"r1\">" +
           lines + "</TextRegion></Page></PcGts>\n";
}

// A METS file listing the pages in its PAGEXML group, with the prefix
// (none: the default namespace) bound to the METS namespace.
QByteArray MetsFile(const QByteArray& prolog, const QByteArray& prefix, const std::vector<QByteArray>& pages)
{
    const QByteArray p = prefix.isEmpty() ? QByteArray() : prefix + ':';
    QByteArray mets = prolog + '<' + p + "mets xmlns" + (prefix.isEmpty() ? QByteArray() : ':' + prefix) +
                      "=\"http://www.loc.gov/METS/\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><" + p + "fileSec><" + p +
                      "fileGrp ID=\"IMG\"><" + p + "file ID=\"i1\"><" + p + "FLocat xlink:href=\"leaf.jpg\"/></" + p +
                      "file></" + p + "fileGrp>";
    if (!pages.empty()) {
        mets += '<' + p + "fileGrp ID=\"PAGEXML\">";
        for (const QByteArray& page : pages)
            mets += '<' + p + "file ID=\"f" + page + "\"><" + p + "FLocat LOCTYPE=\"OTHER\" xlink:href=\"" + page + "\"/></" +
                    p + "file>";
        mets += "</" + p + "fileGrp>";
    }
    return mets + "</" + p + "fileSec></" + p + "mets>\n";
}

}  // namespace

// Transkribus exports of other shapes: any prefix for the METS namespace
// and no declaration, lines written out of their reading order, a listed
// page missing (named, and nothing imported), no page listed at all.
TEST(TeiImportMets, ExportsOfOtherShapes)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray twoLines = PageFile(PageLine(0, "Gallia est omnis") + PageLine(1, "divisa in partes tres"));
    struct {
        const char* name;
        QByteArray mets;
        std::vector<std::pair<QByteArray, QByteArray>> pages;  // file name, content
        QByteArray text;                                       // the main text; empty: refused
        const char* refusal;
    } cases[] = {
        {"prefix mets, a byte-order mark, no declaration", MetsFile("\xEF\xBB\xBF", "mets", {"0001.xml"}),
         {{"0001.xml", twoLines}}, "Gallia est omnis\rdivisa in partes tres\r\n", ""},
        {"the default namespace", MetsFile(declaration, "", {"0001.xml"}), {{"0001.xml", twoLines}},
         "Gallia est omnis\rdivisa in partes tres\r\n", ""},
        {"lines out of their reading order", MetsFile(declaration, "ns3", {"0001.xml"}),
         {{"0001.xml", PageFile(PageLine(2, "tertia") + PageLine(0, "prima") +
                                "<TextLine id=\"x\"><TextEquiv><Unicode>sine ordine</Unicode></TextEquiv></TextLine>" +
                                PageLine(1, "secunda"))}},
         "prima\rsecunda\rtertia\rsine ordine\r\n", ""},
        {"listed pages missing", MetsFile(declaration, "ns3", {"0001.xml", "0002.xml", "0003.xml", "0004.xml"}),
         {{"0001.xml", twoLines}, {"0003.xml", twoLines}}, "",
         "2 of the documents it reads could not be read: 0002.xml, 0004.xml"},
        {"no page listed", MetsFile(declaration, "ns3", {}), {}, "", "the METS file lists no PAGE XML file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        for (const auto& [name, content] : c.pages)
            t.Write(QString::fromUtf8(name), content);
        const QString mets = t.Write(QStringLiteral("mets.xml"), c.mets);
        TDatei* D = ImportTeiFile(mets);
        if (c.text.isEmpty()) {
            EXPECT_EQ(D, nullptr);
            EXPECT_TRUE(t.Boxes().contains(QString::fromUtf8(c.refusal))) << t.Boxes().toStdString();
            continue;
        }
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")), c.text);
    }
}

// The hostile files once more under strace: no socket is opened and no file
// the fixtures name (/etc/passwd, the remote DTD) is read.
TEST(TeiImportSafety, HostileFilesReachNoNetworkAndNoOtherFile)
{
    TDocumentTest t;
    const QString trace = t.Docs() + QStringLiteral("/strace.log");
    QProcess strace;
    // The leak checker refuses to run under a tracer and would fail the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    strace.setProcessEnvironment(env);
    strace.start(QStringLiteral("strace"),
                 {QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=network,openat"), QStringLiteral("-o"),
                  trace, QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                  QStringLiteral("--gtest_filter=TeiImportSafety.CorruptFilesLoadOrAreRefused:"
                                 "TeiImportSafety.PicturesOutsideTheFolderAreNotRead")});
    if (!strace.waitForStarted())
        GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(strace.waitForFinished(120000));
    ASSERT_EQ(strace.exitCode(), 0) << strace.readAllStandardOutput().constData();
    const QByteArray log = ReadAll(trace);
    EXPECT_GE(log.indexOf("corrupt/external-entity.xml"), 0);  // the trace saw the import
    for (const char* never : {"/etc/passwd", "tei.dtd", "x.png", "socket(", "connect("})
        EXPECT_EQ(log.indexOf(never), -1) << never;
}

namespace {

// An ordinary edition of about the given size: paragraphs of words with
// italics and a parallel-segmentation entry every fifty words.
QByteArray TeiLargeEditionBody(qsizetype bytes)
{
    QByteArray body;
    body.reserve(bytes + 4096);
    for (int32_t paragraph = 0; body.size() < bytes; ++paragraph) {
        body += "<p>";
        for (int32_t w = 0; w < 150; ++w) {
            if (w % 50 == 25)
                body += "<app><lem>est</lem><rdg wit=\"#M2\">erat</rdg><rdg wit=\"#M3\"/></app> ";
            else if (w % 50 == 40)
                body += "<hi rend=\"font-style:italic\">verbum</hi> ";
            else
                body += "verbum ";
        }
        body += "finis" + QByteArray::number(paragraph) + "</p>\n";
    }
    return body;
}

}  // namespace

// A file of 50 MB, made here rather than kept: it loads whole. Off the
// normal run: the import reads about 2 MB a second in a release build, so
// the debug and sanitizer builds of CI would spend minutes on it. Run it
// with --gtest_also_run_disabled_tests.
TEST(TeiImportSafety, DISABLED_FiftyMegabyteFileLoads)
{
    TDocumentTest t;
    const QByteArray body = TeiLargeEditionBody(qsizetype(50) << 20);
    const QByteArray last = body.mid(body.lastIndexOf("finis"), 12);
    const QString file = t.Write(QStringLiteral("large.xml"), TeiImportFile(body, "parallel-segmentation"));
    TDatei* D = ImportTeiFile(file);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    const QByteArray text = TeiPartText(*D, QStringLiteral("Text"));
    EXPECT_GE(text.indexOf(last.left(last.indexOf('<'))), 0);
    EXPECT_GE(TeiPartText(*D, QStringLiteral("A1")).count("\\W}"), body.count("<app>") - 1);
}
