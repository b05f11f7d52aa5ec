// The program's own TEI files read back: the golden exports of the test
// edition and the export of samples/Sample.qrx must import to the document
// they imported to when these dumps were made (tests/data/tei/reimport).
// Set LECTIORA_UPDATE_GOLDEN=1 to write the dumps anew.
#include "TeiImportSupport.h"

#include "document/TDatei.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray TeiItemsDump(const TTeiDocumentItems& items)
{
    QByteArray out;
    for (const auto& [heading, content] : items.Items)
        out += "== " + heading.toUtf8() + '\n' + content + '\n';
    return out;
}

}  // namespace

TEST(TeiOwnFilesReimport, ImportToTheSameDocumentAsBefore)
{
    const bool update = qEnvironmentVariableIntValue("LECTIORA_UPDATE_GOLDEN") == 1;
    QStringList files{QStringLiteral("tei/reimport/Sample.xml")};
    for (const int apparatus : {0, 1, 2})
        for (const int milestones : {0, 2, 3})
            files << QStringLiteral("tei/export/sample-app%1-ms%2.xml").arg(apparatus).arg(milestones);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TDocumentTest t;
        TDatei* D = ImportTeiFile(TestData(file));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        const QByteArray dump = TeiItemsDump(TeiDocumentItems(*D));
        const QString golden =
            TestData(QStringLiteral("tei/reimport/") + QFileInfo(file).completeBaseName() + QStringLiteral(".items"));
        if (update)
            WriteAll(golden, dump);
        ASSERT_TRUE(QFile::exists(golden)) << "run with LECTIORA_UPDATE_GOLDEN=1 to make it";
        EXPECT_EQ(dump.toStdString(), ReadAll(golden).toStdString());
    }
}
