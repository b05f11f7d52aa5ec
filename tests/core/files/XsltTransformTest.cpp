/*
 * Runs TransformXML on fixture documents and compares the text it returns with that of xsltproc,
 * then checks its failures and its limits on file access. A stylesheet may read documents and
 * import stylesheets that lie beside the source document; other locations are refused, as is
 * writing. Each call fills a result and an error text, and a failure is expected to return false
 * with a telling message. Tests that add files or links work in a temporary copy of the fixtures.
 */
#include "core/files/XsltTransform.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Text output keeps an XML declaration and tags out of the result, so tests can compare bare
// strings.
QString Stylesheet(const QString& body)
{
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"text\"/>" +
           body + "</xsl:stylesheet>";
}

// The expression lands inside a double-quoted attribute, so it has to use single quotes and no raw
// < or &. The brackets mark where the value starts and ends, so that an empty value would show as
// [].
QString ValueOfStylesheet(const QString& select)
{
    return Stylesheet("<xsl:template match=\"/\">[<xsl:value-of select=\"" + select + "\"/>]</xsl:template>");
}

// The fixture folders copied into a temporary folder, so that a test can
// add links and look for files written beside them.
class TXsltFolders {
public:
    TXsltFolders()
    {
        for (const char* folder : {"input", "outside"}) {
            // The folder must exist first, since QFile::copy does not create it.
            QDir().mkpath(Path(folder));
            for (const QString& name : QDir(TestData(QString("xslt/") + folder)).entryList(QDir::Files))
                QFile::copy(TestData(QString("xslt/") + folder + "/" + name), Path(folder) + "/" + name);
        }
    }
    QString Path(const QString& relative) const { return FFolder.filePath(relative); }

private:
    // Removes the folder with all its content when the object goes, so paths from Path are good
    // only while the object lives.
    QTemporaryDir FFolder;
};

}  // namespace

TEST(XsltTransform, ResultEqualsXsltproc)
{
    if (QStandardPaths::findExecutable("xsltproc").isEmpty())
        GTEST_SKIP() << "xsltproc is not installed";
    const QString doc = TestData("xslt/input/letters.xml");
    const QString xsl = TestData("xslt/letters.xsl");
    QProcess xsltproc;
    // The option --nonet keeps xsltproc from fetching anything over the network.
    xsltproc.start("xsltproc", {"--nonet", xsl, doc});
    ASSERT_TRUE(xsltproc.waitForFinished(30000));
    ASSERT_EQ(xsltproc.exitCode(), 0) << xsltproc.readAllStandardError().toStdString();
    const QString expected = QString::fromUtf8(xsltproc.readAllStandardOutput());

    QString result;
    QString error;
    ASSERT_TRUE(TransformXML(doc, QString::fromUtf8(ReadAll(xsl)), result, error)) << error.toStdString();
    EXPECT_EQ(result, expected);
    // Two equal results could both have lost the Greek text, so its presence is checked
    // separately.
    EXPECT_TRUE(result.contains(QStringLiteral(u"καὶ ἐγένετο")));
    EXPECT_EQ(error, QString());
}

TEST(XsltTransform, InvalidStylesheetFailsWithTheErrorText)
{
    const QString doc = TestData("xslt/input/near.xml");
    // The messages are matched by a fragment only. The script case shows that an embedded script
    // block is not run: its function stays unregistered, and the call to it fails as not found.
    struct { const char* name; QString styleSheet; const char* errorPart; } cases[] = {
        {"empty text", "", "Document is empty"},
        {"not well-formed", "<xsl:stylesheet version=\"1.0\"", "parser error"},
        {"XML but no stylesheet", "<notes><note/></notes>", "not a stylesheet"},
        {"bad XPath", ValueOfStylesheet("(("), "could not compile select expression '(('"},
        {"unknown variable", ValueOfStylesheet("$nowhere"), "nowhere"},
        {"script function", "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
                            " xmlns:msxsl=\"urn:schemas-microsoft-com:xslt\" xmlns:user=\"urn:user\">"
                            "<msxsl:script language=\"JScript\" implements-prefix=\"user\">"
                            "function f() { return 'ran'; }</msxsl:script>"
                            "<xsl:template match=\"/\"><xsl:value-of select=\"user:f()\"/></xsl:template>"
                            "</xsl:stylesheet>",
         "f not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text shows that a failed call empties the result instead of leaving what was
        // there.
        QString result = "stale";
        QString error;
        EXPECT_FALSE(TransformXML(doc, c.styleSheet, result, error));
        EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
        EXPECT_EQ(result, QString());
    }
}

TEST(XsltTransform, UnreadableDocumentFails)
{
    QString result;
    QString error;
    EXPECT_FALSE(TransformXML(TestData("xslt/input/missing.xml"), ValueOfStylesheet("."), result, error));
    EXPECT_TRUE(error.contains("cannot read")) << error.toStdString();
    // This file exists but is not XML, so the message comes from the parser and not from opening
    // it.
    EXPECT_FALSE(TransformXML(TestData("xslt/input/secret.txt"), ValueOfStylesheet("."), result, error));
    EXPECT_TRUE(error.contains("Start tag expected")) << error.toStdString();
}

TEST(XsltTransform, ExternalEntitiesAreNotExpanded)
{
    QString result;
    QString error;
    // The transformation still succeeds. The text on both sides of the entity reference survives,
    // and only the external content stays out.
    ASSERT_TRUE(TransformXML(TestData("xslt/input/entity.xml"), ValueOfStylesheet("/doc"), result, error))
        << error.toStdString();
    EXPECT_TRUE(result.startsWith("[before ")) << result.toStdString();
    EXPECT_TRUE(result.endsWith(" after]")) << result.toStdString();
    EXPECT_FALSE(result.contains("SECRET"));
    EXPECT_FALSE(result.contains("root:"));
}

TEST(XsltTransform, DocumentFunctionReadsOnlyBesideTheDocument)
{
    TXsltFolders folders;
    const QString doc = folders.Path("input/near.xml");
    // The link lies in the allowed folder but points out of it, so a check of the path alone would
    // let it through. The assertion matters: without the link, the case below would test a missing
    // file instead.
    ASSERT_TRUE(QFile::link(folders.Path("outside/far.xml"), folders.Path("input/link.xml")));
    QString result;
    QString error;
    // The permitted read comes first, so that the refusals below cannot stem from a document
    // function that fails for everything.
    ASSERT_TRUE(TransformXML(doc, ValueOfStylesheet("document('near.xml')/near"), result, error))
        << error.toStdString();
    EXPECT_EQ(result, QString("[beside the document]"));

    // Ways out of the folder: a parent step, an absolute path, the link, a file URL and a network
    // URL.
    const QString refused[] = {
        "document('../outside/far.xml')/far",
        "document('" + folders.Path("outside/far.xml") + "')/far",
        "document('link.xml')/far",
        "document('file:///etc/passwd')",
        "document('http://localhost:9/remote.xml')",
    };
    for (const QString& select : refused) {
        SCOPED_TRACE(select.toStdString());
        EXPECT_FALSE(TransformXML(doc, ValueOfStylesheet(select), result, error));
        EXPECT_TRUE(error.contains("not allowed")) << error.toStdString();
        EXPECT_FALSE(result.contains("outside"));
    }
}

// A document beside the source that is missing or no XML was refused as
// an access outside the folder, or left out of the result without a word.
TEST(XsltTransform, DocumentsThatCannotBeReadAreNamed)
{
    TXsltFolders folders;
    // The missing end tag makes this file unreadable as XML although it lies in the permitted
    // folder.
    WriteAll(folders.Path("input/broken.xml"), "<near>cut off");
    const QString doc = folders.Path("input/near.xml");
    QString result;
    QString error;
    EXPECT_FALSE(TransformXML(doc,
                              ValueOfStylesheet("concat(document('near.xml')/near, document('gone.xml'), "
                                                "document('broken.xml'), document('gone2.xml'))"),
                              result, error));
    // Reading goes on after the first failure, so one message counts and names all three, in the
    // order in which the expression asks for them. The readable near.xml is not counted.
    EXPECT_TRUE(error.startsWith("3 of the documents it reads could not be read: gone.xml, broken.xml, gone2.xml"))
        << error.toStdString();
    EXPECT_FALSE(error.contains("not allowed")) << error.toStdString();
    EXPECT_EQ(result, QString());
    // Outside the folder the refusal comes first: a missing file there gives the same "not
    // allowed" as the existing one in the test above.
    EXPECT_FALSE(TransformXML(doc, ValueOfStylesheet("document('../outside/gone.xml')"), result, error));
    EXPECT_TRUE(error.contains("not allowed")) << error.toStdString();
}

TEST(XsltTransform, ImportsReadOnlyBesideTheDocument)
{
    TXsltFolders folders;
    // This part brings both the text output setting and the only template, so the result
    // "imported" can come from nowhere else.
    WriteAll(folders.Path("input/part.xsl"), Stylesheet("<xsl:template match=\"near\">imported</xsl:template>")
                                                 .toUtf8());
    // Has the same content as the permitted part, so only the location can make the difference.
    WriteAll(folders.Path("outside/part.xsl"), ReadAll(folders.Path("input/part.xsl")));
    const QString doc = folders.Path("input/near.xml");
    QString result;
    QString error;
    // Built by hand because xsl:import must precede all other children of the stylesheet, and
    // Stylesheet puts xsl:output first.
    const auto importing = [](const QString& href) {
        return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:import href=\"" + href + "\"/></xsl:stylesheet>";
    };
    EXPECT_TRUE(TransformXML(doc, importing("part.xsl"), result, error)) << error.toStdString();
    EXPECT_EQ(result, QString("imported"));
    EXPECT_FALSE(TransformXML(doc, importing("../outside/part.xsl"), result, error));
    EXPECT_TRUE(error.contains("not allowed")) << error.toStdString();
}

TEST(XsltTransform, StylesheetCannotWriteFiles)
{
    TXsltFolders folders;
    const QString target = folders.Path("input/written.xml");
    // The xsl:document element, available with version 1.1, would write its content to a second
    // file named by href.
    const QString styleSheet =
        "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><xsl:document href=\"" + target + "\"><x/></xsl:document>done</xsl:template>"
        "</xsl:stylesheet>";
    QString result;
    QString error;
    EXPECT_FALSE(TransformXML(folders.Path("input/near.xml"), styleSheet, result, error));
    EXPECT_TRUE(error.contains("not allowed")) << error.toStdString();
    // The error text alone would not show that nothing was written before the refusal.
    EXPECT_FALSE(QFile::exists(target));
}
