/*
 * Tests citations and bibliographies made by the real CSL processor, which runs as a process of
 * its own behind TNodeCslHost. Some tests drive a CslProcessor directly: create it, set the output
 * format, register the ids, then ask for texts. Others go through TRealBiblioDocument, which joins
 * a real document and a JSON library with fake fields, and format by way of TBiblio. The results
 * are held against literal texts, golden files, a second way of making the same text, or pandoc.
 * Each test skips if a part of the processor is missing.
 */
#include "BiblioTestSupport.h"

#include "support/KeptApplication.h"

#include "../../document/DocumentTestSupport.h"
#include "core/markup/MarkupEscapes.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "reference/biblio/CslStyles.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/TNodeCslHost.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>

namespace {

QJsonArray TenBiblioItems()
{
    return QJsonDocument::fromJson(ReadAll(BiblioData("ten-items.json"))).array();
}

QStringList TenBiblioKeys()
{
    QStringList keys;
    for (const QJsonValue& item : TenBiblioItems())
        keys << item.toObject().value(QLatin1String("id")).toString();
    return keys;
}

// A document whose one bibliography lists the ten items, with the real
// processor and fake fields.
class TRealBiblioDocument {
public:
    // The fake fields are installed before the document is opened, and the TBiblio factory before
    // NewBiblio is called, because the cast needs a TBiblio back. The items go into a library file
    // in the test's own folder, which a test may overwrite later without touching the fixture.
    explicit TRealBiblioDocument(const QString& style, const QJsonArray& items = TenBiblioItems())
        : FFields(UseFakeFields())
    {
        KeepApplication();
        TBiblioBasic::Install(&TBiblio::Make);
        const QString library = FTest.Docs() + QStringLiteral("/library.json");
        WriteAll(library, QJsonDocument(items).toJson());
        D = TDatei::Open(FTest.Write(QStringLiteral("Doc.qrx"), TextContainer(GoldenParts())), nullptr, false);
        B = dynamic_cast<TBiblio*>(D->Format->NewBiblio(true));
        B->SetSourceType(5);
        B->SetSourcePath(library);
        B->SetStyleName(style);
    }
    TDCFile& Text() { return *D->Format->TxtFile; }
    // Adds a list field to the text before formatting, so each call leaves one more field there.
    // It lists the keys of the ten fixture items, whichever items the constructor was given.
    QByteArray List()
    {
        FFields.AddList(Text(), B->ID(), TenBiblioKeys());
        return B->FormatBibliography(TenBiblioKeys(), QStringLiteral("html"));
    }

    // Declared first and so destroyed last, after the other members. D and B are plain pointers
    // that this class does not delete.
    TDocumentTest FTest;
    TFakeBiblioFields& FFields;
    TDatei* D = nullptr;
    TBiblio* B = nullptr;
};

// Marked-up text as a reader sees it: font spans, paragraph formats and
// break marks gone.
QString BiblioMarkupAsPlain(const QByteArray& markup)
{
    // The codes are removed while the text is still escaped, because decoded text can hold braces
    // and backslashes of its own. The lazy match ends at the first closing code, so text between
    // two paragraph formats survives. A font span loses its opening, such as {Fv+\, and its
    // closing \F}, and keeps what is between.
    QString text = QString::fromUtf8(markup);
    text.remove(QRegularExpression(QStringLiteral(R"(\{P\\.*?\\P\})")));
    text.remove(QRegularExpression(QStringLiteral(R"(\{F[^\\]*\\)")));
    text.remove(QStringLiteral("\\F}"));
    return MarkupCodesToPlain(text, false);
}

// Whitespace, quotation marks and dashes as one form, for texts from two
// processors.
QString BiblioNormalisedText(QString text)
{
    // Curly, low and angle double quotes all become the straight one, and curly single quotes the
    // apostrophe.
    text.replace(QRegularExpression(QStringLiteral("[\u201C\u201D\u201E\u00AB\u00BB]")), QStringLiteral("\""));
    text.replace(QRegularExpression(QStringLiteral("[\u2018\u2019]")), QStringLiteral("'"));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.simplified();
}

bool NodeProcessorInstalled()
{
    // An empty answer means nothing is missing; otherwise it names the part, which the skip
    // message prints.
    return TNodeCslHost::MissingPart().isEmpty();
}

}  // namespace

// Has to stand in the test body itself: GTEST_SKIP returns from the function it is in, so inside a
// helper it would end the helper and let the test go on.
#define REQUIRE_CSL_PROCESSOR()                                                                        \
    if (!NodeProcessorInstalled())                                                                     \
    GTEST_SKIP() << "CSL processor missing: " << TNodeCslHost::MissingPart().toStdString()

TEST(CslProcessor, CitationWithLocator)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    const std::unique_ptr<CslProcessor> p = CslProcessor::Create(TenBiblioItems(), QStringLiteral("chicago-author-date"), {});
    p->SetOutputFormat(QStringLiteral("html"));
    p->RegisterCitationItems({"doe2005"}, false);
    // One item cited at page 12: the locator follows the year without a label, and the citationID
    // comes back with the text so that a caller can match the two.
    const QJsonObject citation{
        {"citationID", "c1"},
        {"citationItems", QJsonArray{QJsonObject{{"id", "doe2005"}, {"locator", "12"}, {"label", "page"}}}},
        {"properties", QJsonObject{{"noteIndex", 0}}}};
    const QList<TCslCitationText> out = p->MakeCitation(citation);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].text, "(Doe 2005, 12)");
    EXPECT_EQ(out[0].citationID, "c1");
}

// The lists of two styles as marked-up text, against golden files.
TEST(CslProcessor, BibliographiesMatchGoldenMarkup)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    for (const char* style : {"apa", "chicago-author-date"}) {
        SCOPED_TRACE(style);
        TRealBiblioDocument doc(QString::fromLatin1(style));
        const QByteArray list = doc.List();
        const QString golden = BiblioData(QStringLiteral("golden-%1.txt").arg(QLatin1String(style)));
        // A missing golden file counts as empty, so a newly added style fails at first but leaves
        // its list in the build folder to look at.
        const QByteArray want = QFile::exists(golden) ? ReadAll(golden) : QByteArray();
        if (list != want)
            WriteAll(QStringLiteral(TEST_BINARY_DIR "/golden-%1.txt").arg(QLatin1String(style)), list);
        EXPECT_EQ(list, want) << "written to the build folder for comparison";
        EXPECT_TRUE(doc.FTest.Boxes().isEmpty()) << doc.FTest.Boxes().toStdString();
    }
}

TEST(CslProcessor, UnknownLocaleFormatsWithTheDefault)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    const std::unique_ptr<CslProcessor> known = CslProcessor::Create(TenBiblioItems(), QStringLiteral("apa"), {});
    const std::unique_ptr<CslProcessor> unknown = CslProcessor::Create(TenBiblioItems(), QStringLiteral("apa"), QStringLiteral("xx-YY"));
    // Format and ids belong to each processor, so both need the same setup before their lists can
    // be compared.
    for (CslProcessor* p : {known.get(), unknown.get()}) {
        p->SetOutputFormat(QStringLiteral("html"));
        p->RegisterCitationItems(TenBiblioKeys(), false);
    }
    EXPECT_EQ(unknown->MakeBibliography(), known->MakeBibliography());
    // Shows that the locale does have an effect: equal lists above would also come from a
    // processor that ignored it. German must give "Hrsg." for the editor.
    const std::unique_ptr<CslProcessor> german = CslProcessor::Create(TenBiblioItems(), QStringLiteral("apa"), QStringLiteral("de-DE"));
    german->SetOutputFormat(QStringLiteral("text"));
    german->RegisterCitationItems({"mueller2010"}, false);
    EXPECT_TRUE(german->MakeBibliography().contains(QStringLiteral("Hrsg."))) << german->MakeBibliography().toStdString();
}

TEST(CslProcessor, StyleTextWinsOverTheName)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    TRealBiblioDocument doc(QStringLiteral("apa"));
    // The name stays apa while the style text is that of chicago-author-date, so the list shows
    // which of the two is used.
    doc.B->SetStyle(QString::fromUtf8(ReadAll(QStringLiteral("/usr/share/citation-style-language/styles/chicago-author-date.csl"))));
    const QByteArray withText = doc.List();
    // Made only after the first list is finished, because its constructor installs a new set of
    // fake fields.
    TRealBiblioDocument named(QStringLiteral("chicago-author-date"));
    EXPECT_EQ(withText, named.List());
}

TEST(CslProcessor, BrokenStylesGiveTheFailureText)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    // The cases are text that is not well-formed XML, well-formed XML that is not CSL, an unknown
    // name, and a name shaped like a path. All are passed as the style name and must end in the
    // same failure text in the list.
    for (const char* style : {"<style>not CSL", "<?xml version=\"1.0\"?><html><body/></html>", "no-such-style",
                              "../../etc/passwd"}) {
        SCOPED_TRACE(style);
        TRealBiblioDocument doc(QString::fromLatin1(style));
        EXPECT_EQ(doc.List(), "{Fv+\\!!!Could not create bibliography!!!\\F}");
    }
}

// Item texts with markup characters reach the text escaped, never as markup.
TEST(CslProcessor, ItemTextsCannotBreakTheMarkup)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    TRealBiblioDocument doc(QStringLiteral("apa"));
    QJsonArray items{QJsonObject{{"id", "odd"},
                                 {"type", "book"},
                                 {"author", QJsonArray{QJsonObject{{"family", "O'Brien & <Sons>"}, {"given", "A\"B"}}}},
                                 {"title", "Braces {x} and \\back^slash"},
                                 {"issued", QJsonObject{{"date-parts", QJsonArray{QJsonArray{2000}}}}}}};
    // Replaces the ten items at the path the bibliography already uses, before anything has been
    // formatted.
    WriteAll(doc.B->SourcePath(), QJsonDocument(items).toJson());
    doc.FFields.AddList(doc.Text(), doc.B->ID(), {"odd"});
    const QByteArray list = doc.B->FormatBibliography({"odd"}, QStringLiteral("html"));
    const QString plain = BiblioMarkupAsPlain(list);
    // Either apostrophe will do, since a processor may set the straight one as a curly one.
    EXPECT_TRUE(plain.contains(QStringLiteral("O\u2019Brien & <Sons>")) || plain.contains(QStringLiteral("O'Brien & <Sons>")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Braces {x} and \\back^slash"))) << plain.toStdString();
    // The plain text above must show {x}, yet the markup from its seventh byte on must not hold it
    // in raw form; together the two checks prove that the braces were escaped and can be decoded.
    EXPECT_FALSE(list.mid(6).contains("{x}")) << list.toStdString();
}

// A note style gives the short form of a citation once the earlier one is
// replayed, and the full form to the first.
TEST(CslProcessor, NoteStyleReplayGivesTheShortForm)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    TRealBiblioDocument doc(QStringLiteral("chicago-fullnote-bibliography"));
    doc.FFields.Cite(doc.Text(), 10, {"doe2005"}, 1);
    TFakeCitation& second = doc.FFields.Cite(doc.Text(), 20, {"doe2005"}, 2);
    // Only the second citation is asked for. The short form can come about only if the one at
    // position 10, in note 1, is taken into account as well.
    const QString text = BiblioMarkupAsPlain(doc.B->Citation(second, QStringLiteral("html")));
    EXPECT_EQ(text, "Doe.");
    // Asked for after the second one and still given in full, so the form depends on the place in
    // the document and not on the order of the calls.
    const QString first = BiblioMarkupAsPlain(doc.B->Citation(*doc.FFields.FCitations[&doc.Text()][0], QStringLiteral("html")));
    EXPECT_EQ(first, "Jane Doe, A History of Reading (Oxford: Oxford University Press, 2005).");
}

// A full update formats every citation in one pass; each must read as a
// citation formatted alone makes it, in note, author-date and numeric
// styles, with repeated, multiple and ambiguous citations.
TEST(CslProcessor, UpdatePassGivesTheTextsOfTheReplay)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    QJsonArray items = TenBiblioItems();
    // Makes books by a Doe from 2005, like doe2005. With the same given name, doe2005b shares
    // author and year; jdoe2005 shares only family name and year. "Doe 2005" alone therefore no
    // longer identifies an item.
    const auto book = [](const char* id, const char* given, const char* title) {
        return QJsonObject{{"id", id},
                           {"type", "book"},
                           {"author", QJsonArray{QJsonObject{{"family", "Doe"}, {"given", given}}}},
                           {"title", title},
                           {"publisher", "Oxford University Press"},
                           {"issued", QJsonObject{{"date-parts", QJsonArray{QJsonArray{2005}}}}}};
    };
    items.append(book("doe2005b", "Jane", "A Second History"));
    items.append(book("jdoe2005", "John", "Another Reading"));
    const QList<QStringList> sequence = {{"doe2005"},
                                         {"doe2005"},
                                         {"smith1999"},
                                         {"doe2005"},
                                         {"doe2005b", "doe2005"},
                                         {"kim2012", "alpha2018"},
                                         {"doe2005"},
                                         {"jdoe2005"},
                                         {"smith1999"},
                                         {"smith1999"},
                                         {"white1985", "brown2001", "doe2005b"},
                                         {"doe2005b"}};
    for (const char* style : {"chicago-fullnote-bibliography", "chicago-note-bibliography", "apa",
                              "chicago-author-date", "modern-language-association", "ieee",
                              "harvard-cite-them-right"}) {
        SCOPED_TRACE(style);
        TRealBiblioDocument doc(QString::fromLatin1(style), items);
        std::map<QString, QByteArray> updated;
        for (qsizetype i = 0; i < sequence.size(); ++i) {
            // Position, id and note number follow from the index: i = 4 gives position 50, id
            // "c50" and note 5.
            TFakeCitation& c = doc.FFields.Cite(doc.Text(), int32_t(10 * (i + 1)), sequence[i], int32_t(i + 1));
            // Takes the text while the update pass is running, which is the only time the pass can
            // be observed. The function refers to updated and doc, so it must not be called after
            // this round of the loop.
            c.FOnUpdate = [&](TFakeCitation& self) {
                updated[self.FID] = doc.B->Citation(self, QStringLiteral("html"));
            };
        }
        doc.B->Update();
        // A citation that the pass left out has no entry in updated; the lookup then gives empty
        // bytes, which differ from its text. The calls made here run after the pass and format
        // each citation alone.
        for (const auto& c : doc.FFields.FCitations[&doc.Text()])
            EXPECT_EQ(updated[c->FID], doc.B->Citation(*c, QStringLiteral("html"))) << c->FID.toStdString();
        if (QByteArray(style) == "ieee") {
            // Numbers follow each item's first citation.
            EXPECT_EQ(BiblioMarkupAsPlain(updated["c10"]), "[1]");
            EXPECT_EQ(BiblioMarkupAsPlain(updated["c30"]), "[2]");
            // The fifth citation names doe2005b before doe2005. The first is new and gets 3, the
            // second has had 1 since c10, and the numbers are printed in ascending order.
            EXPECT_EQ(BiblioMarkupAsPlain(updated["c50"]), "[1], [3]");
        }
    }
}

TEST(CslProcessor, SupportedStylesComeFromTheStyleFolders)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    QStringList styles;
    TBiblio::GetSupportedStyles(styles);
    EXPECT_TRUE(styles.contains(QStringLiteral("apa")));
    EXPECT_TRUE(styles.contains(QStringLiteral("chicago-author-date")));
    EXPECT_TRUE(std::is_sorted(styles.begin(), styles.end()));
    // A dependent style formats as its parent.
    EXPECT_FALSE(CslStyles::StyleXml(QStringLiteral("2d-materials")).contains(QStringLiteral("independent-parent")));
}

// The process is restarted when it dies; engines made before are made again.
TEST(CslProcessor, ProcessorSurvivesARestart)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    const std::unique_ptr<CslProcessor> p = CslProcessor::Create(TenBiblioItems(), QStringLiteral("apa"), {});
    p->SetOutputFormat(QStringLiteral("text"));
    p->RegisterCitationItems({"doe2005"}, false);
    const QString before = p->MakeBibliography();
    // Kept from before the kill, to count the restarts at the end.
    const uint64_t generation = TNodeCslHost::Current().Generation();
    // Must stop the test if there is no process: kill with pid 0 would signal the test's own
    // process group.
    ASSERT_GT(TNodeCslHost::Current().ProcessId(), 0);
    ::kill(pid_t(TNodeCslHost::Current().ProcessId()), SIGKILL);
    EXPECT_THROW(p->MakeBibliography(), ECslError);  // the request that finds it dead fails
    EXPECT_EQ(p->MakeBibliography(), QString());      // a new engine, with nothing registered yet
    // The ids have to be registered again by the caller. The output format is not set a second
    // time, yet the list must equal the one made before.
    p->RegisterCitationItems({"doe2005"}, false);
    EXPECT_EQ(p->MakeBibliography(), before);
    // Exactly one restart for the three requests after the kill.
    EXPECT_EQ(TNodeCslHost::Current().Generation(), generation + 1);
}

// pandoc's own CSL processor judges the lists of three styles, as plain
// text with whitespace and quotation marks made alike.
TEST(CslProcessor, BibliographiesAgreeWithPandoc)
{
    KeepApplication();
    TTestContext context;
    REQUIRE_CSL_PROCESSOR();
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
        GTEST_SKIP() << "pandoc missing";
    for (const char* style : {"apa", "chicago-author-date", "modern-language-association"}) {
        SCOPED_TRACE(style);
        TRealBiblioDocument doc(QString::fromLatin1(style));
        // Our entries end in CR LF, while pandoc's are parted by blank lines.
        const QStringList ours = BiblioMarkupAsPlain(doc.List()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The nocite entry @* lists the whole library without any citation in the text.
        const QString markdown = doc.FTest.Write(QStringLiteral("cite.md"), "---\nnocite: '@*'\n...\n");
        QProcess pandoc;
        pandoc.start(QStringLiteral("pandoc"),
                     {QStringLiteral("--citeproc"), QStringLiteral("--wrap=none"), QStringLiteral("-t"), QStringLiteral("plain"),
                      QStringLiteral("--bibliography=") + BiblioData("ten-items.json"),
                      QStringLiteral("--csl=/usr/share/citation-style-language/styles/%1.csl").arg(QLatin1String(style)),
                      markdown});
        // Also false if pandoc could not be started, so the test ends here rather than comparing
        // with no output.
        ASSERT_TRUE(pandoc.waitForFinished(60000));
        QStringList theirs;
        for (const QString& entry : QString::fromUtf8(pandoc.readAllStandardOutput()).split(QStringLiteral("\n\n")))
            if (!entry.trimmed().isEmpty())
                theirs << BiblioNormalisedText(entry);
        // Guards the index into theirs below. Entries are compared by place, so the sort order has
        // to agree as well as the wording.
        ASSERT_EQ(ours.size(), theirs.size());
        for (qsizetype i = 0; i < ours.size(); ++i)
            EXPECT_EQ(BiblioNormalisedText(ours[i]), theirs[i]);
    }
}
