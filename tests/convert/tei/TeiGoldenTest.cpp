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

const QByteArray GoldenText =
    "{C\\1\\C}Gallia est omnis divisa{ N1|I1\\1\\ } in partes tres, {Q\\i2:Rome:history\\Q}quarum unam"
    "{Q\\i2e:Rome:history\\Q} incolunt {R\xC2\x82" "2-3\\see\\R} Belgae{Q\\r:x\\Q}, aliam{Q\\r:x\\Q} Aquitani.\r\n"
    "{C\\2\\C}Hi omnes {V2\\G\\V} lingua, institutis, legibus inter se {V1\\A\\V} differunt.\r\n"
    "Horum omnium fortissimi sunt Belgae, propterea quod a cultu atque humanitate provinciae longissime absunt, "
    "minimeque ad eos mercatores saepe commeant atque ea quae ad effeminandos animos pertinent important, "
    "proximique sunt Germanis, qui trans Rhenum incolunt, quibuscum continenter bellum gerunt.";

QList<std::pair<QByteArray, QByteArray>> GoldenEdition()
{
    QList<std::pair<QByteArray, QByteArray>> parts = TeiParts(GoldenText, "\r\n", "\r\n", 4, 2);
    for (auto& [name, content] : parts) {
        if (name == "Notes1")
            content = TeiEntry("4", "", "Gaul beyond the Alps.");
        else if (name == "Notes2")
            content = TeiEntry("13-14", "", "persName ref=\"#belgae\"");
        else if (name == "Notes3")
            content = TeiEntry("7", "partes", "{Q\\i1:partes\\Q}partes");
        else if (name == "Notes4")
            content = TeiEntry("15", "Aquitani", "leaf 2");
        else if (name == "Apparatus1")
            content = TeiEntry("3", "divisa", "diuisa 2 3") + TeiEntry("13", "Belgae", "Belgi 1; om. 3") +
                      TeiEntry("20-21", "institutis, legibus", "tr. 2");
        else if (name == "Apparatus2")
            content = TeiEntry("6", "in", "[3") + TeiEntry("22", "inter", "3]");
    }
    return parts;
}

QByteArray WithoutAuthor(QByteArray file)
{
    static const QRegularExpression author(QStringLiteral("<author>[^<]*</author>"));
    return QString::fromUtf8(file).replace(author, QStringLiteral("<author>-</author>")).toUtf8();
}

void PrepareGolden(TDatei& D)
{
    TDateiFormat& format = *D.Format;
    format.Sigla = {TestSiglum(1, "A", "1"), TestSiglum(2, "G", "2, 3"), TestSiglum(3, "B", "2"),
                    TestSiglum(4, "C", "3")};
    format.AppFile(1)->SetCriticus(1);
    format.AppFile(2)->SetMssListe(1);
    format.NotFile(1)->Bezeichnung = QStringLiteral("Notes");
    format.NotFile(2)->Purpose = 1;
    format.NotFile(3)->Purpose = 2;
    format.NotFile(4)->Purpose = 3;
    format.AppFile(1)->Bezeichnung = QStringLiteral("Critical apparatus");
}

}  // namespace

TEST(TeiGolden, SampleEditionInEveryApparatusForm)
{
    // Lines and pages as the program lays them out, with the project's fonts.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData(QStringLiteral("fonts/fonts.conf"))));
    KeepApplication();
    const bool update = qEnvironmentVariableIntValue("LECTIORA_UPDATE_GOLDEN") == 1;
    const QString schema = qEnvironmentVariable("LECTIORA_TEI_RNG");
    for (const int32_t apparatus : {0, 1, 2}) {
        for (const uint8_t milestones : {0, 2, 3}) {
            const QString name = QStringLiteral("sample-app%1-ms%2.xml").arg(apparatus).arg(milestones);
            SCOPED_TRACE(name.toStdString());
            TTeiEdition edition(GoldenEdition());
            TLineLayout::Install(std::make_unique<TPrintLineLayout>());
            TPOManagerBasic::Install(std::make_unique<TPOManager>());
            PrepareGolden(edition.D());
            Preferences().XMLApparatus = apparatus;
            Preferences().XMLMilestones = milestones;
            bool ok = false;
            const QByteArray file = WithoutAuthor(edition.Export(1, &ok, name));
            ASSERT_TRUE(ok);
            EXPECT_EQ(XmlLintErrors(edition.Out(name)), QString());
            const QString golden = TestData(QStringLiteral("tei/export/") + name);
            if (update)
                WriteAll(golden, file);
            ASSERT_TRUE(QFile::exists(golden)) << "run with LECTIORA_UPDATE_GOLDEN=1 to make it";
            EXPECT_EQ(file, ReadAll(golden));
            if (!schema.isEmpty() && QFile::exists(schema)) {
                QProcess jing;
                jing.start(QStringLiteral("jing"), {schema, edition.Out(name)});
                jing.waitForFinished();
                EXPECT_EQ(jing.exitCode(), 0) << jing.readAllStandardOutput().constData();
            }
            TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
            TLineLayout::Install(nullptr);
        }
    }
}
