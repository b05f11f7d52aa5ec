/*
 * Pins down the container that holds a document's named parts, in a file or in memory. Tests write
 * parts through the various WritePart forms and read them back, or feed hand-made bytes to a new
 * container, and compare exact bytes. A file starts with a UTF-8 mark and a header that Rewrite
 * writes, then come the tagged parts, optional object data and an end byte from CheckSaved.
 * Further tests cover failed writes, damaged or shortened input and the conversion of older
 * documents.
 */
#include "ContainerTestSupport.h"

#include "core/files/FileCompression.h"
#include "document/container/TQRXMainFileText.h"
#include "document/text/StoreTestSupport.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The literal is split after \x01 because a hex escape takes in every hex digit that follows it:
// the 2026 would otherwise become part of the escape.
const QByteArray Header = QByteArray("\xEF\xBB\xBF" "QRX_10.04\x01" "2026-01-01\x01");

struct TTextFixture {
    // Rewrite puts this stamp into the header, so it is fixed here to let the tests compare whole
    // files byte by byte.
    TTextFixture() { test.Context().Global<TUpdateStamp>().Text = "2026-01-01"; }
    QString Path(const QString& name) const { return QDir(test.TempFolder()).filePath(name); }
    TTestContext test;
};

// Containers of both kinds, so the checks cover the clipboard form too.
enum class TContainerFlavour { Physical, Virtual };
constexpr TContainerFlavour BothFlavours[] = {TContainerFlavour::Physical, TContainerFlavour::Virtual};

// The path matters for the physical form only; a virtual container ignores it.
std::unique_ptr<TQRXMainFileText> MakeContainer(TContainerFlavour flavour, const QString& path)
{
    if (flavour == TContainerFlavour::Physical)
        return TQRXMainFileText::CreatePhysical(path, false);
    return TQRXMainFileText::CreateVirtual();
}

std::string NameOf(TContainerFlavour flavour)
{
    return flavour == TContainerFlavour::Physical ? "physical" : "virtual";
}

}  // namespace

TEST(TQRXMainFileText, FreshFileHoldsOnlyTheBom)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreatePhysical(f.Path("new.qrx"), false);
    // Read while the container is still open: the mark is in the file from its creation on, before
    // any part is written.
    EXPECT_EQ(ReadAll(f.Path("new.qrx")), QByteArray("\xEF\xBB\xBF"));
    EXPECT_TRUE(container->IsUTF8());
    EXPECT_FALSE(container->IsVirtual());
    EXPECT_FALSE(container->ReadOnly());
}

// Golden bytes written by hand: header, each part framed by its tags and
// CR LF, the end byte from CheckSaved.
TEST(TQRXMainFileText, SaveWritesHeaderPartsAndEndByte)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreatePhysical(f.Path("doc.qrx"), false);
    // Written only to show that Rewrite discards what the container held before.
    container->WritePart("Stale", QByteArray("gone after Rewrite"));
    container->Rewrite();
    EXPECT_EQ(ReadAll(f.Path("doc.qrx")), Header);

    auto text = MarkedStore("{S\\Lorem\r\n\\S}\r\n");
    container->WritePart("Format", QByteArray("\\Version=100400"));
    container->WritePart("Text", TMarkedUpPart{*text, {}});
    // The array is 8 bytes long with a zero byte at index 1. The content ends at that zero, so
    // just "A" appears between the tags in the expected bytes.
    container->WritePart("Sigla", QByteArray("A\0hidden", 8));
    EXPECT_TRUE(container->CheckSaved());
    // The two backslashes after {Format are one from the opening tag and one from the content. The
    // Text part appears without the framing that its store has.
    EXPECT_EQ(ReadAll(f.Path("doc.qrx")),
              Header + "{Format\\\\Version=100400\\Format}\r\n"
                       "{Text\\{S\\Lorem\r\n\\S}\r\n\\Text}\r\n"
                       "{Sigla\\A\\Sigla}\r\n"
                       "\x01");
    EXPECT_TRUE(f.test.UI().FBoxes.empty());
}

TEST(TQRXMainFileText, RewriteWithoutStampLeavesItEmpty)
{
    // Uses the bare context instead of TTextFixture, so no stamp is set and the header's two \x01
    // separators stand side by side. No end byte follows, as CheckSaved is not called.
    TTestContext test;
    auto container = TQRXMainFileText::CreateVirtual();
    container->Rewrite();
    EXPECT_EQ(TQRXMainFileText::TurnIntoHandle(std::move(container)),
              QByteArray("\xEF\xBB\xBF" "QRX_10.04\x01\x01"));
}

TEST(TQRXMainFileText, PartsReadBackByName)
{
    TTextFixture f;
    for (TContainerFlavour flavour : BothFlavours) {
        // "Notes1" is the beginning of "Notes10", so a lookup that compared too little of the tag
        // would find whichever comes first. Both orders are tried.
        for (bool tenFirst : {false, true}) {
            SCOPED_TRACE(NameOf(flavour) + (tenFirst ? ", Notes10 first" : ", Notes1 first"));
            auto container = MakeContainer(flavour, f.Path(tenFirst ? "a.qrx" : "b.qrx"));
            container->Rewrite();
            if (tenFirst)
                container->WritePart("Notes10", QByteArray("ten"));
            container->WritePart("Notes1", QByteArray("one"));
            if (!tenFirst)
                container->WritePart("Notes10", QByteArray("ten"));
            container->WritePart("Empty", QByteArray());
            // Writing a name again adds another part and does not replace the first; reading gives
            // the first one.
            container->WritePart("Notes1", QByteArray("second of the name"));
            EXPECT_EQ(container->ReadPart("Notes1"), QByteArray("one"));
            EXPECT_EQ(container->ReadPart("Notes10"), QByteArray("ten"));
            EXPECT_EQ(container->ReadPart("Empty"), QByteArray());
            // A mere prefix of existing names finds nothing. This form of ReadPart returns the
            // same empty array for an absent part as for an empty one; the forms with err tell the
            // two apart.
            EXPECT_EQ(container->ReadPart("Notes"), QByteArray());
            EXPECT_EQ(container->ReadPart("Absent"), QByteArray());
        }
    }
}

// The part's store may hold its text in the file or in pending pieces; the
// framing is left out in the file and put back on reading.
TEST(TQRXMainFileText, MarkedUpPartRoundTripKeepsFraming)
{
    TTextFixture f;
    // The contents range from nothing and a bare line end to nested tags, and finish with escaped
    // brackets and a closing tag of another name, which must not end the part.
    const QByteArray contents[] = {"", "\r\n", "{S\\Lorem {F3\\ipsum\\F}\r\n\\S}\r\n",
                                   "^[not a tag^] \\Other}\r\n"};
    for (TContainerFlavour flavour : BothFlavours) {
        for (TStoreFlavour storeFlavour : AllFlavours) {
            SCOPED_TRACE(NameOf(flavour) + ", " + FlavourName(storeFlavour));
            auto container = MakeContainer(flavour, f.Path(QString("m%1.qrx").arg(int(storeFlavour))));
            container->Rewrite();
            for (int i = 0; i < 4; ++i) {
                auto part = MakeStore(storeFlavour, Framed(contents[i]), f.test.TempFolder());
                container->WritePart("Notes" + QByteArray::number(i + 1), TMarkedUpPart{*part, {}});
                // The store is deleted as soon as it is written, so what is read back below can
                // come only from the container.
                part->Delete();
            }
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                // The store starts with other text although the call does not ask for it to be
                // emptied first; a successful read replaces it all the same.
                auto back = TFile::CreateVirtual("stale");
                // Counts the calls of the callback that goes with the part: exactly one for each
                // successful read.
                int updates = 0;
                bool err = false;
                EXPECT_TRUE(container->ReadPart("Notes" + QByteArray::number(i + 1),
                                                TMarkedUpPart{*back, [&] { ++updates; }}, false, err));
                EXPECT_FALSE(err);
                EXPECT_EQ(TextOf(*back), Framed(contents[i]));
                EXPECT_EQ(updates, 1);
                // Read as a byte array, the part comes without the framing that a marked-up store
                // gets back.
                EXPECT_EQ(container->ReadPart("Notes" + QByteArray::number(i + 1)), contents[i]);
            }
        }
    }
}

TEST(TQRXMainFileText, WholeStoreIsWrittenAsItStands)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreateVirtual();
    // A store passed without TMarkedUpPart is taken as plain bytes, so its leading and trailing
    // \x01 are content and must survive the round trip.
    auto store = TFile::CreateVirtual("\x01whole\x01");
    container->WritePart("OLE", *store);
    EXPECT_EQ(container->ReadPart("OLE"), QByteArray("\x01whole\x01"));
    auto back = TFile::CreateVirtual();
    bool err = false;
    EXPECT_TRUE(container->ReadPart("OLE", *back, false, err));
    EXPECT_EQ(TextOf(*back), QByteArray("\x01whole\x01"));
}

TEST(TQRXMainFileText, RangeIsWrittenBetweenItsMarkup)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreateVirtual();
    auto store = TFile::CreateVirtual("\x01" "abcdef\r\n\x01\x01\x01");
    // Both ends of the range are counted from 0 and included: index 0 is \x01, 1 is 'a', and 3 to
    // 5 are "cde". The last two arguments are put around the range inside the part's own tags.
    container->WritePart("Text", *store, 3, 5, "{F2\\", "\\F}");
    EXPECT_EQ(container->ReadPart("Text"), QByteArray("{F2\\cde\\F}"));
}

TEST(TQRXMainFileText, AbsentPartLeavesStoreAndErrAlone)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreateVirtual();
    container->WritePart("Text", QByteArray("x"));
    auto store = TFile::CreateVirtual("kept");
    bool err = false;
    // The true asks for the store to be emptied before reading, yet an absent part leaves it
    // untouched. With err still false, the result means "not there" and not "damaged".
    EXPECT_FALSE(container->ReadPart("Notes2", *store, true, err));
    EXPECT_FALSE(err);
    EXPECT_EQ(TextOf(*store), QByteArray("kept"));

    const QStringList before = FilesIn(f.test.TempFolder());
    // The null result must come without a leftover file, hence the folder listings before and
    // after.
    EXPECT_EQ(container->ReadPart("Notes2", err), nullptr);
    EXPECT_FALSE(err);
    EXPECT_EQ(FilesIn(f.test.TempFolder()), before);

    auto found = container->ReadPart("Text", err);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(TextOf(*found), QByteArray("x"));
    // The caller has to delete the store it receives; once that is done, the folder lists the same
    // files as before.
    found->Delete();
    EXPECT_EQ(FilesIn(f.test.TempFolder()), before);
}

TEST(TQRXMainFileText, MissingClosingTagSetsErr)
{
    TTextFixture f;
    struct {
        const char* name;
        bool rewriteBefore;
        QByteArray storeAfter;
    } cases[] = {
        {"emptied first", true, ""},
        {"left as it was", false, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Format is complete, while Text has an opening tag and no closing one, as if the file
        // ended in the middle of it.
        const QByteArray bytes = Header + "{Format\\x\\Format}\r\n{Text\\cut short";
        auto container = TQRXMainFileText::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        auto store = TFile::CreateVirtual("kept");
        bool err = false;
        // Both cases fail and set err. The third argument decides what the store is left with:
        // emptied when true, its old content when false.
        EXPECT_FALSE(container->ReadPart("Text", *store, c.rewriteBefore, err));
        EXPECT_TRUE(err);
        EXPECT_EQ(TextOf(*store), c.storeAfter);
        EXPECT_EQ(container->ReadPart("Text"), QByteArray());
        // Parts that lie before the damage can still be read.
        EXPECT_EQ(container->ReadPart("Format"), QByteArray("x"));
        // What follows the cut part cannot be told apart from it.
        err = false;
        EXPECT_FALSE(container->ReadPart("Sigla", *store, false, err));
        EXPECT_TRUE(err);
    }
}

// Regression: parts were found by the first opening tag from the start of
// the file, so a part's content holding another part's opening tag (or
// "{ZIP\") was read in its place.
TEST(TQRXMainFileText, TagsInsideContentDoNotMislead)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreateVirtual();
    container->Rewrite();
    // The content holds a complete fake Text part and the opening of object data. Both belong to
    // Description, which lasts until its own closing tag.
    container->WritePart("Description", QByteArray("see {Text\\fake\\Text} and {ZIP\\"));
    container->WritePart("Text", QByteArray("real"));
    EXPECT_EQ(container->ReadPart("Text"), QByteArray("real"));
    QString objects;
    container->GetBinary(objects);
    // For a container in memory, an empty name says that there is no object data.
    EXPECT_TRUE(objects.isEmpty());
}

TEST(TQRXMainFileText, HeaderlessAndJunkSeparatedPartsAreRead)
{
    TTextFixture f;
    // These bytes have neither UTF-8 mark nor header, and between the parts stand stray words and
    // a brace group that opens no part. The reader has to pass over them to reach Text.
    const QByteArray bytes = "{Format\\Version=50000\\Format}\n junk {no tag} {Text\\t\\Text}";
    auto container = TQRXMainFileText::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    EXPECT_EQ(container->ReadPart("Format"), QByteArray("Version=50000"));
    EXPECT_EQ(container->ReadPart("Text"), QByteArray("t"));
}

TEST(TQRXMainFileText, ObjectDataRoundTrip)
{
    TTextFixture f;
    const QString python = QStandardPaths::findExecutable("python3");
    // No data at all, a single byte and 1 MiB (1048576 bytes), each with its own seed.
    for (const int32_t size : {0, 1, 1 << 20}) {
        SCOPED_TRACE(size);
        const QByteArray objects = RandomBytes(size, uint32_t(size) + 7);
        const QString source = f.Path("objects.bin");
        WriteAll(source, objects);
        const QString path = f.Path(QString("obj%1.qrx").arg(size));
        auto container = TQRXMainFileText::CreatePhysical(path, false);
        container->Rewrite();
        container->WritePart("OLE", QByteArray("list"));
        // Object data goes in after the last part: its stream runs on to the end byte and has no
        // closing tag.
        container->WriteBinary(source);
        ASSERT_TRUE(container->CheckSaved());

        QString back;
        // GetBinary unpacks into a file and hands back its name; removing that file is left to the
        // caller, as done below.
        container->GetBinary(back);
        ASSERT_FALSE(back.isEmpty());
        EXPECT_EQ(ReadAll(back), objects);
        QFile::remove(back);

        // An outside inflater agrees, and leaves only the end byte over.
        const QByteArray file = ReadAll(path);
        // The opening "{ZIP\" is 5 bytes long, so the compressed stream begins 5 past its index.
        const QByteArray stream = file.mid(file.indexOf("{ZIP\\") + 5);
        QByteArray output;
        int exitCode = -1;
        // Without python3 only the container's own round trip is checked.
        if (python.isEmpty())
            continue;
        ASSERT_TRUE(RunTool("python3",
                            {"-c", "import sys, zlib; d = zlib.decompressobj(); "
                                   "out = d.decompress(sys.stdin.buffer.read()); "
                                   "sys.stdout.buffer.write(d.unused_data + out)"},
                            output, exitCode, stream));
        EXPECT_EQ(exitCode, 0);
        // A zlib stream marks its own end, so the inflater reports what follows as unused. The
        // script prints that first, hence the end byte stands before the objects here.
        EXPECT_EQ(output, "\x01" + objects);
    }
}

TEST(TQRXMainFileText, LegacyObjectDataIsRead)
{
    TTextFixture f;
    const QByteArray raw = RandomBytes(300, 3);
    const QString path = f.Path("legacy.qrx");
    // The older form stores the objects uncompressed after "{BIN\" and a line end, with no closing
    // tag: everything up to the end of the file belongs to them.
    WriteAll(path, "{Text\\t\\Text}\r\n{BIN\\\r\n" + raw);
    auto container = TQRXMainFileText::CreatePhysical(path, true);
    QString objects;
    container->GetBinary(objects);
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(ReadAll(objects), raw);
}

TEST(TQRXMainFileText, NoObjectData)
{
    TTextFixture f;
    auto physical = TQRXMainFileText::CreatePhysical(f.Path("plain.qrx"), false);
    physical->WritePart("Text", QByteArray("t"));
    QString objects;
    physical->GetBinary(objects);
    // A physical container hands out a name even when it has no objects, so a caller must check
    // that the file exists. A container in memory leaves the name empty instead.
    EXPECT_FALSE(objects.isEmpty());
    EXPECT_FALSE(QFile::exists(objects));

    auto memory = TQRXMainFileText::CreateVirtual();
    QString none;
    memory->GetBinary(none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(memory->IsUTF8());
    EXPECT_TRUE(memory->IsVirtual());
}

TEST(TQRXMainFileText, CutObjectStreamIsDamaged)
{
    TTextFixture f;
    // After the two-byte zlib header, 01 opens a stored block whose four length bytes should
    // follow, but only one is there. The data ends before anything can be unpacked.
    const QByteArray bytes = Header + "{Text\\t\\Text}\r\n{ZIP\\\x78\xDA\x01\x02";
    auto container = TQRXMainFileText::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    const QStringList before = FilesIn(f.test.TempFolder());
    QString objects;
    EXPECT_THROW(container->GetBinary(objects), EDamagedData);
    // After the exception the name is still empty and no partly unpacked file remains.
    EXPECT_TRUE(objects.isEmpty());
    EXPECT_EQ(FilesIn(f.test.TempFolder()), before);
}

// Regression: only the end byte's write was checked, so a save whose
// middle failed was reported as done.
TEST(TQRXMainFileText, EveryFailedWriteFailsTheSave)
{
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TTextFixture f;
        auto text = MarkedStore("{S\\body\r\n\\S}\r\n");
        auto container = TQRXMainFileText::CreatePhysical(f.Path("save.qrx"), false);
        // Installed once the container exists, so the counting starts with Rewrite and not with
        // the file's creation. Each turn of the loop has a fixture of its own, which gives it an
        // empty list of message boxes.
        auto& files = f.test.UseFiles(std::make_unique<TFailingFileOps>(failAt));
        container->Rewrite();
        container->WritePart("Format", QByteArray("\\Version=100400"));
        container->WritePart("Text", TMarkedUpPart{*text, {}});
        // The writes above neither throw nor return a failure; CheckSaved is where an earlier one
        // comes to light.
        const bool saved = container->CheckSaved();
        // No failure was met, so failAt is past the last operation and the save must succeed.
        // Having got beyond 5 proves that at least five operations were each made to fail; without
        // it the loop could end at once and test nothing.
        if (!files.Fired()) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(f.test.UI().FBoxes.empty());
            EXPECT_GT(failAt, 5);
            break;
        }
        EXPECT_FALSE(saved);
        // One failed save shows exactly one message, whichever operation failed.
        ASSERT_EQ(f.test.UI().FBoxes.size(), 1u);
        EXPECT_TRUE(f.test.UI().FBoxes[0].text.startsWith("Could not save document.\n\n"));
        EXPECT_EQ(f.test.UI().FBoxes[0].caption, QString("Critical Error"));
        EXPECT_EQ(container->WriteError(), 5);
    }
}

TEST(TQRXMainFileText, AddEmptyTextWritesOneSection)
{
    TTextFixture f;
    auto container = TQRXMainFileText::CreateVirtual();
    container->AddEmptyText();
    // No Rewrite was called, so the part follows the mark directly without a header. Its content
    // is one section with nothing between its tags, then a line end.
    EXPECT_EQ(TQRXMainFileText::TurnIntoHandle(std::move(container)),
              QByteArray("\xEF\xBB\xBF{Text\\{S\\\\S}\r\n\\Text}\r\n"));
}

TEST(TQRXMainFileText, ToUTF8ConvertsLegacyCharacters)
{
    TTextFixture f;
    // Legacy text writes a character as \x1E, four hex digits and \x1F. The pair D83D DE00 joins
    // to U+1F600, four bytes in UTF-8. A surrogate without its partner becomes '?', and the
    // character after it is kept; controls and bad digits become '!'. An escape without its end
    // stays as it was. The literals are split so that the digits do not run into the \x1E escape.
    struct {
        const char* name;
        QByteArray legacy;
        QByteArray want;
    } cases[] = {
        {"escaped e acute", "\x1E" "00E9\x1F", "\xC3\xA9"},
        {"escaped control becomes !", "\x1E" "0007\x1F", "!"},
        {"invalid digits become !", "\x1E" "00G9\x1F", "!"},
        {"surrogate pair", "\x1E" "D83D\x1F\x1E" "DE00\x1F", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", "\x1E" "D800\x1F" "a", "?a"},
        {"lone low surrogate", "\x1E" "dc00\x1F", "?"},
        {"high surrogate before a non-surrogate", "\x1E" "D83D\x1F\x1E" "0041\x1F", "?A"},
        {"plain byte E9", "\xE9", "\xC3\xA9"},
        {"unterminated escape", "\x1E" "00E9", "\x1E" "00E9"},
        {"plain ASCII", "{Text\\a\\Text}", "{Text\\a\\Text}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto legacy = TQRXMainFileText::CreateVirtual(c.legacy.constData(), int32_t(c.legacy.size()));
        // The conversion depends on the missing UTF-8 mark; were it present, ToUTF8 would return
        // null.
        ASSERT_FALSE(legacy->IsUTF8());
        auto converted = legacy->ToUTF8({});
        ASSERT_NE(converted, nullptr);
        // The name is taken before the container is released. The converted file outlives it, so
        // the test reads the file and then removes it.
        const QString path = converted->PathName();
        converted.reset();
        EXPECT_EQ(ReadAll(path), "\xEF\xBB\xBF" + c.want);
        QFile::remove(path);
    }
    auto current = TQRXMainFileText::CreateVirtual();
    // Null means that there was nothing to convert and the caller goes on with the container it
    // has.
    EXPECT_EQ(current->ToUTF8({}), nullptr);
}

// A longer legacy document: the parts come out as valid UTF-8 (iconv
// judges), the legacy object data unchanged, with progress shown.
TEST(TQRXMainFileText, ToUTF8KeepsObjectDataAndShowsProgress)
{
    TTextFixture f;
    QByteArray text = "QRX_9.03\x01\x01{Text\\";
    // Every repeat mixes a plain byte above 127, a single escape and a surrogate pair, so the text
    // is long and nearly all of its characters change length in the conversion.
    for (int i = 0; i < 4000; ++i)
        text += "caf\xE9 \x1E" "0416\x1F \x1E" "D83D\x1F\x1E" "DE00\x1F ";
    text += "\\Text}\r\n{BIN\\\r\n";
    const QByteArray objects = RandomBytes(5000, 11);
    const QString path = f.Path("old.qrx");
    WriteAll(path, text + objects);
    auto legacy = TQRXMainFileText::CreatePhysical(path, true);
    std::vector<int32_t> gauge;
    auto converted = legacy->ToUTF8([&](int32_t percent) { gauge.push_back(percent); });
    ASSERT_NE(converted, nullptr);
    EXPECT_TRUE(converted->IsUTF8());
    const QByteArray once = "caf\xC3\xA9 \xD0\x96 \xF0\x9F\x98\x80 ";
    EXPECT_EQ(converted->ReadPart("Text"), once.repeated(4000));
    const QByteArray bytes = ReadAll(converted->PathName());
    // The random objects may contain bytes that look like legacy characters or escapes; they have
    // to be copied exactly and not converted.
    EXPECT_TRUE(bytes.endsWith("{BIN\\\r\n" + objects));

    // Guards the index size() - 2 used below, besides showing that progress came in more than a
    // few steps.
    ASSERT_GT(gauge.size(), 10u);
    // The last call passes -1 to signal the end, so the check for rising order leaves it out and
    // the percentage before it is the highest.
    EXPECT_EQ(gauge.back(), -1);
    EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end() - 1));
    EXPECT_LE(gauge[gauge.size() - 2], 100);

    QByteArray output;
    int exitCode = -1;
    // Stops before the objects, since random bytes would hardly be valid UTF-8. For valid input
    // iconv from UTF-8 to UTF-8 gives back the same bytes.
    const QByteArray textRegion = bytes.left(bytes.indexOf("{BIN\\"));
    if (RunTool("iconv", {"-f", "UTF-8", "-t", "UTF-8"}, output, exitCode, textRegion)) {
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(output, textRegion);
    }
    converted->Delete();
}

// A file of this program's own form without the end byte lost its tail;
// older forms are not judged, and memory containers never end with it.
TEST(TQRXMainFileText, CutShortIsAFileOfOurFormWithoutItsEndByte)
{
    TTextFixture f;
    const QByteArray part = "{Text\\Gallia.\r\n\\Text}\r\n";
    // "header alone" ends in \x01, yet counts as cut: that byte closes the stamp, so looking at
    // the last byte is not enough. In the object data case 03 00 is an empty deflate block, 00 00
    // 00 01 its checksum and only the final 01 the end byte; the length 14 is given because of the
    // zero bytes. Header.left(9) stops inside the version, after "QRX_10".
    struct {
        const char* name;
        QByteArray bytes;
        bool want;
    } cases[] = {
        {"complete", Header + part + '\x01', false},
        {"complete with object data", Header + part + QByteArray("{ZIP\\x\x9C\x03\x00\x00\x00\x00\x01\x01", 14), false},
        {"end byte missing", Header + part, true},
        {"cut inside a part", Header + part.left(10), true},
        {"header alone", Header, true},
        {"header cut short", Header.left(9), true},
        {"older file without BOM", "QRX_9.03\x01\x01" + part, false},
        {"Format part first", "{Format\\Version=90300\\Format}\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = f.Path(QStringLiteral("cut.qrx"));
        WriteAll(path, c.bytes);
        EXPECT_EQ(TQRXMainFileText::CreatePhysical(path, true)->IsCutShort(), c.want);
    }
    // The same bytes as in "end byte missing", but held in memory, where a missing end byte is
    // normal.
    EXPECT_FALSE(TQRXMainFileText::CreateVirtual((Header + part).constData())->IsCutShort());
}

// A marked-up part read from the container knows the pair counts of its
// text, which its first readers would otherwise search for; an upgrade
// that changes the text drops them.
TEST(TQRXMainFileText, ReadPartKeepsThePairCountsOfItsText)
{
    TTextFixture f;
    // The last content has a doubled CR and a lone brace at its end, where counting pairs could
    // slip by one. The \x81 is split from the 2, which would otherwise join its escape.
    const QByteArray contents[] = {"", "\r\n", "{S\\S}\r\n{W\x81" "2\\W} a\r\n\r\n{S\\S}\r\n", "{W{S\r\r\n{"};
    for (TContainerFlavour flavour : BothFlavours) {
        SCOPED_TRACE(NameOf(flavour));
        auto container = MakeContainer(flavour, f.Path("pairs.qrx"));
        container->Rewrite();
        for (int i = 0; i < 4; ++i) {
            auto part = TFile::CreateVirtual(Framed(contents[i]));
            container->WritePart("Notes" + QByteArray::number(i + 1), TMarkedUpPart{*part, {}});
        }
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const QByteArray name = "Notes" + QByteArray::number(i + 1);
            auto back = TFile::CreatePhysical();
            bool err = false;
            ASSERT_TRUE(container->ReadPart(name, TMarkedUpPart{*back, {}}, false, err));
            for (int pair = 0; pair < TPairTally::PairCount; ++pair) {
                const char* pattern = TPairTally::Patterns[size_t(pair)];
                int32_t searched = 0;
                // Counts by searching, as a reader without the tally would. Each search resumes
                // two bytes after a hit, past the whole pair.
                for (int32_t p = back->Search(1, pattern); p >= 0; p = back->Search(p + 2, pattern))
                    ++searched;
                // Compared as an optional: a count of 0 must be known as 0, and a missing value
                // fails even where nothing was found.
                EXPECT_EQ(back->KnownPairCount(TPairTally::TPair(pair)), std::optional<int32_t>(searched)) << pair;
            }
            // The callback changes the text during the read, as an upgrade would. The counts taken
            // from the part no longer fit, so they must be unknown and not wrong.
            ASSERT_TRUE(container->ReadPart(name, TMarkedUpPart{*back, [&] { back->Insert(0, 1, "{S"); }}, false, err));
            EXPECT_FALSE(back->KnownPairCount(TPairTally::SectionOpening).has_value());
            back->Delete();
        }
    }
}
