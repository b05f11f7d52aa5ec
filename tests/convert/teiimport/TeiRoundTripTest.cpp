// The sample edition's TEI (the export's golden files) imported and
// exported again: the same TEI but for what the list below names.
#include "TeiImportSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// What differs by design: the generated "ID" numbers, the title (the file's
// name) and the author (the user).
QString TeiComparable(QString tei)
{
    static const QRegularExpression ids(QStringLiteral("\"ID\\d+\""));
    static const QRegularExpression title(QStringLiteral("<title>[^<]*</title>"));
    static const QRegularExpression author(QStringLiteral("<author>[^<]*</author>"));
    return tei.replace(ids, QStringLiteral("\"ID\"")).replace(title, QStringLiteral("<title/>"))
        .replace(author, QStringLiteral("<author/>"));
}

// Apparatus entries written as notes (the note forms) head their lemma
// with "mentioned"; the import makes an entry head with an empty lemma
// there, as for any "mentioned", so the lemma comes back as a hidden "#".
QString TeiWithoutLemmata(QString tei)
{
    static const QRegularExpression lemma(
        QStringLiteral("<mentioned([^>]*)>.*?</mentioned>(<hi rend=\"display:none;\" />)?"));
    return tei.replace(lemma, QStringLiteral("<mentioned\\1/>"));
}

}  // namespace

TEST(TeiRoundTrip, SampleExportedImportedExported)
{
    for (const int32_t apparatus : {0, 1, 2}) {
        const QString name = QStringLiteral("sample-app%1-ms0.xml").arg(apparatus);
        SCOPED_TRACE(name.toStdString());
        TDocumentTest t;
        Preferences().XMLApparatus = apparatus;
        Preferences().XMLMilestones = 0;
        TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/export/") + name));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        // The kinds of the apparatus parts are no part of the TEI.
        D->Format->AppFile(1)->SetCriticus(1);
        const QString out = t.Docs() + QStringLiteral("/again.xml");
        ASSERT_TRUE(ExportTEIFile(*D, out, 1));
        QString again = TeiComparable(QString::fromUtf8(ReadAll(out)));
        QString golden = TeiComparable(QString::fromUtf8(ReadAll(TestData(QStringLiteral("tei/export/") + name))));
        if (apparatus != 0) {
            again = TeiWithoutLemmata(again);
            golden = TeiWithoutLemmata(golden);
        }
        // What cannot come back: the CSS reader takes "normal", "none" and
        // the like for "not set", so the renditions lose them; reference
        // texts are made anew by the reference update ("1 " for "see"), which
        // moves the word numbers after them; elements of XML-tagging notes
        // ("persName") have no rule and keep only their content; the lemma
        // of an index-entry note ("mentioned") is made anew as a hidden "#".
        for (const char* section : {"sourceDesc", "classDecl"}) {
            SCOPED_TRACE(section);
            const QString open = QStringLiteral("<%1>").arg(QLatin1String(section));
            const QString close = QStringLiteral("</%1>").arg(QLatin1String(section));
            auto cut = [&](const QString& tei) {
                const qsizetype from = tei.indexOf(open);
                return tei.mid(from, tei.indexOf(close) - from).toStdString();
            };
            EXPECT_EQ(cut(again), cut(golden));
        }
        auto bodyUntilReference = [](const QString& tei) {
            const qsizetype from = tei.indexOf(QStringLiteral("<body>"));
            return tei.mid(from, tei.indexOf(QStringLiteral("<note place=\"foot\" type=\"n3\"")) - from).toStdString();
        };
        EXPECT_EQ(bodyUntilReference(again), bodyUntilReference(golden));
        auto lastParagraph = [](const QString& tei) {
            return tei.mid(tei.lastIndexOf(QStringLiteral("<p "))).toStdString();
        };
        EXPECT_EQ(lastParagraph(again), lastParagraph(golden));
    }
}

namespace {

// What does not come back, by item of TeiDocumentItems, and why.
struct TTeiRoundTripGap {
    const char* heading;
    const char* reason;
};
const TTeiRoundTripGap TeiRoundTripGaps[] = {
    {"A1", "the export writes readings, not the entry's text: witness digits become wit, \"tr.\" the "
           "transposed words, and the reading's blanks stay beside the imported witness list"},
    {"A2", "as A1; its lemmata follow the flags below"},
    {"A2 entries", "the export writes the entries of a witness-list part as \"visible bracket\", whatever "
                   "their own flags"},
    {"N2", "XML-tagging notes: their element (persName) has no import rule"},
    {"N2 entries", "as N2"},
    {"parts", "as N2: the XML-tagging purpose comes from nothing in the file"},
};

bool TeiRoundTripIsGap(const QString& heading)
{
    for (const TTeiRoundTripGap& gap : TeiRoundTripGaps)
        if (heading == QLatin1String(gap.heading))
            return true;
    return false;
}

// Equal by design: a one-word range written "4-4" is the range "4", the
// empty paragraph a new part starts with stays behind the imported
// entries, and the sample's last paragraph has no paragraph end.
QByteArray TeiRoundTripComparable(QByteArray text)
{
    static const QRegularExpression sameWords(QStringLiteral("(\\{W[^0-9\\\\]*)(\\d+)-\\2\\\\"));
    text = QString::fromUtf8(text).replace(sameWords, QStringLiteral("\\1\\2\\")).toUtf8();
    while (text.endsWith("\r\n"))
        text.chop(2);
    return text;
}

// The edition's items against those of the TEI at path read back.
void ExpectItemsComeBack(TTeiEdition& edition, const QString& path)
{
    // Reference texts, lemmata and siglum texts as the import road makes them.
    edition.D().M_UpdReferences(false);
    const TTeiDocumentItems original = TeiDocumentItems(edition.D());
    TDatei* D = ImportTeiFile(path);
    ASSERT_NE(D, nullptr) << edition.Test().Boxes().toStdString();
    const TTeiDocumentItems again = TeiDocumentItems(*D);
    for (const auto& [heading, content] : original.Items) {
        if (TeiRoundTripIsGap(heading))
            continue;
        SCOPED_TRACE(heading.toStdString());
        EXPECT_EQ(TeiRoundTripComparable(again.Of(heading)).toStdString(),
                  TeiRoundTripComparable(content).toStdString());
    }
}

}  // namespace

// The sample edition against its own export read back, part by part:
// each part's text, the entries with their words and flags, the sigla with
// their witnesses, the templates and the parts' titles and purposes.
TEST(TeiRoundTrip, SampleEditionComesBackPartByPart)
{
    for (const int32_t apparatus : {0, 1, 2}) {
        const QString name = QStringLiteral("sample-app%1-ms0.xml").arg(apparatus);
        SCOPED_TRACE(name.toStdString());
        TTeiEdition edition(TeiSampleEdition());
        PrepareTeiSample(edition.D());
        ExpectItemsComeBack(edition, TestData(QStringLiteral("tei/export/") + name));
    }
}

// Visible entries have their lemma written in "mentioned"; read back, the
// edition is the same.
TEST(TeiRoundTrip, VisibleEntriesComeBackPartByPart)
{
    for (const int32_t apparatus : {0, 1, 2}) {
        SCOPED_TRACE(apparatus);
        auto parts = TeiSampleEdition();
        for (auto& [name, content] : parts)
            if (name.startsWith("Notes") || name.startsWith("Apparatus"))
                content.replace("{W\xC2\x82", "{W\xC2\x85");  // visible, in brackets
        TTeiEdition edition(parts);
        PrepareTeiSample(edition.D());
        Preferences().XMLApparatus = apparatus;
        bool ok = false;
        const QByteArray tei = edition.Export(1, &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(tei.contains("<mentioned rend=\"visible bracket\">Aquitani</mentioned>")) << tei.constData();
        ExpectItemsComeBack(edition, edition.Out());
    }
}
