// An edition exported as RTF and read back, and the same RTF read by
// LibreOffice, unrtf and pandoc.
#include "convert/rtf/RtfImport.h"

#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/convert/rtfwriter/RtfWriterTestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Two apparatus and two notes parts, a chapter, a command, a margin text,
// two sections and a paragraph template.
QList<std::pair<QByteArray, QByteArray>> RtfRichParts()
{
    auto parts = TeiParts("{C\\1\\C}Gallia est omnis divisa in partes tres, quarum{I\\margo\\I} unam incolunt "
                          "Belgae.{S\\\\S}\r\n{Q\\cmd\\Q}Hi omnes lingua differunt.\r\n",
                          TeiEntry("3", "divisa]", "diuisa B") + TeiEntry("8-9", "unam incolunt]", "om. A"),
                          TeiEntry("12", "omnes]", "all of them"), 2, 2);
    for (auto& part : parts) {
        if (part.first == "Apparatus2")
            part.second = TeiEntry("5", "partes]", "partis C");
        if (part.first == "Notes2")
            part.second = TeiEntry("6", "tres]", "Three.");
    }
    return parts;
}

QByteArray RtfPartPlain(TDCFile& part)
{
    return MarkupToPlain(PartContent(part), mpKeepCodes);
}

// The note text of every entry of a part, the tag and its lemma left out.
QStringList RtfEntryTexts(TDCFile& part)
{
    QStringList texts;
    const QByteArray content = PartContent(part);
    for (const QByteArray& line : content.split('\n')) {
        const qsizetype tagEnd = line.indexOf("\\W}");
        if (tagEnd < 0)
            continue;
        texts << QString::fromUtf8(MarkupToPlain(line.mid(tagEnd + 3), 0)).simplified();
    }
    return texts;
}

QString RtfWords(const QString& text)
{
    QString words = text;
    words.replace(QRegularExpression(QStringLiteral("\\[\\^?\\d+\\]")), QString());
    return words.simplified();
}

}  // namespace

// Exported with designated marks and colours, pasted into an empty edition
// of the same parts: every entry keeps its words and flag, the areas and
// the template come back, and each part's text is the same.
TEST(RtfRoundTrip, EditionSurvivesExportAndImport)
{
    Preferences().RTFReadMVZ = true;
    Preferences().RTFUseColors = true;
    TRtfEdition source(RtfRichParts());
    TDateiFormat& format = *source.D().Format;
    TAbsatz verse;
    verse.Undefine();
    verse.A[0].Align = 'C';
    const int32_t versus = format.NeueParaVorlage(QStringLiteral("Versus"), 0, 0, verse, false);
    ASSERT_GT(versus, 0);
    TTxtFile& text = *format.TxtFile;
    const int32_t secondEnd = text.Search(text.Search(0, "differunt"), "\r\n");
    text.Insert(secondEnd - 1, secondEnd, ("{P\\U" + QByteArray::number(versus) + "\\P}").constData());
    bool ok = false;
    const QByteArray rtf = source.Export(&ok);
    ASSERT_TRUE(ok);

    TRtfEdition target(TeiParts("", "\r\n", "\r\n", 2, 2));
    TDateiFormat& back = *target.D().Format;
    TTxtFile& backText = *back.TxtFile;
    QString failure;
    ASSERT_TRUE(ImportRTF(QString(), rtf, target.D(), 0, false, backText, failure)) << failure.toStdString();

    for (const char kind : {'A', 'N'})
        for (int32_t n = 1; n <= 2; ++n) {
            SCOPED_TRACE(std::string(1, kind) + std::to_string(n));
            TAppNotFile& was = *format.AppNotFromNr(kind, n, false);
            TAppNotFile& now = *back.AppNotFromNr(kind, n, false);
            EXPECT_EQ(EntryWordsAndFlags(now), EntryWordsAndFlags(was));
            EXPECT_EQ(RtfEntryTexts(now), RtfEntryTexts(was)) << PartContent(now).constData();
        }
    const QByteArray wasText = RtfPartPlain(text);
    const QByteArray nowText = RtfPartPlain(backText);
    EXPECT_EQ(QString::fromUtf8(nowText).simplified(), QString::fromUtf8(wasText).simplified());
    const QByteArray markup = PartContent(backText);
    EXPECT_TRUE(markup.contains("{C\\")) << markup.constData();
    EXPECT_TRUE(markup.contains("{Q\\cmd\\Q}")) << markup.constData();
    EXPECT_TRUE(markup.contains("margo\\I}")) << markup.constData();
    EXPECT_GT(back.ParaVorlageToID(QStringLiteral("Versus")), 0);
}

// LibreOffice reads the export into a document whose body and footnotes are
// ours; unrtf and pandoc read the same body text.
TEST(RtfRoundTrip, OutsideReadersReadTheExport)
{
    if (!HasTool(QStringLiteral("soffice")) || !HasTool(QStringLiteral("unzip")))
        GTEST_SKIP() << "LibreOffice is not installed";
    TRtfEdition edition(RtfRichParts());
    const QByteArray rtf = edition.Export();
    const QString file = edition.Test().Write(QStringLiteral("edition.rtf"), rtf);
    QTemporaryDir out;
    const QString profile = QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString();
    RunTool(QStringLiteral("soffice"), {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "odt",
                                        "--outdir", out.path(), file});
    const QByteArray content = RunTool(QStringLiteral("unzip"), {"-p", out.filePath("edition.odt"), "content.xml"});
    ASSERT_FALSE(content.isEmpty());

    QString body;
    QStringList notes;
    int32_t inNote = 0;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"note-body") {
            ++inNote;
            notes << QString();
        } else if (xml.isEndElement() && xml.name() == u"note-body") {
            --inNote;
        } else if (xml.isStartElement() && xml.name() == u"note-citation") {
            xml.readElementText();
        } else if (xml.isStartElement() && (xml.name() == u"p" || xml.name() == u"h") && inNote == 0) {
            body += u' ';
        } else if (xml.isCharacters()) {
            (inNote > 0 ? notes.last() : body) += xml.text();
        }
    }
    const QString ours = QString::fromUtf8(RtfPartPlain(*edition.D().Format->TxtFile)).simplified();
    // The margin text is an annotation there, not body text.
    EXPECT_EQ(RtfWords(body), QString(ours).remove(QStringLiteral("margo")).simplified()) << content.constData();
    QStringList want;
    for (const char kind : {'N', 'A'})
        for (int32_t n = 1; n <= 2; ++n)
            want << RtfEntryTexts(*edition.D().Format->AppNotFromNr(kind, n, false));
    for (QString& note : notes)
        note = note.simplified();
    for (const QString& entry : want)
        EXPECT_TRUE(notes.contains(entry)) << entry.toStdString() << " in " << notes.join(u'|').toStdString();

    const QString unrtf = QString::fromUtf8(RunTool(QStringLiteral("unrtf"), {"--text", file}));
    const QString pandoc = QString::fromUtf8(RunTool(QStringLiteral("pandoc"), {"-f", "rtf", "-t", "plain", file}));
    for (const QString& words :
         {QStringLiteral("Gallia est omnis divisa"), QStringLiteral("Hi omnes lingua differunt.")}) {
        EXPECT_TRUE(RtfWords(unrtf).contains(words)) << unrtf.toStdString();
        EXPECT_TRUE(RtfWords(pandoc).contains(words)) << pandoc.toStdString();
    }
}
