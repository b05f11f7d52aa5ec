// Whole exports of one sample edition against the files under
// tests/data/tei/export. Set LECTIORA_UPDATE_GOLDEN=1 to write them anew.
// With a TEI schema at LECTIORA_TEI_RNG (tei_all.rng) jing checks them too.
#include "TeiExportFixture.h"

#include "app/TPrintLineLayout.h"
#include "core/TPreferences.h"
#include "document/seams/TPOManagerBasic.h"
#include "print/manager/TPOManager.h"
#include "support/KeptApplication.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSiglum.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Puts a dash for the text of every author element, so the comparison does not depend on the name
// an export writes there. An element with markup inside is left alone, since the pattern stops at
// the next "<".
QByteArray WithoutAuthor(QByteArray file)
{
    static const QRegularExpression author(QStringLiteral("<author>[^<]*</author>"));
    return QString::fromUtf8(file).replace(author, QStringLiteral("<author>-</author>")).toUtf8();
}

}  // namespace

TEST(TeiGolden, SampleEditionInEveryApparatusForm)
{
    // Lines and pages as the program lays them out, with the project's fonts.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData(QStringLiteral("fonts/fonts.conf"))));
    // Fontconfig reads FONTCONFIG_FILE when it first loads its configuration, so the variable has
    // to be set before anything asks for a font.
    KeepApplication();
    const bool update = qEnvironmentVariableIntValue("LECTIORA_UPDATE_GOLDEN") == 1;
    const QString schema = qEnvironmentVariable("LECTIORA_TEI_RNG");
    // Three apparatus forms by three milestone settings give nine golden files, from
    // sample-app0-ms0.xml to sample-app2-ms3.xml.
    for (const int32_t apparatus : {0, 1, 2}) {
        for (const uint8_t milestones : {0, 2, 3}) {
            const QString name = QStringLiteral("sample-app%1-ms%2.xml").arg(apparatus).arg(milestones);
            SCOPED_TRACE(name.toStdString());
            TTeiEdition edition(TeiSampleEdition());
            TLineLayout::Install(std::make_unique<TPrintLineLayout>());
            TPOManagerBasic::Install(std::make_unique<TPOManager>());
            PrepareTeiSample(edition.D());
            Preferences().XMLApparatus = apparatus;
            Preferences().XMLMilestones = milestones;
            bool ok = false;
            // The golden file holds the dash too, as this is what an update writes. xmllint and
            // jing read the exported file itself, with its author.
            const QByteArray file = WithoutAuthor(edition.Export(1, &ok, name));
            ASSERT_TRUE(ok);
            EXPECT_EQ(XmlLintErrors(edition.Out(name)), QString());
            const QString golden = TestData(QStringLiteral("tei/export/") + name);
            if (update)
                WriteAll(golden, file);
            // In an update run the file was written just above, so the comparison below is with
            // this very export.
            ASSERT_TRUE(QFile::exists(golden)) << "run with LECTIORA_UPDATE_GOLDEN=1 to make it";
            EXPECT_EQ(file, ReadAll(golden));
            if (!schema.isEmpty() && QFile::exists(schema)) {
                QProcess jing;
                jing.start(QStringLiteral("jing"), {schema, edition.Out(name)});
                jing.waitForFinished();
                EXPECT_EQ(jing.exitCode(), 0) << jing.readAllStandardOutput().constData();
            }
            // Takes back the two installs while the edition still lives; the next pass installs
            // new objects for its own edition.
            TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
            TLineLayout::Install(nullptr);
        }
    }
}
