/*
 * Splices apparatus readings into a four-word main text through the sinks of a fake variant
 * manager, then checks the rebuilt string, the written file or the log of calls. Rebuilt runs a
 * string sink for the first two tests; the other two create their sinks directly. The static
 * makers of TVariantManager work here through a TFakeVariantInstaller, so one has to be alive
 * before a sink is requested.
 */
#include "FakeVariantManager.h"
#include "ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr char FakeVariantManagerTestMainText[] = "a b c d\r\n";

QByteArray Entry(int32_t W, const QByteArray& text)
{
    return "{W\xC2\x81" + QByteArray::number(W) + "\\x\\W} " + text + "\r\n";
}

// The rebuilt text of main text "a b c d" with the first reading of an
// entry on word W, through a string sink.
QByteArray Rebuilt(TReferenceDoc& doc, const QByteArray& reading, TFakeVariantInstaller& fake)
{
    TAppFile& app = doc.App();
    const int32_t et = app.Search(0, "{W");
    const int32_t t1 = app.Search(et, reading);
    QByteArray out;
    auto sink = TVariantManager::CreateString(doc.D(), out);
    int32_t next = 0;
    TAppEintrag e;
    app.ReadEintrag(et, e, nullptr);
    // next ties the two calls together: GetVariant moves it past the main text it has dealt with,
    // and TakeText copies from there up to word 3, the last one. For "x" on word 1 that leaves "c
    // d". The end of the reading is inclusive, hence the - 1.
    sink->GetVariant(app, e.W1, next, et, t1, t1 + reading.size() - 1, -1, -1, false);
    sink->TakeText(next, 3, false);
    return out;
}

}  // namespace

TEST(FakeVariantManager, RebuildsReadings)
{
    struct {
        const char* name;
        QByteArray reading;
        QByteArray want;
    } cases[] = {
        {"plain reading", "x", "a x c d"},
        {"omission", "om.", "a c d"},
        {"addition", "add. y", "a b y c d"},
        {"prefix", "praem. y", "a y b c d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(FakeVariantManagerTestMainText, "", Entry(1, c.reading + " A"));
        TFakeVariantInstaller fake;
        doc.D().Format->AppComm.om = "om.";
        doc.D().Format->AppComm.add = "add.";
        doc.D().Format->AppComm.praem = "praem.";
        EXPECT_EQ(Rebuilt(doc, c.reading, fake), c.want);
    }
}

TEST(FakeVariantManager, LogsCallsAndRefuses)
{
    TReferenceDoc doc(FakeVariantManagerTestMainText, "", Entry(1, "x A"));
    TFakeVariantInstaller fake;
    fake.State().RefuseTexts = {"x"};
    // A refused reading leaves next at 0, so TakeText copies the whole main text.
    EXPECT_EQ(Rebuilt(doc, "x", fake), "a b c d");
    EXPECT_EQ(fake.Calls("GetVariant").size(), 1u);
    EXPECT_TRUE(fake.Calls("GetVariant").front().endsWith("\"x\" -> 0"));
    EXPECT_EQ(fake.Log().front(), "CreateString");
    EXPECT_EQ(fake.Log().back(), "Destroyed");
}

TEST(FakeVariantManager, FileSinksWriteOnlyWhenCompleted)
{
    TReferenceDoc doc(FakeVariantManagerTestMainText, "", "");
    TFakeVariantInstaller fake;
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.txt"), dropped = dir.filePath("dropped.txt");
    {
        auto sink = TVariantManager::CreateFile(doc.D(), kept, TVariantManager::TFileKind::UnicodeText);
        sink->TakeText(0, 1, false);
        sink->AppendText(" \xC3\xA9");
        sink->Complete();
        // This sink goes out of scope without Complete, so it has to leave no file and log one
        // discard.
        auto other = TVariantManager::CreateFile(doc.D(), dropped, TVariantManager::TFileKind::AnsiText);
        other->TakeText(0, 3, false);
    }
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The mark FF FE and five UTF-16 units, low byte first, make 12 bytes; the length is given
    // because the first zero would otherwise end the string. The literal is split since the "a"
    // would be read as another hex digit of \xFE.
    EXPECT_EQ(f.readAll(), QByteArray("\xFF\xFE" "a\0 \0b\0 \0\xE9\0", 12));
    EXPECT_FALSE(QFile::exists(dropped));
    EXPECT_EQ(fake.Calls("Discarded").size(), 1u);
}

TEST(FakeVariantManager, InstallerRestoresThePreviousMakers)
{
    TReferenceDoc doc(FakeVariantManagerTestMainText, "", "");
    QByteArray out;
    {
        TFakeVariantInstaller outer;
        {
            TFakeVariantInstaller inner;
            // The returned sink is dropped at once, so the log holds its creation and its
            // destruction.
            TVariantManager::CreateString(doc.D(), out);
            EXPECT_EQ(inner.Log().size(), 2u);
        }
        TVariantManager::CreateString(doc.D(), out);
        EXPECT_EQ(outer.Calls("CreateString").size(), 1u);
    }
    EXPECT_THROW(TVariantManager::CreateString(doc.D(), out), EQrxError);
}
