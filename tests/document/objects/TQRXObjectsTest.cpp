/*
 * Checks that the object list of a document survives loading, saving, copying, merging and pasting
 * with its records and bytes intact. Small builders make references, "OLE" records and patterned
 * data; the fixture writes them into a container and opens that as a document. The tests then work
 * on the live list, save it, and read the written container back to compare it with the input. The
 * N and M fields of a record show up as A1 and A2, the start and end of the object's bytes in the
 * shared data file. Kinds are installed through a static call, so a test that relies on them does
 * so before it opens a document.
 */
#include "document/objects/TQRXObjects.h"

#include "tests/document/DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/container/TQRXMainFileText.h"
#include "document/container/TQRXMainFileZip.h"
#include "document/format/TDateiFormat.h"
#include "document/objects/TQRXObjectClasses.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/undo/TDocUndos.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A kind of object that keeps only the base fields, as the program's
// picture and OLE classes do for the tests here.
class TPlainObject : public TQRXObject {
public:
    explicit TPlainObject(QByteArray kind) : FKind(std::move(kind)) {}
    QByteArray Kind() const override { return FKind; }

protected:
    // Hands the kind on, so an object made from this one reports the same kind as its source.
    std::unique_ptr<TQRXObject> CreateSame() const override { return std::make_unique<TPlainObject>(FKind); }

private:
    QByteArray FKind;
};

class TPlainClass : public TQRXObjectClass {
public:
    explicit TPlainClass(QByteArray kind) : FKind(std::move(kind)) {}
    QByteArray Kind() const override { return FKind; }
    QString Caption() const override { return QString::fromLatin1(FKind); }
    std::unique_ptr<TQRXObject> Create() const override { return std::make_unique<TPlainObject>(FKind); }

private:
    QByteArray FKind;
};

void InstallPlainClasses()
{
    std::vector<std::unique_ptr<TQRXObjectClass>> classes;
    classes.push_back(std::make_unique<TPlainClass>("IMG"));
    classes.push_back(std::make_unique<TPlainClass>("OLE"));
    TQRXObjectClasses::Install(std::move(classes));
}

// Ref(7) gives {L7|X10000|Y10000|RX1|RY1\x\L}. A save looks for these references to decide which
// objects stay, so the number must match the ID of a record.
QByteArray Ref(int32_t id)
{
    return "{L" + QByteArray::number(id) + "|X10000|Y10000|RX1|RY1\\x\\L}";
}

// The fields bring their own leading bar, which gives two bars after the kind: Record(1, "IMG",
// "|X1|Y1") is {ID1|%IMG||X1|Y1\\ID1}. The byte-for-byte comparisons depend on this exact form.
QByteArray Record(int32_t id, const QByteArray& kind, const QByteArray& fields)
{
    const QByteArray n = QByteArray::number(id);
    return "{ID" + n + "|%" + kind + "|" + fields + "\\\\ID" + n + "}";
}

// The bytes 0..n-1 of a recognisable pattern.
QByteArray Bytes(int n, int seed)
{
    QByteArray b;
    // Bytes(3, 1) is 1, 8, 15. Since 7 and 256 share no factor, no value repeats within 256 bytes,
    // so a slice taken at a wrong offset does not compare equal.
    for (int i = 0; i < n; ++i)
        b += char((i * 7 + seed) % 256);
    return b;
}

struct TStored {
    // The default text tells a container without an "OLE" part from one whose part is empty.
    QByteArray Ole = "(absent)";
    QByteArray Binary;
};

// Reads a container back without opening it as a document, so the result shows what was written
// and not what loading makes of it.
TStored ReadStored(const QString& path)
{
    TStored stored;
    auto C = TQRXMainFileText::CreatePhysical(path, true);
    bool hasBinary = false;
    for (const auto& part : ContainerParts(path)) {
        if (part.first == "OLE")
            stored.Ole = part.second;
        hasBinary = hasBinary || part.first == "ZIP";
    }
    // The binary data is asked for only if the container lists a "ZIP" part; otherwise Binary
    // stays empty.
    if (!hasBinary)
        return stored;
    QString binary;
    C->GetBinary(binary);
    if (!binary.isEmpty()) {
        stored.Binary = ReadAll(binary);
        // GetBinary hands over the name of a file with the data. It has been read into memory by
        // now and would otherwise stay behind.
        QFile::remove(binary);
    }
    return stored;
}

class TObjectsTest : public ::testing::Test {
protected:
    // A document whose main text is text, with the given "OLE" part and
    // object data.
    TDatei* Open(const QByteArray& text, const QByteArray& ole, const QByteArray& data,
                 const QString& name = QStringLiteral("Objects.qrx"))
    {
        const QString path = t.Docs() + "/" + name;
        const QString dataFile = t.Write(name + ".bin", data);
        {
            // The inner block destroys the container object before the same path is opened as a
            // document.
            auto C = TQRXMainFileText::CreatePhysical(path, false);
            C->Rewrite();
            // The standard parts make the file complete; only the main text is replaced, closed by
            // the {S tag that is appended here.
            for (auto [part, content] : GoldenParts())
                C->WritePart(part, part == "Text" ? text + "{S\\\\S}\r\n" : content);
            // A null array leaves the part out, while an empty but non-null one would still write
            // it.
            if (!ole.isNull())
                C->WritePart("OLE", ole);
            if (!data.isEmpty())
                C->WriteBinary(dataFile);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // method has to return a pointer. Callers check that pointer themselves.
            EXPECT_TRUE(C->CheckSaved());
        }
        QFile::remove(dataFile);
        return TDatei::Open(path, nullptr, false);
    }

    static TQRXObjects& List(TDatei& D) { return *D.FObjects; }

    // Saves D after a small edit (an unchanged document is not written).
    static bool Save(TDatei& D)
    {
        // The insertion goes in at the front, ahead of the references, so it cannot damage one of
        // them.
        D.Format->TxtFile->Insert(0, 1, "x");
        return D.M_Save();
    }

    // Joins the IDs in list order, so a comparison with "1,2,3" checks the order as well as the
    // members.
    static QString Ids(const TQRXObjects& L)
    {
        QStringList ids;
        for (int32_t i = 0; i < L.Count(); ++i)
            ids << QString::number(L.Object(i).ID);
        return ids.join(',');
    }

    TDocumentTest t;
};

// Records as stored files hold them come back as they were, with
// and without the program's classes installed.
TEST_F(TObjectsTest, RecordsAndDataRoundTripByteForByte)
{
    // The ranges 0 to 40 and 40 to 100 cover the 100 data bytes without a gap. The third record
    // has -1 for both ends, which stands for an object without data and must come back unchanged.
    const QByteArray ole = Record(1, "IMG", "|X1000000|Y500000|N0|M40") + Record(2, "OLE", "|X254000|Y1000|B-2000|N40|M100")
                           + Record(3, "IMG", "|X10000|Y10000|N-1|M-1");
    const QByteArray data = Bytes(100, 3);
    // The run without classes comes first, because nothing in the loop takes installed classes
    // away again.
    for (bool classes : {false, true}) {
        SCOPED_TRACE(classes ? "with classes" : "kept as read");
        if (classes)
            InstallPlainClasses();
        TDatei* D = Open("a" + Ref(1) + " b" + Ref(2) + " c" + Ref(3), ole, data,
                         classes ? QStringLiteral("A.qrx") : QStringLiteral("B.qrx"));
        ASSERT_NE(D, nullptr);
        EXPECT_EQ(Ids(List(*D)), QStringLiteral("1,2,3"));
        ASSERT_TRUE(Save(*D));
        const TStored stored = ReadStored(D->PathName());
        EXPECT_EQ(stored.Ole, ole);
        EXPECT_EQ(stored.Binary, data);
    }
}

TEST_F(TObjectsTest, IdsTakeTheLowestFreeNumber)
{
    // The list works without a document here; numbering and lookup do not need one.
    TQRXObjects L(nullptr);
    for (int32_t id : {1, 2, 4}) {
        auto O = std::make_unique<TQRXObject>();
        O->ID = id;
        L.AddObject(std::move(O));
    }
    // Asking for a number does not reserve it. With 1, 2 and 4 in use the gap 3 is found, and
    // after object 1 is gone the answer drops to 1.
    EXPECT_EQ(L.NewID(), 3);
    // The argument is an ID and not an index: index 1 would hold object 2, and the next free
    // number would then be 2.
    L.DeleteObject(1);
    EXPECT_EQ(L.NewID(), 1);
    EXPECT_EQ(L.AddObject(std::make_unique<TQRXObject>()).ID, 1);
    // An unknown ID yields a reference to the shared default object, so callers get a usable size
    // of 10000 by 10000 and need no null check.
    TQRXObject& unknown = L.ObjectFromID(99);
    EXPECT_EQ(&unknown, &L.DefaultObject());
    EXPECT_EQ(unknown.CX(), 10000);
    EXPECT_EQ(unknown.CY(), 10000);
}

// Without a kind, or with one no class knows, a record is an OLE object
// whose fields start right after the first bar; keys ignore case.
TEST_F(TObjectsTest, RecordsOfNoKnownKindAreOleObjects)
{
    InstallPlainClasses();
    // Record 7 has no kind and a single bar before its first field; record 8 has an unknown kind,
    // the double bar and lower-case keys.
    const QByteArray ole = "{ID7|X100|Y200\\\\ID7}{ID8|%FOO||x300|y400\\\\ID8}";
    TDatei* D = Open("a" + Ref(7) + Ref(8), ole, QByteArray());
    ASSERT_NE(D, nullptr);
    TQRXObjects& L = List(*D);
    ASSERT_EQ(Ids(L), QStringLiteral("7,8"));
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(L.Object(i).Kind(), QByteArray("OLE"));
        // The formulas follow the input: object 7 is 100 by 200, object 8 is 300 by 400.
        EXPECT_EQ(L.Object(i).CX(), 100 + 200 * i);
        EXPECT_EQ(L.Object(i).CY(), 200 + 200 * i);
    }
}

TEST_F(TObjectsTest, AnEmptyListWritesNoPartAndNoData)
{
    TDatei* D = Open("plain", QByteArray(), QByteArray());
    ASSERT_NE(D, nullptr);
    ASSERT_TRUE(Save(*D));
    const TStored stored = ReadStored(D->PathName());
    EXPECT_EQ(stored.Ole, QByteArray("(absent)"));
    EXPECT_TRUE(stored.Binary.isEmpty());
}

// The text lost its reference to object 7: a save drops the object and its
// bytes; a copy (NoDelete) leaves the list alone; a fragment carries only
// its own objects.
TEST_F(TObjectsTest, SavingKeepsWhatIsReferred)
{
    InstallPlainClasses();
    // Object 1 owns bytes 0 to 10 and object 7 bytes 10 to 30, but the text refers to object 1
    // alone.
    const QByteArray ole = Record(1, "IMG", "|X1|Y1|N0|M10") + Record(7, "IMG", "|X2|Y2|N10|M30");
    const QByteArray data = Bytes(30, 1);
    TDatei* D = Open("a" + Ref(1) + " b", ole, data);
    ASSERT_NE(D, nullptr);
    TQRXObjects& L = List(*D);

    const QString copy = t.Docs() + "/Copy.qrx";
    {
        auto C = TQRXMainFileText::CreatePhysical(copy, false);
        C->Rewrite();
        L.Save(*C, true);
        ASSERT_TRUE(C->CheckSaved());
    }
    EXPECT_EQ(ReadStored(copy).Ole, Record(1, "IMG", "|X1|Y1|N0|M10"));
    EXPECT_EQ(ReadStored(copy).Binary, data.left(10));
    // The copy left object 7 out, yet the live list and its data file must still hold both objects
    // and all 30 bytes.
    EXPECT_EQ(Ids(L), QStringLiteral("1,7"));
    EXPECT_EQ(ReadAll(L.DataFile()), data);

    const QString fragment = t.Docs() + "/Fragment.qrx";
    {
        auto C = TQRXMainFileText::CreatePhysical(fragment, false);
        C->Rewrite();
        // The given IDs decide here, not the text: object 7 is written although nothing refers to
        // it.
        L.Save(*C, std::vector<int32_t>{7});
        ASSERT_TRUE(C->CheckSaved());
    }
    // The fragment's data starts at its own first byte, so the range 10 to 30 is moved to 0 to 20.
    EXPECT_EQ(ReadStored(fragment).Ole, Record(7, "IMG", "|X2|Y2|N0|M20"));
    EXPECT_EQ(ReadStored(fragment).Binary, data.mid(10));

    ASSERT_TRUE(Save(*D));
    // An ordinary save also shrinks the list in memory and its data file, not just the written
    // container.
    EXPECT_EQ(Ids(L), QStringLiteral("1"));
    EXPECT_EQ(ReadAll(L.DataFile()), data.left(10));
    EXPECT_EQ(ReadStored(D->PathName()).Ole, Record(1, "IMG", "|X1|Y1|N0|M10"));
}

// With the undo history kept through a save, an undo may bring a
// reference back: its object must still be there then.
TEST_F(TObjectsTest, ObjectsOfTheUndoHistorySurviveASave)
{
    InstallPlainClasses();
    const QByteArray ole = Record(1, "IMG", "|X1|Y1|N0|M10") + Record(2, "IMG", "|X2|Y2|N10|M30");
    const QByteArray data = Bytes(30, 5);
    TDatei* D = Open("a" + Ref(1) + " b" + Ref(2), ole, data);
    ASSERT_NE(D, nullptr);
    // The history has to exist before the deletion, since that deletion is the step it must be
    // able to take back.
    D->Undos = std::make_unique<TDocUndos>(*D);
    TTxtFile& text = *D->Format->TxtFile;
    const int32_t at = text.Search(1, "{L2");
    ASSERT_GT(at, 0);
    // The search finds the backslash of the closing \L}, and two further on is the brace that ends
    // the reference.
    text.DeleteText(at, text.Search(at, "\\L}") + 2, 0);
    D->SetUndo(1104, false);
    ASSERT_LT(text.Search(1, "{L2"), 0);
    ASSERT_TRUE(Save(*D));
    // Memory and file differ on purpose: the live list keeps both objects for an undo, while the
    // stored part lists just the one the text still refers to.
    EXPECT_EQ(Ids(List(*D)), QStringLiteral("1,2"));
    EXPECT_EQ(ReadAll(List(*D).DataFile()), data);
    EXPECT_EQ(ReadStored(D->PathName()).Ole, Record(1, "IMG", "|X1|Y1|N0|M10"));
}

TEST_F(TObjectsTest, MergingRenumbersAndAppendsTheBytes)
{
    InstallPlainClasses();
    const QByteArray mine = Bytes(12, 1);
    const QByteArray theirs = Bytes(9, 2);
    TDatei* D = Open("a" + Ref(1) + Ref(2) + Ref(3),
                     Record(1, "IMG", "|X1|Y1|N0|M4") + Record(2, "IMG", "|X1|Y1|N4|M8")
                         + Record(3, "IMG", "|X1|Y1|N8|M12"),
                     mine, QStringLiteral("Target.qrx"));
    TDatei* S = Open("b" + Ref(1) + Ref(2), Record(1, "IMG", "|X5|Y5|N0|M4") + Record(2, "OLE", "|X6|Y6|N4|M9"),
                     theirs, QStringLiteral("Source.qrx"));
    ASSERT_NE(D, nullptr);
    ASSERT_NE(S, nullptr);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    List(*D).MakeNewIDs(List(*S), pairs);
    // Each pair is the new number followed by the old one. The target uses 1 to 3, so the source's
    // 1 and 2 become 4 and 5.
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {5, 2}}));
    TQRXObjects& L = List(*D);
    EXPECT_EQ(Ids(L), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(L.ObjectFromID(5).Kind(), QByteArray("OLE"));
    EXPECT_EQ(L.ObjectFromID(5).CX(), 6);
    EXPECT_EQ(ReadAll(L.DataFile()), mine + theirs);
    // The source's bytes follow the target's 12, so its range 4 to 9 becomes 16 to 21.
    EXPECT_EQ(L.ObjectFromID(5).A1, 16);
    EXPECT_EQ(L.ObjectFromID(5).A2, 21);
}

// Damaged "OLE" parts load without a crash, keeping every intact record;
// a range outside the data file leaves its object without data.
TEST_F(TObjectsTest, DamagedRecordsAreSkipped)
{
    InstallPlainClasses();
    // For each damaged file: the IDs that must survive, in order, and the data start of the first
    // survivor, where -1 means it has no data.
    struct {
        const char* file;
        const char* ids;
        int32_t firstA1;
    } cases[] = {
        {"truncated-record", "1", 0},    {"missing-end-marker", "1,3", -1}, {"negative-id", "3", -1},
        {"non-numeric-id", "4", -1},     {"range-beyond-data", "1,2", -1},  {"zero-size-picture", "1", 0},
        {"empty-id", "2", -1},
    };
    const QDir dir(QStringLiteral(TEST_DATA_DIR "/ole-part/corrupt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QFile f(dir.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Ten bytes of data are supplied, so a record whose range reaches past 10 keeps its place
        // in the list but loses its range.
        TDatei* D = Open("x", f.readAll(), Bytes(10, 0), QString::fromLatin1(c.file) + ".qrx");
        ASSERT_NE(D, nullptr);
        EXPECT_EQ(Ids(List(*D)), QString::fromLatin1(c.ids));
        EXPECT_EQ(List(*D).Object(0).A1, c.firstA1);
        if (List(*D).Object(0).A1 < 0) {
            EXPECT_EQ(List(*D).Object(0).A2, -1);
        }
    }
}

}  // namespace

namespace {

// A kind that can always paste; its objects remember the kind.
class TPastingClass : public TPlainClass {
public:
    using TPlainClass::TPlainClass;
    bool CanPaste() const override { return true; }
    std::unique_ptr<TQRXObject> Create() const override
    {
        class TPasted : public TPlainObject {
        public:
            using TPlainObject::TPlainObject;
            // Succeeds without looking at the clipboard, so the test does not depend on what the
            // machine holds there.
            bool Paste() override { return true; }
        };
        return std::make_unique<TPasted>(Kind());
    }
};

}  // namespace

// Several kinds can paste: the chooser shows their captions, and its
// answer picks the kind; a cancelled choice pastes nothing.
TEST_F(TObjectsTest, PasteChoosesAmongTheKindsThatCan)
{
    std::vector<std::unique_ptr<TQRXObjectClass>> classes;
    classes.push_back(std::make_unique<TPastingClass>("IMG"));
    classes.push_back(std::make_unique<TPastingClass>("OLE"));
    TQRXObjectClasses::Install(std::move(classes));
    QStringList shown;
    int32_t answer = 1;
    // The lambda captures by reference: it reports the captions back to the test, and a later
    // change of answer takes effect at the next paste. The answer is an index into the captions,
    // so 1 picks "OLE".
    TQRXObjects::SetKindChooser([&](QPoint, const QStringList& captions) {
        shown = captions;
        return answer;
    });
    TQRXObjects L(nullptr);
    TQRXObjRef ref;
    ASSERT_TRUE(L.Paste(ref, QPoint(10, 10)));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("IMG"), QStringLiteral("OLE")}));
    EXPECT_EQ(L.ObjectFromID(ref.ID).Kind(), QByteArray("OLE"));
    answer = -1;
    EXPECT_FALSE(L.Paste(ref, QPoint(10, 10)));
    // The cancelled paste must not leave a half-made object behind; the one from the first paste
    // is still the only one.
    EXPECT_EQ(L.Count(), 1);
}

// In the zip container the list is the entry "OLE" and its data "BIN".
TEST_F(TObjectsTest, ZipContainerHoldsOleAndBinEntries)
{
    InstallPlainClasses();
    const QByteArray data = Bytes(40, 9);
    TDatei* D = Open("a" + Ref(1), Record(1, "IMG", "|X1|Y1|N0|M40"), data);
    ASSERT_NE(D, nullptr);
    const QString path = t.Docs() + "/Zipped.qrx";
    {
        auto zip = TQRXMainFileZip::CreatePhysical(path, false);
        zip->Rewrite();
        List(*D).Save(*zip, true);
        ASSERT_TRUE(zip->CheckSaved());
        // The archive is closed before another process reads the file.
        zip->Close();
    }
    QProcess unzip;
    // Lists the archive with the external unzip program, which must be installed, so the check
    // does not rely on the container's own reading code.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    // The space before and the line break after the name make it match a whole entry name at the
    // end of a listing line.
    EXPECT_TRUE(listing.contains(QStringLiteral(" OLE\n"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral(" BIN\n"))) << listing.toStdString();
}
