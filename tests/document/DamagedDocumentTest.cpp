// Damaged and unusual documents: each is reported or kept from passing for
// sound, and opening leaves nothing behind when it fails.
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "container/ContainerTestSupport.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/container/TQRXMainFile.h"
#include "document/container/TQRXMainFileZip.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QStringList FilesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QString TempOf(TDocumentTest& t)
{
    return t.Test().TempFolder() + QStringLiteral("/temp");
}

// The golden document without its last parts and without the end byte: a
// file that lost its tail at a part boundary.
QByteArray CutAtPartBoundary(int partsKept)
{
    auto parts = GoldenParts();
    parts = parts.mid(0, partsKept);
    QByteArray bytes = TextContainer(parts);
    bytes.chop(1);
    return bytes;
}

}  // namespace

// A damaged zip archive used to become an untitled document of its bytes
// through the plain-text import (and --check said it opened): it is a
// damaged document, reported with what is wrong, and nothing is imported.
TEST(DamagedDocument, DamagedZipIsReportedAndNothingIsImported)
{
    TTestContext scratch;
    for (const auto& [name, bytes] : DamagedZips(scratch.TempFolder())) {
        for (const char* file : {"Doc.qrx", "Doc.zip"}) {
            SCOPED_TRACE(std::string(name) + " as " + file);
            TDocumentTest t;
            const QString path = t.Write(QString::fromLatin1(file), bytes);
            EXPECT_THROW(Dateien().Import(path, false), ESilentAbort);
            ASSERT_EQ(t.UI().FBoxes.size(), 1u) << t.Boxes().toStdString();
            EXPECT_TRUE(t.UI().FBoxes[0].text.startsWith(LoadStr(20) + QStringLiteral("\n\n"))) << t.Boxes().toStdString();
            EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("zip"))) << t.Boxes().toStdString();
            EXPECT_EQ(Dateien().Count(), 0);
            EXPECT_EQ(FilesOf(TempOf(t)), QStringList());
            EXPECT_EQ(ReadAll(path), bytes);
        }
    }
}

// A file that lost whole parts and its end byte opened with the missing
// parts empty and no word, and the next save wrote it as complete. It
// opens, with one warning, and is not saved in place without Save As.
TEST(DamagedDocument, TextContainerCutAtAPartBoundaryOpensWithAWarningAndIsNotOverwritten)
{
    struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"notes and apparatus lost", CutAtPartBoundary(5)},
        {"only the end byte lost", CutAtPartBoundary(7)},
        {"all parts lost", CutAtPartBoundary(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TRecordingDateiShell& shell = UseShell();
        const QString path = t.Write("Doc.qrx", c.bytes);
        TDatei* D = TDatei::Open(path, nullptr, false);
        ASSERT_EQ(t.UI().FBoxes.size(), 1u) << t.Boxes().toStdString();
        EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("incomplete")));
        D->Format->TxtFile->Insert(0, 1, "x");
        EXPECT_FALSE(D->M_Save());  // the dialog is cancelled
        EXPECT_EQ(shell.FProposed, QStringList{path});
        EXPECT_EQ(ReadAll(path), c.bytes);

        // Saved under a name the user chose, it is a complete document.
        shell.FAnswer = t.Docs() + QStringLiteral("/Whole.qrx");
        EXPECT_TRUE(D->M_Save());
        EXPECT_TRUE(ReadAll(shell.FAnswer).endsWith('\x01'));
        D->Format->TxtFile->Insert(0, 1, "y");
        EXPECT_TRUE(D->M_Save());
        EXPECT_EQ(shell.FProposed.size(), 2);
    }
}

TEST(DamagedDocument, CompleteTextContainerOpensWithoutAWarning)
{
    TDocumentTest t;
    TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    EXPECT_EQ(t.Boxes(), QString());
}

// A full disk in the temporary folder while opening said "File format is
// invalid.": the system's reason is shown, and the part stores made so far
// are gone with the document.
TEST(DamagedDocument, FullDiskWhileOpeningSaysSoAndLeavesNoStores)
{
    TDocumentTest t;
    const QString path = t.Write("Golden.qrx", TextContainer(GoldenParts()));
    int failures = 0;
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        auto& files = t.Test().UseFiles(std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite, ENOSPC));
        t.UI().FBoxes.clear();
        TDatei* D = nullptr;
        try {
            D = TDatei::Open(path, nullptr, false);
        } catch (const ESilentAbort&) {
        }
        if (!files.Fired()) {
            ASSERT_NE(D, nullptr);
            break;
        }
        if (D != nullptr) {
            D->M_Close(true);
            continue;
        }
        ++failures;
        ASSERT_EQ(t.UI().FBoxes.size(), 1u) << t.Boxes().toStdString();
        EXPECT_TRUE(t.UI().FBoxes[0].text.startsWith(SystemErrorText(ENOSPC))) << t.Boxes().toStdString();
        EXPECT_FALSE(t.UI().FBoxes[0].text.contains(LoadStr(20)));
        EXPECT_EQ(Dateien().Count(), 0);
        EXPECT_EQ(FilesOf(TempOf(t)), QStringList());
    }
    EXPECT_GT(failures, 0);
}

namespace {

// A zip document whose entry `big` holds `bytes` spaces; deflated they
// take about a thousandth of that.
QString ZipWithLargeEntry(TDocumentTest& t, const QByteArray& big, int32_t bytes)
{
    const QString path = t.Docs() + QStringLiteral("/Large.qrx");
    auto zip = TQRXMainFileZip::CreatePhysical(path, false);
    for (const auto& [name, golden] : GoldenParts()) {
        const bool markedUp = name == "Text" || name == "HeaderFooter" || name.startsWith("Notes") ||
                              name.startsWith("Apparatus");
        const QByteArray content = name == big ? golden + QByteArray(bytes, ' ') : golden;
        zip->WritePart(name, markedUp ? Framed(content) : content);
    }
    zip->WritePart("Description", QByteArray());
    EXPECT_TRUE(zip->CheckSaved());
    return path;
}

}  // namespace

// A few megabytes of zip made Format inflate to a gigabyte, held whole in
// memory several times over. The parts read as text have a cap of their
// own; larger is damage, reported with the part's name. The marked-up
// parts go to their stores on disk and may be larger.
TEST(DamagedDocument, OversizedTextPartIsDamageNamingThePart)
{
    const int32_t tooLarge = int32_t(PartLimits::MaxTextPartBytes) + 1;
    for (const char* part : {"Format", "Sigla", "Fonts"}) {
        SCOPED_TRACE(part);
        TDocumentTest t;
        const QString path = ZipWithLargeEntry(t, part, tooLarge);
        EXPECT_LT(QFileInfo(path).size(), 100000);
        EXPECT_THROW(TDatei::Open(path, nullptr, false), ESilentAbort);
        ASSERT_EQ(t.UI().FBoxes.size(), 1u) << t.Boxes().toStdString();
        EXPECT_TRUE(t.UI().FBoxes[0].text.startsWith(LoadStr(20)));
        EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("part ") + QString::fromLatin1(part)));
        EXPECT_EQ(FilesOf(TempOf(t)), QStringList());
    }
    TDocumentTest t;
    TDatei* D = TDatei::Open(ZipWithLargeEntry(t, "Notes1", tooLarge), nullptr, false);
    EXPECT_EQ(PartContent(*D->Format->NotFile(1)).size(), GoldenParts()[5].second.size() + tooLarge);
}

TEST(DamagedDocument, OversizedTextPartOfATextContainerIsDamage)
{
    TDocumentTest t;
    auto parts = GoldenParts();
    parts[1].second += QByteArray(int32_t(PartLimits::MaxTextPartBytes), ' ');
    EXPECT_THROW(TDatei::Open(t.Write("Doc.qrx", TextContainer(parts)), nullptr, false), ESilentAbort);
    EXPECT_TRUE(t.Boxes().contains(QStringLiteral("part Format"))) << t.Boxes().left(300).toStdString();
}
