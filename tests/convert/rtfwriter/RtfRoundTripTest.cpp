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

}  // namespace

// Exported with designated marks and colours, pasted into an empty edition
// of the same parts: every entry keeps its words and flag, the areas and
// the template come back, and each part's text is the same.
TEST(RtfRoundTrip, EditionSurvivesExportAndImport)
{
    TRtfEdition source(RtfRichParts());
    Preferences().RTFReadMVZ = true;
    Preferences().RTFUseColors = true;
    TDateiFormat& format = *source.D().Format;
    TAbsatz verse;
    verse.Undefine();
    verse.A[0].Align = 'C';
    const int32_t versus = format.NeueParaVorlage(QStringLiteral("Versus"), 0, 0, verse, false);
    ASSERT_GT(versus, 0);
    TTxtFile& text = *format.TxtFile;
    const int32_t secondEnd = text.Search(text.Search(0, "differunt"), "\r\n");
    TAbsatz none;
    none.Undefine();
    QByteArray entries;
    none.ToString(&format, nullptr, versus, entries, true, false);
    text.Insert(secondEnd - 1, secondEnd, ("{P\\" + entries + "\\P}").constData());
    bool ok = false;
    const QByteArray rtf = source.Export(&ok);
    ASSERT_TRUE(ok);

    // Each edition has a context of its own, with its own preferences.
    TRtfEdition target(TeiParts("", "\r\n", "\r\n", 2, 2));
    Preferences().RTFReadMVZ = true;
    Preferences().RTFUseColors = true;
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
    EXPECT_TRUE(markup.contains("margo\\F}\\I}")) << markup.constData();
    const int32_t versusBack = back.ParaVorlageToID(QStringLiteral("Versus"));
    ASSERT_GT(versusBack, 0);
    TAbsatz second;
    TParaVorl secondTemplate;
    backText.Pos2AbsatzFormat(backText.Search(0, "Hi omnes"), second, &secondTemplate);
    EXPECT_EQ(secondTemplate.ID, versusBack) << markup.constData();
}

// LibreOffice reads the export into a document whose body, footnotes and
// annotation are ours; unrtf and pandoc, which put notes and annotations
// among the text or after it, read the same body once those are taken out.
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

    // Chapter headings and commands are written as (coloured) text.
    QByteArray markup = PartContent(*edition.D().Format->TxtFile);
    markup.replace("{Q\\", "").replace("\\Q}", "");
    const QString ours = QString::fromUtf8(MarkupToPlain(markup, mpKeepCodes | mpChapterText)).simplified();
    QStringList entries;
    for (const char kind : {'N', 'A'})
        for (int32_t n = 1; n <= 2; ++n)
            entries << RtfEntryTexts(*edition.D().Format->AppNotFromNr(kind, n, false));

    QString body, annotation;
    QStringList notes;
    int32_t inNote = 0, inAnnotation = 0;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"note-body") {
            ++inNote;
            notes << QString();
        } else if (xml.isEndElement() && xml.name() == u"note-body") {
            --inNote;
        } else if (xml.isStartElement() && xml.name() == u"annotation") {
            ++inAnnotation;
        } else if (xml.isEndElement() && xml.name() == u"annotation") {
            --inAnnotation;
        } else if (xml.isStartElement() && (xml.name() == u"note-citation" || xml.name() == u"date")) {
            xml.readElementText();
        } else if (xml.isStartElement() && (xml.name() == u"p" || xml.name() == u"h") && inNote + inAnnotation == 0) {
            body += u' ';
        } else if (xml.isCharacters()) {
            (inNote > 0 ? notes.last() : inAnnotation > 0 ? annotation : body) += xml.text();
        }
    }
    EXPECT_EQ(body.simplified(), ours) << content.constData();
    EXPECT_EQ(annotation.simplified(), QStringLiteral("IMmargo"));  // the author's initials, then the text
    for (QString& note : notes)
        note = note.simplified();
    notes.sort();
    entries.sort();
    EXPECT_EQ(notes, entries);

    const auto bodyOf = [&entries](QString text) {
        text.remove(QRegularExpression(QStringLiteral("^(###|-----).*$"), QRegularExpression::MultilineOption));
        text.remove(QRegularExpression(QStringLiteral("\\[\\d+\\]")));
        for (const QString& entry : entries)
            text.remove(entry);
        return text.remove(QStringLiteral("margo")).simplified();
    };
    const QByteArray unrtf = RunTool(QStringLiteral("unrtf"), {"--text", file});
    const QByteArray pandoc = RunTool(QStringLiteral("pandoc"), {"-f", "rtf", "-t", "plain", file});
    EXPECT_EQ(bodyOf(QString::fromUtf8(unrtf)), ours) << unrtf.constData();
    EXPECT_EQ(bodyOf(QString::fromUtf8(pandoc)), ours) << pandoc.constData();
}
