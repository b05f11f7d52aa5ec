/*
 * Checks how a document file is recognised and which container is chosen for it, zip or text.
 * GetPhysical goes by the content and raises EDamagedData for a broken archive, while IsValid
 * answers the narrower question of whether the file looks like a document, and answers false
 * instead of raising. The files are made in a temporary folder, except for the corrupt samples,
 * which are copied there and run through ExerciseContainer.
 */
#include "ContainerExercise.h"
#include "ContainerTestSupport.h"

#include "core/files/FileCompression.h"
#include "document/container/TQRXMainFileText.h"
#include "document/container/TQRXMainFileZip.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString Write(const TTestContext& test, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(test.TempFolder()).filePath(name);
    WriteAll(path, bytes);
    return path;
}

// A zip archive with the given entries, made by our own container.
QString WriteZip(const TTestContext& test, const QString& name, const QList<QByteArray>& entries)
{
    const QString path = QDir(test.TempFolder()).filePath(name);
    auto container = TQRXMainFileZip::CreatePhysical(path, false);
    // The content does not matter to these tests, only the entry names do.
    for (const QByteArray& entry : entries)
        container->WritePart(entry, QByteArray("x"));
    EXPECT_TRUE(container->CheckSaved());
    return path;
}

}  // namespace

TEST(ContainerChoice, GetPhysicalPicksZipOrText)
{
    TTestContext test;
    // The archive holds no document entry at all and still gets the zip container: the choice does
    // not depend on the names inside.
    const QString zip = WriteZip(test, "other.zip", {"readme.txt"});
    EXPECT_NE(dynamic_cast<TQRXMainFileZip*>(TQRXMainFile::GetPhysical(zip, true).get()), nullptr);
    const QString text = Write(test, "doc.qrx", "\xEF\xBB\xBFQRX_10.04\x01\x01{Text\\t\\Text}");
    auto container = TQRXMainFile::GetPhysical(text, false);
    ASSERT_NE(dynamic_cast<TQRXMainFileText*>(container.get()), nullptr);
    EXPECT_EQ(container->ReadPart("Text"), QByteArray("t"));
    const QString empty = Write(test, "empty.qrx", "");
    EXPECT_NE(dynamic_cast<TQRXMainFileText*>(TQRXMainFile::GetPhysical(empty, false).get()), nullptr);
    // Opening an empty file this way changes it on disk: afterwards it holds the three bytes of
    // the UTF-8 byte order mark.
    EXPECT_EQ(ReadAll(empty), QByteArray("\xEF\xBB\xBF"));
}

TEST(ContainerChoice, ZipLikeFileThatIsNoArchiveIsDamaged)
{
    TTestContext test;
    const QString zip = WriteZip(test, "doc.qrx", {"Text", "Sigla", "Description"});
    const QByteArray bytes = ReadAll(zip);
    // A zip archive ends with a record of at least 22 bytes that leads to its directory. Cutting
    // 30 bytes destroys that record, while the beginning still looks like a zip.
    const QString cut = Write(test, "cut.qrx", bytes.left(bytes.size() - 30));
    EXPECT_THROW(TQRXMainFile::GetPhysical(cut, true), EDamagedData);
    EXPECT_FALSE(TQRXMainFile::IsValid(cut));
}

TEST(ContainerChoice, IsValid)
{
    TTestContext test;
    // All files are written while this table is built, before the first check runs, so each case
    // needs a name of its own. The limits are inclusive: QRX_ may begin at position 10 at the
    // latest and the Format part at 50. An empty file passes only with the extension in lower
    // case.
    struct {
        const char* name;
        QString path;
        bool want;
    } cases[] = {
        {"zip with Text, Sigla and Description", WriteZip(test, "a.zip", {"Format", "Text", "Sigla", "Description"}), true},
        {"zip without Sigla", WriteZip(test, "b.qrx", {"Text", "Description"}), false},
        {"zip of something else", WriteZip(test, "c.qrx", {"readme.txt"}), false},
        {"empty x.qrx", Write(test, "x.qrx", ""), true},
        {"empty x.QRX", Write(test, "x.QRX", ""), false},
        {"empty x.txt", Write(test, "x.txt", ""), false},
        {"empty without extension", Write(test, "x", ""), false},
        {"BOM and QRX_", Write(test, "h.dat", "\xEF\xBB\xBFQRX_10.04\x01\x01"), true},
        {"QRX_ at position 10", Write(test, "p10.dat", "0123456789QRX_"), true},
        {"QRX_ at position 11", Write(test, "p11.dat", "01234567890QRX_"), false},
        {"Format part first", Write(test, "f.dat", "{Format\\Version=90300\\Format}"), true},
        {"Format part at position 50", Write(test, "f50.dat", QByteArray(50, ' ') + "{Format\\Version="), true},
        {"Format part at position 51", Write(test, "f51.dat", QByteArray(51, ' ') + "{Format\\Version="), false},
        {"other text", Write(test, "o.qrx", "Lorem ipsum"), false},
        {"missing file", QDir(test.TempFolder()).filePath("missing.qrx"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TQRXMainFile::IsValid(c.path), c.want);
    }
}

// Every file here is damaged somehow; reading it loads what it can or
// reports the damage, and never crashes or hangs. Files the fuzz target
// found ("crash-...") and the few whose damage leaves a readable document
// need only load.
TEST(ContainerChoice, CorruptFilesLoadOrReportDamage)
{
    const QStringList readable = {"text-header-cut.qrx", "text-name-too-long.qrx", "text-cut-at-part-boundary.qrx"};
    const QString folder = TestData("container/corrupt");
    const QStringList files = FilesIn(folder);
    // Without this an empty or missing folder would let the test pass with nothing checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        TTestContext test;
        // The container works on a copy, so the sample itself stays unchanged whatever opening
        // does to the file.
        const QString copy = QDir(test.TempFolder()).filePath("doc.qrx");
        ASSERT_TRUE(QFile::copy(QDir(folder).filePath(name), copy));
        // Listed after the copy is made, so any name that is there later and not now was left
        // behind by the reading.
        const QStringList before = FilesIn(test.TempFolder());
        TExerciseOutcome outcome;
        EXPECT_NO_THROW(outcome = ExerciseContainer(copy));
        EXPECT_EQ(FilesIn(test.TempFolder()), before);
        if (!name.startsWith("crash-") && !readable.contains(name)) {
            EXPECT_TRUE(outcome.damaged);
        }
    }
}
