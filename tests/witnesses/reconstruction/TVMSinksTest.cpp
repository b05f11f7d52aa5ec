// The file, document and XML sinks, judged by outside tools where one
// reads the format: file and iconv for the text files, xmllint for XML, and
// the program itself reloading a written document.
#include "RebuilderFixture.h"

#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/entries/TVariantManager.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"
#include "witnesses/reconstruction/TVMXML.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Runs a program to its end with input on its standard input and returns what it printed. A
// program that can't be started gives "<missing file>" or the like, so the caller's comparison
// fails with the tool's name in the message. A non-zero exit code is recorded as a failure
// together with the error output, but the printed text is still returned for the caller to
// compare.
QByteArray Tool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return "<missing " + program.toUtf8() + ">";
    p.write(input);
    // Gives the child its end of input. xmllint reading "-" would otherwise wait for more until
    // waitForFinished times out.
    p.closeWriteChannel();
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

}  // namespace

TEST(TVMSinks, UnicodeTextFileIsUtf16WithItsMark)
{
    // Words count from 0, so the entry on word 1 puts witness 1's reading in place of b, and the
    // export must give "a αβ c".
    TRebuildEdition edition("a b c\r\n", Entry("1", "\xCE\xB1\xCE\xB2 1"));
    const QString file = edition.Out(QStringLiteral("w.txt"));
    ASSERT_TRUE(edition.D().ExportMss(2, file, Witness(1)));
    // FF FE is the little-endian byte order mark. iconv, told just "UTF-16", takes the byte order
    // from it and drops it, which is why the converted text below starts directly with "a".
    EXPECT_TRUE(ReadAll(file).startsWith("\xFF\xFE"));
    EXPECT_TRUE(Tool("file", {"-b", file}).contains("UTF-16, little-endian"));
    EXPECT_EQ(Tool("iconv", {"-f", "UTF-16", "-t", "UTF-8", file}), "a \xCE\xB1\xCE\xB2 c");
}

TEST(TVMSinks, AnsiTextFileIsWindows1252)
{
    // The euro sign tells Windows-1252 from Latin-1: it is byte 0x80 in the former and has no
    // place in the latter. The ü becomes 0xFC.
    TRebuildEdition edition("a b c\r\n", Entry("1", "\xC3\xBC\xE2\x82\xAC \xCE\xB1 1"));
    const QString file = edition.Out(QStringLiteral("w.txt"));
    ASSERT_TRUE(edition.D().ExportMss(3, file, Witness(1)));
    EXPECT_EQ(ReadAll(file), "a \xFC\x80 ? c");  // alpha is no Windows-1252 character
    EXPECT_EQ(Tool("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", file}), "a \xC3\xBC\xE2\x82\xAC ? c");
}

// The text files used to hold every paragraph on one line: each paragraph
// is a line, whatever a reading does at its start or end.
TEST(TVMSinks, TextFilesHoldAParagraphALine)
{
    // Words are counted on through the paragraphs: in "a b / c d / e" b is 1 and c is 2. Omitting
    // 1-2 therefore takes the paragraph break between them as well, and a and d meet on one line.
    // In the addition case y follows b on its own line, and the empty paragraph after it stays
    // empty. The break that ends the main text is not expected in the file.
    struct {
        const char* name;
        int32_t kind;  // 2 UTF-16, 3 8-bit
        QByteArray text;
        QByteArray entry;
        QByteArray want;  // as UTF-8
    } cases[] = {
        {"UTF-16, Greek paragraphs", 2, "\xCE\xB1 \xCE\xB2\r\n\xCE\xB3 \xCE\xB4\r\n\xCE\xB5\r\n", Entry("1", "x 1"),
         "\xCE\xB1 x\r\n\xCE\xB3 \xCE\xB4\r\n\xCE\xB5"},
        {"8-bit, a reading at a paragraph's start", 3, "Gallia est\r\nomnis divisa\r\n", Entry("2", "tota 1"),
         "Gallia est\r\ntota divisa"},
        {"an addition at a paragraph's end", 3, "a b\r\n\r\nc\r\n", Entry("1", "add. y 1"), "a b y\r\n\r\nc"},
        {"words omitted across paragraphs", 2, "a b\r\nc d\r\ne\r\n", Entry("1-2", "om. 1"), "a d\r\ne"},
    };
    // A new edition for each case keeps entries and exported file of one case out of the next; the
    // trace names the case when a comparison fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRebuildEdition edition(c.text, c.entry);
        const QString file = edition.Out(QStringLiteral("w.txt"));
        ASSERT_TRUE(edition.D().ExportMss(c.kind, file, Witness(1)));
        EXPECT_EQ(Tool("iconv", {"-f", c.kind == 2 ? "UTF-16" : "WINDOWS-1252", "-t", "UTF-8", file}), c.want);
    }
}

TEST(TVMSinks, XmlNoteInsideARootPassesXmllint)
{
    // The setting changes the note's start tag: 2 adds the class attribute, 0 leaves it out.
    // Content and well-formedness must be the same for both.
    for (const uint8_t renderCss : {0, 2}) {
        SCOPED_TRACE(renderCss);
        // The main text has a < and the reading an &, both reserved in XML. Either one written
        // unescaped would make xmllint refuse the output.
        TRebuildEdition edition("a b c<d\r\n", Entry("1", "x&y ac. 1"));
        Preferences().XMLRenderCSS = renderCss;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The sink holds a pointer to the writer, so it is declared after it and destroyed
            // before it. The buffer is read when both are gone.
            TXMLFile xml(buffer);
            // Text mixed with notes has no single root element, which XML demands, so the test
            // supplies one around the sink's output.
            xml.Append("<r>");
            TVMXML sink(edition.D(), &xml);
            const TVariant v = edition.Reading(0);
            int32_t next = 0;
            ASSERT_TRUE(sink.GetVariant(edition.App(), 1, next, edition.Tag(), v.T1, v.T2 - 1, -1, -1, false));
            sink.AppendText(" \x1D");
            sink.TakeText(next, edition.LastWord(), false);
            xml.Append("</r>");
            xml.Close();
        }
        const QByteArray out = buffer.data();
        EXPECT_EQ(Tool("xmllint", {"--noout", "-"}, out), "");
        EXPECT_TRUE(out.contains(renderCss == 2 ? "<note type=\"app\" class=\"app\">" : "<note type=\"app\">"))
            << out.constData();
        // string() gives the note's content with the escapes resolved, so x&amp;y comes back as
        // x&y. The line break at the end is xmllint's.
        EXPECT_EQ(Tool("xmllint", {"--xpath", "string(/r/note)", "-"}, out), "x&y ac.\n");
    }
}

TEST(TVMSinks, XmlSinkWithoutWriterAbortsSilently)
{
    TRebuildEdition edition("a b c\r\n", "\r\n");
    // The constructor itself must throw, so a sink without a writer never comes to take text.
    EXPECT_THROW(TVMXML(edition.D(), nullptr), ESilentAbort);
}

TEST(TVMSinks, DocumentReloadsWithItsNoteInACriticalApparatus)
{
    // The two readings part ways: "y" on word 2 replaces c in the written main text, giving "a b
    // y", while "x ac." on word 1 leaves b standing and becomes an entry of the new document's
    // apparatus.
    TRebuildEdition edition("a b c\r\n", Entry("1", "x ac. 1") + Entry("2", "y 1"));
    const QString file = edition.Out(QStringLiteral("witness.qrx"));
    ASSERT_TRUE(edition.D().ExportMss(1, file, Witness(1)));
    TDatei* written = TDatei::Open(file, nullptr, false);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Format->nNot(), 1);
    ASSERT_EQ(written->Format->nApp(), 1);
    TAppFile& app = *written->Format->AppFile(1);
    EXPECT_NE(app.GetCriticus(), 0);
    EXPECT_TRUE(PartContent(*written->Format->TxtFile).startsWith("a b y")) << PartContent(*written->Format->TxtFile).constData();
    EXPECT_TRUE(PartContent(app).contains("x ac.")) << PartContent(app).constData();
    TAppEintrag e;
    // The first entry found from the start of the apparatus must be the note on b. First and last
    // word are both 1, since an entry on a single word names it twice.
    ASSERT_TRUE(app.ReadEintrag(app.Search(0, "{W"), e, nullptr));
    EXPECT_EQ(e.W1, 1);
    EXPECT_EQ(e.W2, 1);
}

// Regression: the document the export writes is a new one without windows
// that no other document uses, and an idle pass during the export (the
// program's own, between two witnesses) unloaded it; the export's end then
// closed the freed document again.
TEST(TVMSinks, DocumentSinkKeepsItsDocumentThroughIdlePasses)
{
    TRebuildEdition edition("a b c\r\n", Entry("2", "y 1"));
    edition.D().ShowWindows(nullptr);  // exported from, as the user has it
    const QString file = edition.Out(QStringLiteral("witness.qrx"));
    // The baseline for the count: one more while the sink lives, the same again once it is
    // destroyed.
    const int32_t open = Dateien().Count();
    {
        std::unique_ptr<TVariantManager> sink =
            TVariantManager::CreateFile(edition.D(), file, TVariantManager::TFileKind::Document);
        Dateien().Idle();
        EXPECT_EQ(Dateien().Count(), open + 1);
        // The test drives the sink itself and takes main text words, never the reading y, so the
        // written document reads "a b c". The second idle pass falls between two pieces of text,
        // when the document is half written.
        sink->TakeText(0, 1, false);
        Dateien().Idle();
        // Words 0 to 1 bring "a b". The space before word 2 is taken by a call of its own; without
        // it b and c would run together.
        sink->TakeSpaceBefore(2, false);
        sink->TakeText(2, 2, false);
        sink->Complete();
    }
    EXPECT_EQ(Dateien().Count(), open);
    TDatei* written = TDatei::Open(file, nullptr, false);
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(PartContent(*written->Format->TxtFile).startsWith("a b c")) << PartContent(*written->Format->TxtFile).constData();
}

TEST(TVMSinks, FileSinkInAFolderThatTakesNoFileRaisesAtCreation)
{
    TRebuildEdition edition("a b c\r\n", "\r\n");
    // Not even the superuser can create a file in /proc, so this target holds whoever runs the
    // test.
    QStringList targets{QStringLiteral("/proc/lectiora-witness.txt")};
    if (geteuid() != 0) {  // the superuser writes into read-only folders
        const QString folder = edition.Out(QStringLiteral("locked"));
        QDir().mkpath(folder);
        // Read and execute let the owner enter the folder, but without the write permission no
        // file can be created in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        targets << folder + QStringLiteral("/w.txt");
    }
    using K = TVariantManager::TFileKind;
    // The error must come from CreateFile, before any text is taken, for all three kinds: six
    // combinations for an ordinary user, three for the superuser.
    for (const QString& target : targets)
        for (const K kind : {K::Document, K::UnicodeText, K::AnsiText}) {
            SCOPED_TRACE(target.toStdString() + " " + std::to_string(int(kind)));
            EXPECT_THROW(TVariantManager::CreateFile(edition.D(), target, kind), EFileError);
        }
}

// A sink dropped before Complete leaves the target as it was.
TEST(TVMSinks, UncompletedFileLeavesTheTargetAlone)
{
    TRebuildEdition edition("a b c\r\n", "\r\n");
    const QString file = edition.Out(QStringLiteral("kept.txt"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        auto sink = TVariantManager::CreateFile(edition.D(), file, TVariantManager::TFileKind::AnsiText);
        // Text has been taken by now, so the sink is dropped in the middle of its work and not
        // merely unused.
        sink->TakeText(0, 2, false);
    }
    EXPECT_EQ(ReadAll(file), "old");
    // No temporary file may stay behind in the folder either once the sink is gone.
    EXPECT_EQ(QDir(edition.Out(QString())).entryList({QStringLiteral("*.TMP"), QStringLiteral("*.tmp")}, QDir::Files),
              QStringList());
}
