// The main text of editions made elsewhere: white space read as XML mixed
// content, blocks that end their paragraph, and the editorial signs read
// as an edition prints them.
#include "TeiImportSupport.h"

#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TTeiTextFlowCase {
    const char* name;
    QByteArray body;
    QByteArray text;  // the main text's markup
};

QByteArray TeiTextFlowMainText(TDocumentTest& t, const QByteArray& body, const QByteArray& method = "double-end-point")
{
    const QString file = t.Write(QStringLiteral("flow.xml"), TeiImportFile(body, method));
    TDatei* D = ImportTeiFile(file);
    if (D == nullptr)
        return "(not imported) " + t.Boxes().toUtf8();
    return TeiPartText(*D, QStringLiteral("Text"));
}

}  // namespace

// Blanks between elements were kept only inside p, l and head, and
// indentation inside text stayed as runs of blanks; ab, sp, speaker and div
// left their paragraph open, so the next block ran into it.
TEST(TeiTextFlow, WhiteSpaceIsMixedContent)
{
    const TTeiTextFlowCase cases[] = {
        {"a blank between two elements in ab", "<ab><w>arma</w> <w>virumque</w>\n<w>cano</w></ab>",
         "arma virumque cano\r\n"},
        {"a blank before markup", "<ab>Hoc habet. <hi rend=\"font-style:italic\">diversa</hi> sunt.</ab>",
         "Hoc habet. {Fi+\\diversa\\F} sunt.\r\n"},
        {"indentation is one blank, none at the edges",
         "<p>\n      Saepe ego\n      dura\n\t\ttimebam.\n   </p>", "Saepe ego dura timebam.\r\n"},
        {"blanks of two text nodes meet", "<p>Saepe ego <hi rend=\"font-weight:bold\"> dura</hi> timebam.</p>",
         "Saepe ego {Fb+\\dura\\F} timebam.\r\n"},
        {"no blank left before the paragraph end", "<p>Saepe ego <note>Nota.</note>\n</p>", "Saepe ego\r\n"},
        {"a line break takes no blank", "<l>arma\n      <lb/>\n      virumque cano</l>", "arma\rvirumque cano\r\n"},
        {"ab ends its paragraph",
         "<ab n=\"1\"><quote>atque ea</quote> in hoc libro ad Turnum.</ab><ab n=\"2\">Secunda pars.</ab>",
         "atque ea in hoc libro ad Turnum.\r\nSecunda pars.\r\n"},
        {"speakers and their verses",
         "<sp>\n <speaker>Meliboeus</speaker>\n <l>Tityre, tu patulae</l>\n</sp>\n"
         "<sp><speaker>Tityrus</speaker> <l>O Meliboee</l></sp>",
         "Meliboeus\r\nTityre, tu patulae\r\nTityrus\r\nO Meliboee\r\n"},
        {"div ends its paragraph", "<div>Incipit liber.</div>\n<div>\n <p>Prima pars.</p>\n</div>",
         "Incipit liber.\r\nPrima pars.\r\n"},
        {"loose text before a div", "<p>Prima.</p>Explicit.<div><head>Secunda</head></div>",
         "Prima.\r\nExplicit.\r\nSecunda\r\n"},
        {"xml:space=\"preserve\" keeps the file's blanks", "<p xml:space=\"preserve\">two  three\tfour </p>",
         "two  three\tfour \r\n"},
        // Word elements side by side ran together into one word.
        {"word elements without blanks", "<ab><w>aa</w><w>bb</w>, <w>cc</w><pc>.</pc></ab>", "aa bb, cc.\r\n"},
        {"word elements of a right-to-left script",
         "<ab xml:lang=\"he\"><w>\xD7\x95\xD7\x99\xD7\x94\xD7\x99</w><w>\xD7\x91\xD7\x99\xD7\x9E\xD7\x99</w>"
         "<milestone unit=\"verse\"/><w>\xD7\xA9\xD7\xA4\xD7\x98</w></ab>",
         "\xD7\x95\xD7\x99\xD7\x94\xD7\x99 \xD7\x91\xD7\x99\xD7\x9E\xD7\x99 \xD7\xA9\xD7\xA4\xD7\x98\r\n"},
        // List items ran into each other and into the paragraph after them.
        {"list items are paragraphs",
         "<p>alpha beta:</p><list><item>gamma one</item> <item>delta two</item></list><p>epsilon three.</p>",
         "alpha beta:\r\ngamma one\r\ndelta two\r\nepsilon three.\r\n"},
        {"a list inside a paragraph",
         "<p>\xCE\xB1 \xCE\xB2:<list><item><p>\xCE\xB3</p></item><item>\xCE\xB4</item></list>\xCE\xB5.</p>",
         "\xCE\xB1 \xCE\xB2:\r\n\xCE\xB3\r\n\xCE\xB4\r\n\xCE\xB5.\r\n"},
        {"loose text before a paragraph", "<div>Incipit.<p>Prima pars.</p><closer>Vale.</closer>Post.</div>",
         "Incipit.\r\nPrima pars.\r\nVale.\r\nPost.\r\n"},
        {"verses of a group after loose text", "<div>Carmen<lg><l>arma</l><l>virumque</l></lg></div>",
         "Carmen\r\narma\r\nvirumque\r\n"},
    };
    for (const TTeiTextFlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        EXPECT_EQ(TeiTextFlowMainText(t, c.body), c.text);
    }
}

// The blank between two entries standing side by side was dropped, so
// their lemmata made one word and the two entries one; the blanks of a
// lemma separate it from the words beside its entry, and a reading's
// indentation adds none to the entry.
TEST(TeiTextFlow, EntriesKeepTheirWordsApart)
{
    struct {
        const char* name;
        QByteArray body;
        QByteArray text;
        QByteArray entries;  // word range and flag of each entry
    } cases[] = {
        {"two entries separated by a blank",
         "<ab n=\"1\"><quote>atque ea <app><lem wit=\"#M1\">diversa</lem>\n  <rdg wit=\"#M2\">\n    divisa\n  </rdg>"
         "</app> <app><lem wit=\"#M1\">penitus</lem><rdg wit=\"#M3\">poenitus</rdg></app></quote> in hoc libro</ab>",
         "atque ea diversa penitus in hoc libro\r\n", "2-2 flag 85\n3-3 flag 85\n"},
        {"the blanks of a lemma",
         "<p>Saepe ego <app><lem wit=\"#M1\"> dura </lem><rdg wit=\"#M2\">iura</rdg></app>timebam.</p>",
         "Saepe ego dura timebam.\r\n", "2-2 flag 85\n"},
        {"a list inside a reading stays in its entry",
         "<p>Saepe ego <app><lem wit=\"#M1\">dura</lem><rdg wit=\"#M2\"><list><item>iura</item> <item>signa</item>"
         "</list></rdg></app> timebam.</p>",
         "Saepe ego dura timebam.\r\n", "2-2 flag 85\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QString file = t.Write(QStringLiteral("entries.xml"), TeiImportFile(c.body, "parallel-segmentation"));
        TDatei* D = ImportTeiFile(file);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")), c.text);
        const TTeiDocumentItems items = TeiDocumentItems(*D);
        EXPECT_EQ(items.Of(QStringLiteral("A1 entries")), c.entries);
        const QByteArray entries = items.Of(QStringLiteral("A1"));
        EXPECT_LT(entries.indexOf("  "), 0) << entries.constData();
        EXPECT_LT(entries.indexOf(" \r\n"), 0) << entries.constData();
    }
}

// Supplied and superfluous text read as transmitted, a lacuna left no
// trace, deleted text read as text, and both branches of a choice stood
// glued together.
TEST(TeiTextFlow, EditorialSignsAreMarked)
{
    const TTeiTextFlowCase cases[] = {
        {"the signs of one sentence",
         "<p>Nam <supplied reason=\"lost\">ab</supplied> incendio <surplus>in</surplus> tuta "
         "<gap reason=\"lost\" quantity=\"5\" unit=\"lines\"/> est <del>tota</del> "
         "<choice><sic>Alexandrea</sic><corr>Alexandria</corr></choice>.</p>",
         "Nam \xE2\x9F\xA8" "ab\xE2\x9F\xA9 incendio [in] tuta *** est Alexandria.\r\n"},
        {"the regularised form", "<p><choice><orig>uolo</orig><reg>volo</reg></choice> te</p>", "volo te\r\n"},
        {"the expansion, written first", "<p><choice>\n <expan>dominus</expan>\n <abbr>dns</abbr>\n</choice> meus</p>",
         "dominus meus\r\n"},
        {"a choice without a preferred branch", "<p><choice><sic>Alexandrea</sic></choice> urbs</p>",
         "Alexandrea urbs\r\n"},
        {"a substitution reads its addition", "<p>urbs <subst><del>Roma</del><add>Alexandria</add></subst></p>",
         "urbs Alexandria\r\n"},
    };
    for (const TTeiTextFlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        EXPECT_EQ(TeiTextFlowMainText(t, c.body), c.text);
    }
}

// An element the user's list of import tags names stays a tag of the text,
// as before: the list comes before the editorial signs.
TEST(TeiTextFlow, ImportTagsComeBeforeTheSigns)
{
    TDocumentTest t;
    const QString tags = t.Write(QStringLiteral("tags.txt"), "supplied\n");
    Preferences().XMLFileImportTags = tags;
    EXPECT_EQ(TeiTextFlowMainText(t, "<p>Nam <supplied>ab</supplied> incendio</p>"),
              QByteArray("Nam {Q\\t:supplied\\Q}ab{Q\\t:/supplied\\Q} incendio\r\n"));
}
