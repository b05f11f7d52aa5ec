/*
 * Exercises the editing, reading, file and error behaviour of a byte store kept in memory or in a
 * file. Most tests build a store from known bytes, change it and compare its whole text with the
 * expected bytes; many repeat this for the list of store flavours. Insert replaces what lies
 * strictly between N and M, whereas the reading calls include both ends, and PosLast is the text
 * length, one past the last byte. With a file store, inserted bytes stay pending until a flush
 * while appended bytes go to the file directly, so several tests read the file itself as well.
 */
#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TFile.h"
#include "platform/Errors.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray Digits(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += char('0' + i % 10);
    return text;
}

}  // namespace

TEST(TFile, InsertReplacesTheBytesBetweenNAndM)
{
    // N and M themselves survive: 5 and 9 replace bytes 6 to 8, and M = N + 1 replaces nothing and
    // so purely inserts. N is at least 0, so byte 0 cannot be replaced this way. M may equal the
    // length, here 10, to reach the end.
    struct {
        const char* name;
        int32_t N, M;
        const char* PC;
        const char* want;
    } cases[] = {
        {"replace two bytes inside", 5, 9, "ab", "012345ab9"},
        {"pure insertion", 3, 4, "xy", "0123xy456789"},
        {"deletion", 2, 6, "", "0126789"},
        {"insertion at the end", 9, 10, "!", "0123456789!"},
        {"everything after the first byte", 0, 10, "z", "0z"},
        {"longer than replaced", 0, 2, "abcdef", "0abcdef23456789"},
    };
    TTestContext test;
    for (TStoreFlavour flavour : AllFlavours) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(FlavourName(flavour)) + ": " + c.name);
            auto store = MakeStore(flavour, "0123456789", test.TempFolder());
            store->Insert(c.N, c.M, c.PC);
            EXPECT_EQ(TextOf(*store), QByteArray(c.want));
            EXPECT_EQ(store->PosLast(), int32_t(strlen(c.want)));
        }
    }
}

TEST(TFile, InsertsThatChangeNothingLeaveStoreAndWatchAlone)
{
    // The identical case replaces bytes 3 to 5, which already read "345". M may be 10 at most in
    // this text, so 11 makes the call do nothing instead of being cut to the end.
    struct {
        const char* name;
        int32_t N, M;
        const char* PC;
    } cases[] = {
        {"negative N", -1, 3, "x"},
        {"M equal to N", 4, 4, "x"},
        {"M before N", 5, 2, "x"},
        {"empty insertion", 3, 4, ""},
        {"null bytes", 3, 5, nullptr},
        {"identical bytes", 2, 6, "345"},
        {"M past the end", 8, 11, "x"},
    };
    TTestContext test;
    for (TStoreFlavour flavour : AllFlavours) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(FlavourName(flavour)) + ": " + c.name);
            auto store = MakeStore(flavour, "0123456789", test.TempFolder());
            // The count is taken before the call because a flavour may start with pieces already
            // pending.
            const int32_t pieces = store->PieceCount();
            // Starting from true shows that registering the watch clears it; a refused insertion
            // must then leave it false.
            bool changed = true;
            store->SetChangeWatch(changed);
            store->Insert(c.N, c.M, c.PC);
            EXPECT_EQ(TextOf(*store), QByteArray("0123456789"));
            EXPECT_EQ(store->PieceCount(), pieces);
            EXPECT_FALSE(changed);
        }
    }
}

TEST(TFile, InsertIsIdenticalComparesOnlyShortRangesOfEqualLength)
{
    TTestContext test;
    QByteArray text = Digits(3000);
    auto store = MakeStore(TStoreFlavour::PhysicalFile, text, test.TempFolder());
    EXPECT_TRUE(store->InsertIsIdentical(2, 6, "345"));
    // No bytes lie between 2 and 3 and none are inserted, which counts as identical.
    EXPECT_TRUE(store->InsertIsIdentical(2, 3, ""));
    EXPECT_FALSE(store->InsertIsIdentical(2, 6, "34"));
    EXPECT_FALSE(store->InsertIsIdentical(2, 6, "349"));
    const QByteArray same1023 = text.mid(1, 1023);
    EXPECT_TRUE(store->InsertIsIdentical(0, 1024, same1023.constData()));
    const QByteArray same1024 = text.mid(1, 1024);
    // These 1024 bytes are equal to the stored ones, yet the answer is false because 1023 is the
    // longest range compared. False therefore means "not known to be identical", and a caller must
    // not read it as proof of a difference.
    EXPECT_FALSE(store->InsertIsIdentical(0, 1025, same1024.constData()));
}

// Pending changes collect as pieces: a change in an untouched stretch of the
// file adds one, a change reaching into pieces merges them with it.
TEST(TFile, PiecesFormPerGapAndMergeWhenAChangeSpansThem)
{
    TTestContext test;
    auto store = MakeStore(TStoreFlavour::PhysicalFile, "0123456789", test.TempFolder());
    store->Insert(2, 3, "a");
    // Positions count in the text as it now stands: the first insertion moved the digit 6 to
    // position 7, so "b" lands right after it.
    store->Insert(7, 8, "b");
    EXPECT_EQ(TextOf(*store), QByteArray("012a3456b789"));
    EXPECT_EQ(store->PieceCount(), 2);

    // Bytes 3 to 8 are "a3456b", which covers both pieces and the untouched file bytes between
    // them, so a single piece is left.
    store->Insert(2, 9, "Z");
    EXPECT_EQ(TextOf(*store), QByteArray("012Z789"));
    EXPECT_EQ(store->PieceCount(), 1);

    store->Insert(3, 4, "Y");  // typing on after the piece grows it
    store->Insert(4, 5, "X");
    EXPECT_EQ(TextOf(*store), QByteArray("012ZYX789"));
    EXPECT_EQ(store->PieceCount(), 1);
}

// The window holds the last bytes read; a change must never leave an old
// byte in it, also when the change starts at the window's last position.
TEST(TFile, ReadWindowFollowsChanges)
{
    TTestContext test;
    const QByteArray text = Digits(3000);
    auto store = MakeStore(TStoreFlavour::PhysicalFile, text, test.TempFolder());

    ASSERT_EQ(store->GetChar(0), '0');  // window now 0..1022
    // Only byte 1022 is replaced, the last one in the window. An off-by-one in the overlap check
    // would keep the old '2' there.
    store->Insert(1021, 1023, "Q");
    EXPECT_EQ(store->GetChar(1022), 'Q');
    EXPECT_EQ(store->GetAnsiString(1020, 1023), QByteArray("01Q3"));

    ASSERT_EQ(store->GetChar(2000), '0');  // window from 2000 on
    store->Insert(10, 11, "+++++");        // before the window: it moves
    // Five bytes went in below the window, so the byte read at 2000 before is now expected at
    // 2005.
    EXPECT_EQ(store->GetChar(2005), '0');
    EXPECT_EQ(store->GetAnsiString(2005, 2009), QByteArray("01234"));

    ASSERT_EQ(store->GetChar(2500), '5');
    store->Insert(2400, 2600, "");  // reaches into the window: it is emptied
    // Bytes 2401 to 2599 are gone, so position 2401 shows what stood at 2600. That was 2595 in the
    // original text, because the five plus signs had shifted it.
    EXPECT_EQ(store->GetChar(2401), text[2600 - 5]);

    // Reading backwards loads windows that end at the request.
    QByteArray model = text;
    // The model takes the same edits in the same order as the store, since the later positions
    // already count the earlier shifts. Removing 199 bytes at 2401 equals Insert with 2400 and
    // 2600.
    model.replace(1022, 1, "Q");
    model.insert(11, "+++++");
    model.remove(2401, 199);
    for (int32_t i = store->PosLast() - 1; i >= 0; i -= 7)
        ASSERT_EQ(store->GetChar(i), uint8_t(model[i])) << i;
}

TEST(TFile, ReadsAtAndPastTheEnd)
{
    TTestContext test;
    for (TStoreFlavour flavour : AllFlavours) {
        SCOPED_TRACE(FlavourName(flavour));
        auto store = MakeStore(flavour, "abcdefghijklmnopqrstuvwxyz", test.TempFolder());
        EXPECT_EQ(store->GetChar(26), 0);
        EXPECT_EQ(store->GetChar(-1), 0);
        EXPECT_EQ(store->GetChar(25), 'z');

        char buffer[64];
        // The filler is not zero, so the zero that ends a string must have been written by the
        // call.
        memset(buffer, '#', sizeof buffer);
        // The range is cut at the end of the text: 20 to 40 gives the six bytes 20 to 25, and the
        // count leaves out the closing zero.
        EXPECT_EQ(store->GetString(20, 40, buffer), 6);
        EXPECT_STREQ(buffer, "uvwxyz");
        EXPECT_EQ(store->GetString(26, 30, buffer), 0);
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(store->GetString(27, 30, buffer), 0);
        EXPECT_EQ(store->GetString(-1, 3, buffer), 0);
        EXPECT_EQ(store->GetString(5, 4, buffer), 0);
        // Both ends belong to the range, so N equal to M reads one byte.
        EXPECT_EQ(store->GetString(0, 0, buffer), 1);
        EXPECT_STREQ(buffer, "a");

        // Unlike GetString, this form counts the position just past the text as a byte: 24 to 26
        // gives "yz" and a zero, three bytes in all.
        EXPECT_EQ(store->GetAnsiString(24, 26), QByteArray("yz\0", 3));
        EXPECT_EQ(store->GetAnsiString(3, 2), QByteArray());
    }
}

// The block of a virtual store can be handed out as it is: the byte after
// the text is always zero, also after deletions moved the text.
TEST(TFile, VirtualBlockAlwaysEndsInAZeroByte)
{
    TTestContext test;
    auto store = TFile::CreateVirtual("0123456789abcdef");
    char buffer[64];
    // Removes bytes 4 to 11 and leaves "0123cdef". The append and the removal of byte 1 below then
    // give "023cdefXYZ".
    store->Insert(3, 12, "");
    // The range runs up to PosLast, so it takes in the closing position, but the count returned is
    // still that of the text bytes.
    EXPECT_EQ(store->GetString(0, store->PosLast(), buffer), store->PosLast());
    store->Append("XYZ");
    store->Insert(0, 2, "");
    EXPECT_EQ(store->GetString(0, store->PosLast(), buffer), store->PosLast());
    store->Flush();
    EXPECT_EQ(store->GetString(0, store->PosLast(), buffer), store->PosLast());
    EXPECT_STREQ(buffer, "023cdefXYZ");
    // The store is moved in and must not be used after this line; the bytes live on in the handle.
    const QByteArray handle = TFile::TurnIntoHandle(std::move(store));
    EXPECT_EQ(handle, QByteArray("023cdefXYZ"));
    EXPECT_EQ(handle.constData()[handle.size()], 0);
}

TEST(TFile, CreateVirtualTakesCountedOrZeroTerminatedBytes)
{
    TTestContext test;
    // An explicit count keeps the zero inside the text. Without one the text ends at the first
    // zero, and a null pointer gives an empty store whatever the count.
    EXPECT_EQ(TextOf(*TFile::CreateVirtual("ab\0cd", 5)), QByteArray("ab\0cd", 5));
    EXPECT_EQ(TFile::CreateVirtual("abc")->PosLast(), 3);
    EXPECT_EQ(TFile::CreateVirtual(nullptr, 7)->PosLast(), 0);
}

TEST(TFile, AppendReportsLengthOrFileSize)
{
    TTestContext test;
    auto memory = TFile::CreateVirtual("abc");
    EXPECT_EQ(memory->Append("de"), 5);
    EXPECT_EQ(memory->Append(QByteArray("f\0g", 3)), 8);
    EXPECT_EQ(TextOf(*memory), QByteArray("abcdef\0g", 8));

    auto file = MakeStore(TStoreFlavour::PhysicalFile, "0123456789", test.TempFolder());
    file->Insert(1, 2, "xyz");  // pending: the file stays 10 bytes
    // A file store returns the size of the file, not the text length: 10 bytes plus "AB" is 12.
    // PosLast also counts the three pending bytes and gives 15. A memory store returns its new
    // length, so callers should test the sign and take the length from PosLast.
    EXPECT_EQ(file->Append("AB"), 12);
    EXPECT_EQ(file->PosLast(), 15);
    EXPECT_EQ(TextOf(*file), QByteArray("01xyz23456789AB"));
}

// A failed write must not look like a longer text: the length stays, the
// file holds no half-written tail, and the next append goes where it belongs.
TEST(TFile, FailedAppendLeavesTheTextUnchanged)
{
    TTestContext test;
    auto store = MakeStore(TStoreFlavour::PhysicalPieces, "0123456789abcdef", test.TempFolder());
    const QByteArray before = TextOf(*store);
    // The failing file layer goes in after the store is built and its text is read, so that the
    // append is what meets the error. The error comes back as a negative errno value.
    test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
    EXPECT_EQ(store->Append("lost"), -ENOSPC);
    EXPECT_EQ(store->PosLast(), before.size());
    EXPECT_EQ(TextOf(*store), before);

    EXPECT_GT(store->Append("kept"), 0);
    EXPECT_EQ(TextOf(*store), before + "kept");
    // Flushing writes the pending pieces as well, so the file can be compared with the whole text.
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ReadAll(store->PathName()), before + "kept");
}

TEST(TFile, CreatePhysicalCreatesAMissingFile)
{
    TTestContext test;
    const QString path = QDir(test.TempFolder()).filePath("new.txt");
    auto store = TFile::CreatePhysical(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(store->PosLast(), 0);
    EXPECT_EQ(store->PathName(), path);
    // Creating the file is normal here and must not bring up a message.
    EXPECT_TRUE(test.UI().FBoxes.empty());

    auto temporary = TFile::CreatePhysical();
    EXPECT_TRUE(QFile::exists(temporary->PathName()));
    // canonicalPath resolves symbolic links, and the name of the temporary file is expected in
    // that resolved form.
    EXPECT_TRUE(temporary->PathName().startsWith(QDir(test.TempFolder()).canonicalPath()));
}

TEST(TFile, CreatePhysicalThatCannotOpenTellsTheUserAndAbortsSilently)
{
    TTestContext test;
    const QString locked = QDir(test.TempFolder()).filePath("locked.txt");
    WriteAll(locked, "secret");
    // The permissions are taken away after the content is written, as the file could not be opened
    // for writing afterwards.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    struct {
        const char* name;
        QString path;
        bool readOnly;
        bool needsNonRoot;
    } cases[] = {
        {"missing folder", QDir(test.TempFolder()).filePath("no/such/file.txt"), false, false},
        {"missing folder, read-only", QDir(test.TempFolder()).filePath("no/file.txt"), true, false},
        {"a folder", test.TempFolder(), false, false},
        {"no permission", locked, false, true},
        {"no permission, read-only", locked, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0)
            continue;  // root opens any file
        // The list of boxes lasts through the whole test, so it is emptied here to make the count
        // of one apply to this case alone.
        test.UI().FBoxes.clear();
        // The message box is already shown when the exception arrives, so code that catches
        // ESilentAbort need not tell the user a second time.
        EXPECT_THROW(TFile::CreatePhysical(c.path, c.readOnly), ESilentAbort);
        ASSERT_EQ(test.UI().FBoxes.size(), 1u);
        EXPECT_EQ(test.UI().FBoxes[0].text, QString("File not found or used by another application."));
        EXPECT_EQ(test.UI().FBoxes[0].caption, QString("File Error"));
        EXPECT_EQ(test.UI().FBoxes[0].flags, MsgBox::Ok | MsgBox::IconError);
    }
}

TEST(TFile, ReadOnlyStoreReadsButNeverWrites)
{
    TTestContext test;
    const QString path = QDir(test.TempFolder()).filePath("doc.txt");
    WriteAll(path, "0123456789");
    auto store = TFile::CreatePhysical(path, true);
    EXPECT_TRUE(store->Readonly());
    EXPECT_EQ(TextOf(*store), QByteArray("0123456789"));
    // An append needs the file at once and fails with a negative result. The insertion below is
    // accepted, because it stays pending in memory; the refusal comes with Flush, and the store
    // goes on showing the changed text.
    EXPECT_LT(store->Append("x"), 0);
    store->Insert(2, 3, "y");
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(TextOf(*store), QByteArray("012y3456789"));
    EXPECT_EQ(ReadAll(path), QByteArray("0123456789"));
}

TEST(TFile, ChangeWatchesAreSetByTheChangeHook)
{
    class THookedFile : public TFile {
    public:
        // The count of -1 stands for text that ends at its zero byte.
        THookedFile() : TFile(TVirtualStore{}, "0123456789", -1) {}
        void Insert(int32_t N, int32_t M, const char* PC) override
        {
            // This check must come before the hook, or typing the same bytes again would mark the
            // text as changed.
            if (InsertIsIdentical(N, M, PC))
                return;
            // The hook runs before the bytes are replaced, while N and M still describe the old
            // text. It sets the registered watches.
            BeforeInsert(N, M, int32_t(strlen(PC)), PC);
            TFile::Insert(N, M, PC);
        }
    };
    TTestContext test;
    THookedFile store;
    bool first = true, second = true;
    // The store sets this variable during later insertions, so the variable must stay alive while
    // it is registered. Several watches can be registered side by side.
    store.SetChangeWatch(first);
    store.SetChangeWatch(second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    store.Insert(2, 4, "3");  // identical: no hook
    EXPECT_FALSE(first);
    store.Insert(2, 3, "x");
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);

    store.RemoveChangeWatch(first);
    // Registering clears the watch again, so the next change has to set it. The removed one is
    // cleared by hand below and must stay false.
    store.SetChangeWatch(second);
    first = false;
    store.Insert(2, 3, "y");
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST(TFile, InsertFromCopiesRangesOfAnotherStore)
{
    TTestContext test;
    QByteArray long5000;
    for (int i = 0; i < 5000; ++i)
        long5000 += char('a' + i % 26);
    // Zero bytes are dropped even without expansion. With it, the control byte 1 disappears, a
    // caret becomes ^", braces become ^[ and ^], a backslash becomes ^/, and the bar, tab and line
    // ends stay. The literal is split after \x01 because the compiler would read the following b
    // as another hex digit.
    struct {
        const char* name;
        QByteArray source;
        bool expand;
        QByteArray want;
    } cases[] = {
        {"bytes as they are", "ab^c{d}", false, "ab^c{d}"},
        {"zero bytes dropped", QByteArray("ab\0cd", 5), false, "abcd"},
        {"plain text escaped", "a\x01" "b^c{d}\\e|\tf\r\n", true, "ab^\"c^[d^]^/e|\tf\r\n"},
        {"more than one piece", long5000, false, long5000},
        {"more than one piece, escaped", "{" + long5000 + "}", true, "^[" + long5000 + "^]"},
        {"empty source deletes", "", false, ""},
    };
    for (TStoreFlavour flavour : AllFlavours) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(FlavourName(flavour)) + ": " + c.name);
            auto target = MakeStore(flavour, "0123456789", test.TempFolder());
            // The angle brackets around the source would show up in the target if the copy took
            // one byte too many at either end. The explicit count keeps zero bytes in the source.
            auto source = TFile::CreateVirtual(("<<" + c.source + ">>").constData(), int32_t(c.source.size()) + 4);
            // The source range has both ends included, so an empty source gives 2 to 1, an empty
            // range. The target range excludes its ends: bytes 4 and 5 are replaced, or just
            // deleted when nothing is copied.
            target->InsertFrom(*source, 2, int32_t(c.source.size()) + 1, 3, 6, c.expand);
            EXPECT_EQ(TextOf(*target), "0123" + c.want + "6789");
        }
    }
}

TEST(TFile, InsertFromItselfCopiesTheRangeAsItWas)
{
    TTestContext test;
    for (TStoreFlavour flavour : AllFlavours) {
        SCOPED_TRACE(FlavourName(flavour));
        QByteArray text = Digits(5000);
        auto store = MakeStore(flavour, text, test.TempFolder());
        // The target lies inside the range being copied. A copy that read on while inserting would
        // meet its own new bytes after position 10; the result must hold the 5000 original bytes
        // once more.
        store->InsertFrom(*store, 0, 4999, 10, 11, false);
        EXPECT_EQ(TextOf(*store), text.left(11) + text + text.mid(11));
    }
}

TEST(TFile, AppendFromAndStreamsMoveExactBytes)
{
    TTestContext test;
    const QByteArray bytes = QByteArray("head\0tail", 9).repeated(10000);
    auto source = TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    for (TStoreFlavour flavour : AllFlavours) {
        SCOPED_TRACE(FlavourName(flavour));
        auto store = MakeStore(flavour, "0123456789", test.TempFolder());
        // An end of -1 means up to the end of the source. Position 4 is a zero byte, so the copy
        // begins with one.
        EXPECT_GT(store->AppendFrom(*source, 4, -1), 0);
        EXPECT_EQ(TextOf(*store), "0123456789" + bytes.mid(4));

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(store->WriteToStream(out, 5, 20));
        // Both ends are written: 5 to 20 is 16 bytes.
        EXPECT_EQ(out.data(), TextOf(*store).mid(5, 16));

        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        store->Rewrite();
        EXPECT_EQ(store->PosLast(), 0);
        // The stream holds 90000 bytes, and just the 70000 asked for may be taken.
        EXPECT_GT(store->AppendFromStream(in, 70000), 0);
        EXPECT_EQ(TextOf(*store), bytes.left(70000));
    }
}

TEST(TFile, BinaryFilesGoInAndOut)
{
    TTestContext test;
    const QString binary = QDir(test.TempFolder()).filePath("object.bin");
    // The count of 7 is needed because the block starts with a zero byte, at which a plain literal
    // would end.
    const QByteArray blob = QByteArray("\x00\x01\xFF zip", 7).repeated(3000);
    WriteAll(binary, blob);
    for (TStoreFlavour flavour : AllFlavours) {
        SCOPED_TRACE(FlavourName(flavour));
        auto store = MakeStore(flavour, "text{BIN\\", test.TempFolder());
        EXPECT_GT(store->AppendBin(binary), 0);
        EXPECT_EQ(store->PosLast(), 9 + blob.size());
        const QString exported = QDir(test.TempFolder()).filePath("exported.bin");
        // The text before the block is 9 bytes long, so the block starts at 9. The end given is
        // PosLast, one past its last byte, and the exported file must still match the block
        // exactly.
        ASSERT_TRUE(store->ExportBin(exported, 9, store->PosLast()));
        EXPECT_EQ(ReadAll(exported), blob);
        EXPECT_EQ(store->GetCopyAsHandle(), "text{BIN\\" + blob);
    }
}

TEST(TFile, FileOperations)
{
    TTestContext test;
    QDir folder(test.TempFolder());
    auto store = MakeStore(TStoreFlavour::PhysicalPieces, "\xEF\xBB\xBF" + Digits(40), test.TempFolder());
    EXPECT_TRUE(store->IsUTF8File());
    EXPECT_TRUE(store->IsOpen());
    store->Close();
    EXPECT_FALSE(store->IsOpen());
    // The store stays readable after Close, and the file is opened again when it is needed.
    // Position 5 is the third digit, since the UTF-8 byte order mark takes the first three bytes.
    EXPECT_EQ(store->GetChar(5), '2');
    EXPECT_TRUE(store->FlushFile());  // reopens on access
    EXPECT_TRUE(store->IsOpen());

    const QString old = store->PathName();
    WriteAll(folder.filePath("renamed.txt"), "in the way");
    // A file already bearing the new name is replaced, and the pending pieces must survive the
    // move.
    ASSERT_TRUE(store->Rename(folder.filePath("renamed.txt")));
    EXPECT_EQ(store->PathName(), folder.filePath("renamed.txt"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(TextOf(*store), "\xEF\xBB\xBF" + Digits(40));

    EXPECT_FALSE(store->Rename(folder.filePath("no/such/folder.txt")));
    // A rename that fails keeps the old name, so the store still points at its file.
    EXPECT_EQ(store->PathName(), folder.filePath("renamed.txt"));

    ASSERT_TRUE(store->NewFile(folder.filePath("fresh.txt")));
    // The store now works on the new path, and Rewrite empties it, so the old text cannot end up
    // in the new file. The append is in the file without a flush.
    store->Rewrite();
    store->Append("new");
    EXPECT_EQ(ReadAll(folder.filePath("fresh.txt")), QByteArray("new"));
    EXPECT_FALSE(TFile::CreateVirtual("abc")->IsUTF8File());

    store->Delete();
    EXPECT_FALSE(QFile::exists(folder.filePath("fresh.txt")));
}
