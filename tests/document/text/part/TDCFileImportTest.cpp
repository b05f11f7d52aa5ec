#include "tests/document/text/PartTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "support/Fakes.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QByteArray DCFileImportTestFrame = "\x01";
const QByteArray DCFileImportTestFrameEnd = "\r\n\x01\x01\x01";

// Every character class the import treats apart, as UTF-8.
const QByteArray Sample = QByteArray("a{b}^c\\d") + "\x01\x07" + "\t" + "e\xC2\xAD" "f" + "\xC2\xA0" + "\xC2\x82"
                          + "\r\n" + "g\rh\n" + "\xC3\xA9" + "\xF0\x9F\x98\x80" + "|" + "\x0B\x0C" + "z";
const QByteArray SampleMarkup = QByteArray("a^[b^]^\"c^/d") + "\t" + "e^-f" + "^." + "^!" + "\r\n" + "g\rh\r\n"
                                + "\xC3\xA9" + "\xF0\x9F\x98\x80" + "|" + "z";

// The sample in another encoding, made by iconv so that our reading is
// judged by an encoder that is not ours.
QByteArray Iconv(const QByteArray& utf8, const char* target)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", target});
    if (!iconv.waitForStarted())
        return QByteArray();
    iconv.write(utf8);
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.exitCode() == 0 ? iconv.readAllStandardOutput() : QByteArray();
}

QByteArray ImportInto(TDCFile& part, const QString& folder, const QByteArray& fileBytes, int32_t A = 1)
{
    const QString path = QDir(folder).filePath("import.txt");
    WriteAll(path, fileBytes);
    EXPECT_TRUE(part.ImportTextfile(path, A));
    return PartText(part);
}

}  // namespace

TEST(TDCFileImport, EveryEncodingGivesTheSameEscapes)
{
    TTestContext test;
    if (QStandardPaths::findExecutable("iconv").isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 LE with mark", "\xFF\xFE" + Iconv(Sample, "UTF-16LE")},
        {"UTF-16 BE with mark", "\xFE\xFF" + Iconv(Sample, "UTF-16BE")},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Sample},
        {"UTF-8 without mark", Sample},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeDatei doc;
        auto part = TDCFile::CreateVirtual(&doc, "");
        EXPECT_EQ(ImportInto(*part, test.TempFolder(), c.bytes), DCFileImportTestFrame + SampleMarkup + DCFileImportTestFrameEnd);
    }
}

// A text file with Linux line ends had its lines glued together: a lone
// line feed ends a paragraph as CR LF does; a lone CR stays as it is.
TEST(TDCFileImport, EveryLineEndEndsAParagraph)
{
    TTestContext test;
    const struct {
        QByteArray file, text;
    } cases[] = {
        {"oris\nItaliam\nvenit\nlitora.\n", "oris\r\nItaliam\r\nvenit\r\nlitora.\r\n"},
        {"oris\r\nItaliam\r\n", "oris\r\nItaliam\r\n"},
        {"\n\na\r\n\nb", "\r\n\r\na\r\n\r\nb"},
        {"a\rb\r\r\n", "a\rb\r\r\n"},
        // the CR closes an insertion block, its LF opens the next
        {QByteArray(65535, 'x') + "\r\ny\n", QByteArray(65535, 'x') + "\r\ny\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.left(40).toStdString());
        TFakeDatei doc;
        auto part = TDCFile::CreateVirtual(&doc, "");
        EXPECT_EQ(ImportInto(*part, test.TempFolder(), c.file), DCFileImportTestFrame + c.text + DCFileImportTestFrameEnd);
    }
}

TEST(TDCFileImport, UnmarkedTextThatIsNotUtf8IsLegacy)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "");
    EXPECT_EQ(ImportInto(*part, test.TempFolder(), "caf\xE9 \x80 {x}"),
              DCFileImportTestFrame + "caf\xC3\xA9 \xE2\x82\xAC ^[x^]" + DCFileImportTestFrameEnd);
}

TEST(TDCFileImport, DamagedUtf16KeepsGoing)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "");
    // A high surrogate followed by "a", a lone low surrogate, an odd byte.
    const QByteArray file = QByteArray("\xFF\xFE" "\x3D\xD8" "a\x00" "\x00\xDE" "b", 9);
    EXPECT_EQ(ImportInto(*part, test.TempFolder(), file),
              DCFileImportTestFrame + "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD" "b" + DCFileImportTestFrameEnd);
}

TEST(TDCFileImport, MissingFileChangesNothing)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreatePhysical(&doc);
    part->Append(DCFileImportTestFrame + "abc" + DCFileImportTestFrameEnd);
    EXPECT_FALSE(part->ImportTextfile(QDir(test.TempFolder()).filePath("missing.txt"), 2));
    EXPECT_EQ(PartText(*part), DCFileImportTestFrame + "abc" + DCFileImportTestFrameEnd);
    EXPECT_EQ(doc.Undos().Count(), 0);
}

TEST(TDCFileImport, ReadFailureIsReported)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreateVirtual(&doc, "");
    const QString path = QDir(test.TempFolder()).filePath("import.txt");
    WriteAll(path, "abc");
    test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kRead));
    EXPECT_FALSE(part->ImportTextfile(path, 1));
    EXPECT_EQ(PartText(*part), DCFileImportTestFrame + DCFileImportTestFrameEnd);
}

// Inserting each character alone made one store change, undo record and
// change report per character; a large file now goes in a few blocks with
// the same bytes as a result.
TEST(TDCFileImport, LargeFileGoesInBlocks)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = TDCFile::CreatePhysical(&doc);
    part->Append(DCFileImportTestFrame + "<>" + DCFileImportTestFrameEnd);
    int32_t afterImport = 2;
    part->SetMark(afterImport);
    const int32_t repeats = 40000;
    const QByteArray imported = ImportInto(*part, test.TempFolder(), QByteArray("x{\xC3\xA9").repeated(repeats), 2);
    EXPECT_EQ(imported, DCFileImportTestFrame + "<" + QByteArray("x^[\xC3\xA9").repeated(repeats) + ">" + DCFileImportTestFrameEnd);
    EXPECT_LT(doc.Undos().Count(), 10);
    EXPECT_EQ(afterImport, 2 + 5 * repeats);
    doc.Undos().ReplayBackwards(*part);
    EXPECT_EQ(PartText(*part), DCFileImportTestFrame + "<>" + DCFileImportTestFrameEnd);
}
