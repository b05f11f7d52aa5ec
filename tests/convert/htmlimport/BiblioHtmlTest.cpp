// The processor's bibliography HTML as marked-up text: CSL output classes
// end the entries' paragraphs with the bibliography's templates.
#include "HtmlImportSupport.h"

#include "convert/htmlimport/TDMHTMLBiblio.h"
#include "reference/biblio/TBiblio.h"

#include <gtest/gtest.h>

// Compares the complete markup, so a stray blank or line break from the HTML fails a row. Entry
// text and csl-block paragraphs end with template 0, csl-indent paragraphs with template 1.
TEST(TDMHTMLBiblio, EntriesEndWithTheBibliographysTemplates)
{
    TTestContext context;
    // Distinct ids show which template was used: 12 marks an ordinary paragraph, 13 an indented
    // one. Without ids the tag stays but is empty.
    TBiblio withTemplates(nullptr);
    withTemplates.SetParaVorlID(0, 12);
    withTemplates.SetParaVorlID(1, 13);
    const TBiblio without(nullptr);
    // Rows hold the bibliography by reference, so it must outlive the table. A margin is joined to
    // its inline text by a tab, "[1]\tText", but gets none when it stands alone. The citation has
    // no csl-entry around it and so gets no paragraph end.
    struct {
        const char* name;
        const TBiblio& biblio;
        QString html;
        QByteArray want;
    } cases[] = {
        {"margin and inline text", withTemplates,
         "<div class=\"csl-bib-body\"><div class=\"csl-entry\"><div class=\"csl-left-margin\">[1]</div>"
         "<div class=\"csl-right-inline\">Text</div></div></div>",
         "[1]\tText{P\\P12\\P}\r\n"},
        {"indented block", withTemplates,
         "<div class=\"csl-entry\"><div class=\"csl-block\">Head</div><div class=\"csl-indent\">More</div></div>",
         "Head{P\\P12\\P}\r\nMore{P\\P13\\P}\r\n"},
        {"an entry without inner blocks", withTemplates,
         "<div class=\"csl-bib-body\">\n  <div class=\"csl-entry\">Doe, J. <i>Title</i>.</div>\n"
         "  <div class=\"csl-entry\">Roe, R.</div>\n</div>",
         "Doe, J. {Fi+\\Title\\F}.{P\\P12\\P}\r\nRoe, R.{P\\P12\\P}\r\n"},
        {"a margin alone", withTemplates, "<div class=\"csl-entry\"><div class=\"csl-left-margin\">[2]</div></div>",
         "[2]{P\\P12\\P}\r\n"},
        {"the tag stays without templates", without, "<div class=\"csl-entry\">Plain</div>", "Plain{P\\\\P}\r\n"},
        {"a citation", without, "(Doe 2005, <i>12</i>)", "(Doe 2005, {Fi+\\12\\F})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray markup;
        BiblioHTMLToText(c.biblio, "<html><head /><body>" + c.html + "</body></html>", markup);
        EXPECT_EQ(markup, c.want);
        EXPECT_EQ(NestedFontSpans(markup), "");
    }
}
