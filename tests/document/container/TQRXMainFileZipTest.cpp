/*
 * Exercises TQRXMainFileZip on real archives in a temporary folder and compares its results with
 * what outside zip tools make of the same files. WriteGroup produces the common archive:
 * StartDocument chooses the document that later part calls refer to, WritePart and WriteBinary
 * hand over content, and CheckSaved commits it. Tests then open the file anew and check reading,
 * renaming and rewriting. Other archives come from Python, 7z or patched bytes, and show how a
 * missing part, a damaged part and an unreadable archive are told apart.
 */
#include "ContainerTestSupport.h"

#include "core/files/FileCompression.h"
#include "document/container/TQRXMainFileZip.h"
#include "document/text/StoreTestSupport.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct TZipFixture {
    QString Path(const QString& name) const { return QDir(test.TempFolder()).filePath(name); }
    TTestContext test;
};

// WriteGroup appends the internal path to this text, so the Text of document 1 ends in an extra
// "1" and a mix-up of the two documents shows.
const QByteArray TextContent = "{S\\Lorem ipsum\r\n\\S}\r\n";

// An AutoSave-like group of two documents, written and committed.
QString WriteGroup(TZipFixture& f)
{
    const QString path = f.Path("group.qrx");
    // The size is above 64 KiB, and the fixed seed lets PartsReadBack generate the same bytes
    // again for its comparison.
    const QByteArray objects = RandomBytes(70000, 5);
    WriteAll(f.Path("objects.bin"), objects);
    auto container = TQRXMainFileZip::CreatePhysical(path, false);
    container->Rewrite();
    for (const char* internalPath : {"", "1"}) {
        container->StartDocument(internalPath);
        container->WritePart("Format", QByteArray("\\Version=100400"));
        container->WritePart("Description", QByteArray());
        container->WritePart("Sigla", QByteArray("A"));
        auto text = MakeStore(TStoreFlavour::PhysicalPieces, Framed(TextContent + internalPath), f.test.TempFolder());
        container->WritePart("Text", TMarkedUpPart{*text, {}});
        // The store goes away before CheckSaved commits, so WritePart must have taken over its
        // content by now.
        text->Delete();
    }
    container->WriteBinary(f.Path("objects.bin"));
    QFile::remove(f.Path("objects.bin"));  // staged: the container no longer needs it
    EXPECT_TRUE(container->CheckSaved());
    return path;
}

// A zip made by Python with the given entries.
void WritePythonZip(const QString& path, const QStringList& entries, QByteArray compression = "ZIP_DEFLATED")
{
    // Each entry is pasted in as the argument list of writestr, so it is Python source: quoted
    // name, comma, data. A backslash in a name is therefore escaped once for C++ and once for
    // Python.
    QString script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile." + compression + ")\n";
    for (const QString& entry : entries)
        script += "z.writestr(" + entry + ")\n";
    script += "z.close()\n";
    QByteArray output;
    int exitCode = -1;
    ASSERT_TRUE(RunTool("python3", {"-c", script, path}, output, exitCode));
    ASSERT_EQ(exitCode, 0);
}

}  // namespace

TEST(TQRXMainFileZip, WrittenArchivePassesOutsideChecks)
{
    TZipFixture f;
    const QString path = WriteGroup(f);
    QByteArray output;
    int exitCode = -1;
    // The exit code counts only when RunTool succeeded, so a tool that cannot be run skips its
    // check.
    if (RunTool("unzip", {"-t", path}, output, exitCode)) {
        EXPECT_EQ(exitCode, 0) << output.constData();
    }
    if (RunTool("python3", {"-m", "zipfile", "-t", path}, output, exitCode)) {
        EXPECT_EQ(exitCode, 0) << output.constData();
    }
    if (RunTool("zipinfo", {"-v", path}, output, exitCode)) {
        // Two documents with four parts each plus the one BIN entry make nine; the empty
        // Description has an entry too.
        EXPECT_EQ(output.count("compression method:"), 9);
        EXPECT_EQ(output.count("compression method:                             deflated"), 9) << output.constData();
    }
    if (RunTool("zipinfo", {"-1", path}, output, exitCode)) {
        // Parts of the main document have bare names, those of document 1 the prefix "1/". BIN
        // stands at the root although document 1 was current when WriteBinary ran.
        EXPECT_EQ(output, "Format\nDescription\nSigla\nText\n1/Format\n1/Description\n1/Sigla\n1/Text\nBIN\n");
    }
    if (RunTool("unzip", {"-p", path, "1/Text"}, output, exitCode)) {
        EXPECT_EQ(output, Framed(TextContent + "1"));
    }
}

TEST(TQRXMainFileZip, PartsReadBack)
{
    TZipFixture f;
    const QString path = WriteGroup(f);
    auto container = TQRXMainFileZip::CreatePhysical(path, true);
    EXPECT_TRUE(container->ReadOnly());
    EXPECT_TRUE(container->IsUTF8());
    EXPECT_FALSE(container->IsVirtual());
    EXPECT_EQ(container->ToUTF8({}), nullptr);
    // The last three spellings choose the same document, with or without a trailing separator;
    // left(1) below cuts "1/" to "1" to get the ending of its text.
    for (const char* internalPath : {"", "1", "1\\", "1/"}) {
        SCOPED_TRACE(internalPath);
        container->StartDocument(internalPath);
        const QByteArray suffix = QByteArray(internalPath).left(1);
        EXPECT_EQ(container->ReadPart("Sigla"), QByteArray("A"));
        auto part = TFile::CreateVirtual("stale");
        int updates = 0;
        bool err = false;
        EXPECT_TRUE(container->ReadPart("Text", TMarkedUpPart{*part, [&] { ++updates; }}, false, err));
        EXPECT_FALSE(err);
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(TextOf(*part), Framed(TextContent + suffix));
        EXPECT_EQ(container->ReadPart("Text"), Framed(TextContent + suffix));
    }
    QString objects;
    // GetBinary returns the path of a file holding the objects, which is removed here once
    // compared.
    container->GetBinary(objects);
    EXPECT_EQ(ReadAll(objects), RandomBytes(70000, 5));
    QFile::remove(objects);
}

// Regression: a missing entry raised the library's error while the text
// container answered empty.
TEST(TQRXMainFileZip, MissingEntryIsEmpty)
{
    TZipFixture f;
    const QString path = WriteGroup(f);
    auto container = TQRXMainFileZip::CreatePhysical(path, true);
    container->StartDocument("2");
    EXPECT_EQ(container->ReadPart("Text"), QByteArray());
    auto part = TFile::CreateVirtual("kept");
    bool err = false;
    // An absent part returns false with err unset and leaves the target alone. A damaged part also
    // returns false but sets err and empties the target, as DamagedEntriesAreReported shows.
    EXPECT_FALSE(container->ReadPart("Text", *part, true, err));
    EXPECT_FALSE(err);
    EXPECT_EQ(TextOf(*part), QByteArray("kept"));
    // This overload hands back a file even for an absent part, an empty one that the caller has to
    // delete.
    auto empty = container->ReadPart("Notes3", err);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->PosLast(), 0);
    EXPECT_FALSE(err);
    empty->Delete();
}

TEST(TQRXMainFileZip, EntriesWithBackslashesAreFound)
{
    TZipFixture f;
    if (QStandardPaths::findExecutable("python3").isEmpty())
        GTEST_SKIP() << "python3 not installed";
    const QString path = f.Path("windows.qrx");
    // The data spells out what Framed yields: one \x01 before the text and three after it.
    WritePythonZip(path, {"'Text', b'\\x01main\\x01\\x01\\x01'", "'1\\\\Text', b'\\x01second\\x01\\x01\\x01'",
                          "'Sigla', b''", "'Description', b''"});
    auto container = TQRXMainFileZip::CreatePhysical(path, true);
    container->StartDocument("1");
    EXPECT_EQ(container->ReadPart("Text"), Framed("second"));
    container->StartDocument("");
    EXPECT_EQ(container->ReadPart("Text"), Framed("main"));
}

TEST(TQRXMainFileZip, RewriteLeavesAnEmptyArchive)
{
    TZipFixture f;
    const QString path = WriteGroup(f);
    auto container = TQRXMainFileZip::CreatePhysical(path, false);
    container->Rewrite();
    // 22 bytes is an end of central directory record without a comment, which is all an empty zip
    // holds. Rewrite has already put it on disk, and Close adds nothing.
    EXPECT_EQ(ReadAll(path).size(), 22);
    container->Close();
    EXPECT_EQ(ReadAll(path).size(), 22);
    QByteArray output;
    int exitCode = -1;
    if (RunTool("python3", {"-c", "import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))", path},
                output, exitCode)) {
        EXPECT_EQ(output.trimmed(), QByteArray("0"));
    }
    EXPECT_EQ(container->ReadPart("Text"), QByteArray());
}

TEST(TQRXMainFileZip, FileHandling)
{
    TZipFixture f;
    const QString path = WriteGroup(f);
    auto container = TQRXMainFileZip::CreatePhysical(path, false);
    EXPECT_FALSE(container->ReadOnly());
    EXPECT_TRUE(container->Rename(f.Path("renamed.qrx")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(container->PathName(), f.Path("renamed.qrx"));
    EXPECT_EQ(container->ReadPart("Sigla"), QByteArray("A"));

    // NewFile turns the same object to another file, so Delete below removes new.qrx and leaves
    // the renamed archive in place.
    EXPECT_TRUE(container->NewFile(f.Path("new.qrx")));
    container->WritePart("Sigla", QByteArray("B"));
    EXPECT_TRUE(container->CheckSaved());
    EXPECT_EQ(container->ReadPart("Sigla"), QByteArray("B"));
    container->Delete();
    EXPECT_FALSE(QFile::exists(f.Path("new.qrx")));
    EXPECT_TRUE(QFile::exists(f.Path("renamed.qrx")));
}

TEST(TQRXMainFileZip, DamagedEntriesAreReported)
{
    TZipFixture f;
    const QString path = WriteGroup(f);
    QByteArray bytes = ReadAll(path);
    const qsizetype text = bytes.indexOf("Text") + 4;  // the first Text entry's data
    // XOR with a nonzero value changes each of the eight bytes. Headers and directory stay intact,
    // so the archive still opens and Sigla still reads.
    for (qsizetype i = text + 4; i < text + 12; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    WriteAll(path, bytes);
    auto container = TQRXMainFileZip::CreatePhysical(path, true);
    EXPECT_THROW(container->ReadPart("Text"), EDamagedData);
    auto part = TFile::CreateVirtual("old");
    bool err = false;
    EXPECT_FALSE(container->ReadPart("Text", TMarkedUpPart{*part, {}}, false, err));
    EXPECT_TRUE(err);
    EXPECT_EQ(part->PosLast(), 0);
    EXPECT_EQ(container->ReadPart("Sigla"), QByteArray("A"));
}

TEST(TQRXMainFileZip, MarkedUpEntryWithoutFramingIsDamaged)
{
    TZipFixture f;
    const QString path = f.Path("unframed.qrx");
    auto container = TQRXMainFileZip::CreatePhysical(path, false);
    // Parts passed as plain bytes are stored without framing. Three \x01 bytes are one short of an
    // empty framed text, which needs one before and three after.
    container->WritePart("Text", QByteArray("no framing"));
    container->WritePart("Notes1", QByteArray("\x01\x01\x01"));
    ASSERT_TRUE(container->CheckSaved());
    for (const char* name : {"Text", "Notes1"}) {
        SCOPED_TRACE(name);
        auto part = TFile::CreateVirtual();
        bool err = false;
        EXPECT_FALSE(container->ReadPart(name, TMarkedUpPart{*part, {}}, false, err));
        EXPECT_TRUE(err);
        EXPECT_EQ(part->PosLast(), 0);
    }
}

// An entry of 70 MiB of zeros packs to about 70 KiB, beyond the ratio the
// inflate limits allow above their floor; stated honestly or not, it is
// refused before it fills the disk.
TEST(TQRXMainFileZip, EntryInflatingBeyondTheLimitIsDamaged)
{
    TZipFixture f;
    if (QStandardPaths::findExecutable("python3").isEmpty())
        GTEST_SKIP() << "python3 not installed";
    const QString path = f.Path("bomb.qrx");
    WritePythonZip(path, {"'Text', bytes(70 << 20)", "'Sigla', b''", "'Description', b''"});
    ASSERT_LT(QFile(path).size(), 1 << 20);

    QByteArray lying = ReadAll(path);  // the stated size cut to 1 MiB, local header and directory
    for (qsizetype at = 0; (at = lying.indexOf("Text", at)) >= 0; at += 4) {
        // A central directory header has 46 bytes before the name and its uncompressed size at
        // offset 24; a local header has 30 and 22. So the field lies 22 or 8 bytes before the
        // name. At the first local header, at is 30, and mid from -16 gives an empty array that
        // matches no signature.
        const bool central = lying.mid(at - 46, 4) == QByteArray("PK\x01\x02");
        const qsizetype sizeField = at - (central ? 46 - 24 : 30 - 22);
        // Little-endian 00 00 10 00 is 0x100000, or 1 MiB. The length is passed because the
        // literal contains zero bytes.
        lying.replace(sizeField, 4, QByteArray("\x00\x00\x10\x00", 4));
    }
    WriteAll(f.Path("lying.qrx"), lying);

    for (const QString& file : {path, f.Path("lying.qrx")}) {
        SCOPED_TRACE(file.toStdString());
        auto container = TQRXMainFileZip::CreatePhysical(file, true);
        auto part = TFile::CreatePhysical();
        bool err = false;
        EXPECT_FALSE(container->ReadPart("Text", *part, false, err));
        EXPECT_TRUE(err);
        EXPECT_EQ(part->PosLast(), 0);
        part->Delete();
    }
}

TEST(TQRXMainFileZip, Deflate64EntriesAreRead)
{
    TZipFixture f;
    auto container = TQRXMainFileZip::CreatePhysical(TestData("container/deflate64.qrx"), true);
    EXPECT_EQ(container->ReadPart("Text"), Framed("{S\\" + QByteArray("Lorem ipsum dolor ").repeated(4000) + "\r\n\\S}\r\n"));
    EXPECT_EQ(container->ReadPart("Description"), QByteArray("seven-zip made"));
    EXPECT_TRUE(container->HasDocumentEntries());
}

// Object data with matches reaching back past 32 KiB and runs longer than
// deflate's 258, packed by 7z's Deflate64 coder.
TEST(TQRXMainFileZip, Deflate64AgreesWithSevenZip)
{
    TZipFixture f;
    if (QStandardPaths::findExecutable("7z").isEmpty())
        GTEST_SKIP() << "7z not installed";
    const QByteArray block = RandomBytes(40000, 9);
    // The second block starts 60000 bytes after the first: too far for deflate's 32 KiB window,
    // but within the 64 KiB of Deflate64.
    const QByteArray objects = block + QByteArray(20000, 'x') + block + QByteArray(100000, '\0') + block.left(999);
    QDir(f.test.TempFolder()).mkdir("in");
    WriteAll(f.Path("in/BIN"), objects);
    WriteAll(f.Path("in/Text"), Framed(TextContent));
    QByteArray output;
    int exitCode = -1;
    ASSERT_TRUE(RunTool("7z", {"a", "-tzip", "-mm=Deflate64", "-mx=9", f.Path("seven.qrx"), f.Path("in/BIN"),
                               f.Path("in/Text")},
                        output, exitCode));
    ASSERT_EQ(exitCode, 0) << output.constData();
    // Two random blocks packed separately would take about 80000 bytes, so a smaller archive
    // proves that the far match was used.
    ASSERT_LT(QFile(f.Path("seven.qrx")).size(), 60000);

    auto container = TQRXMainFileZip::CreatePhysical(f.Path("seven.qrx"), true);
    QString back;
    container->GetBinary(back);
    EXPECT_EQ(ReadAll(back), objects);
    EXPECT_EQ(container->ReadPart("Text"), Framed(TextContent));
}

TEST(TQRXMainFileZip, OpeningFailureIsSilentAbort)
{
    TZipFixture f;
    WriteAll(f.Path("not-a-zip.qrx"), "plain text, no archive");
    // A path without a file opens as a new container, as in MarkedUpEntryWithoutFramingIsDamaged,
    // but an existing file that is no zip is refused.
    EXPECT_THROW(TQRXMainFileZip::CreatePhysical(f.Path("not-a-zip.qrx"), false), ESilentAbort);
}
