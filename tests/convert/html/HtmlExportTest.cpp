#include "convert/html/THtmlExport.h"

#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"
#include "tests/support/SnippetsInOrder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <deque>
#include <map>

#include <gtest/gtest.h>

namespace {

// What outside HTML parsers say about a page: empty when it parses
// without errors (warnings are no errors). libxml2 takes an anchor's name
// for a second id and reports the pair HTML 4.01 asks for (name and id of
// the same value) as a duplicate: that report alone is no error.
QString HtmlPageErrors(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    lint.waitForFinished();
    QString errors;
    const QStringList lines = QString::fromUtf8(lint.readAllStandardError()).split(u'\n');
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (lines[k].contains(QStringLiteral(" error ")) && !lines[k].contains(QStringLiteral("already defined")))
            errors += lines[k] + u'\n';
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        errors += QStringLiteral("xmllint failed ");
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), path});
    if (tidy.waitForFinished() && tidy.exitStatus() == QProcess::NormalExit && tidy.exitCode() >= 2)
        errors += QString::fromUtf8(tidy.readAllStandardError());
    return errors;
}

// What `tidy -errors -q` says of a page's nesting and anchors: elements it
// has to close, open or drop, and names defined twice.
QString TidyNestingWarnings(const QString& path)
{
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-errors"), QStringLiteral("-q"), path});
    if (!tidy.waitForFinished() || tidy.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("tidy did not run");
    static const QRegularExpression nesting(QStringLiteral("missing </|implicit|unexpected|nested|already defined"));
    QString warnings;
    for (const QString& line : QString::fromUtf8(tidy.readAllStandardError()).split(u'\n'))
        if (line.contains(nesting))
            warnings += line + u'\n';
    return warnings;
}

// What xmllint's HTML parser finds for an XPath expression in a page.
QString HtmlXPath(const QString& path, const QString& expression)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--xpath"), expression, path});
    lint.waitForFinished();
    return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
}

QStringList Captures(const QByteArray& page, const char* pattern)
{
    QStringList found;
    for (const auto& m : QRegularExpression(QLatin1String(pattern)).globalMatch(QString::fromUtf8(page)))
        found << m.captured(1);
    return found;
}

QStringList PageIds(const QByteArray& page)
{
    return Captures(page, "\\sid=\"([^\"]*)\"");
}

class THtmlSite {
public:
    explicit THtmlSite(const QList<std::pair<QByteArray, QByteArray>>& parts) : FEdition(parts)
    {
        Preferences().HTMLFrames = true;
        Preferences().HTMLSingleFiles = 0;
        Preferences().XMLUTF8 = 0;
    }
    TDatei& D() { return FEdition.D(); }
    TTeiEdition& Edition() { return FEdition; }
    QString Path(const QString& name) const { return FEdition.Out(name); }
    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
    QByteArray Page(const QString& name) const { return ReadAll(Path(name)); }
    bool Export() { return ExportHTMLPages(D(), Path(QStringLiteral("site.htm"))); }
    QStringList Pages() const
    {
        return QDir(FEdition.Out(QString())).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    }
    void ExpectPagesParse() const
    {
        for (const QString& page : Pages()) {
            SCOPED_TRACE(page.toStdString());
            EXPECT_EQ(HtmlPageErrors(Path(page)), QString());
        }
    }

private:
    TTeiEdition FEdition;
};

QByteArray HtmlLines(int32_t count)
{
    QByteArray text;
    for (int32_t i = 1; i <= count; ++i)
        text += (i > 1 ? "\r\n" : "") + QByteArray("line") + QByteArray::number(i) + " word";
    return text;
}

}  // namespace

TEST(HtmlExport, FileSetWithFramesAndPartPages)
{
    THtmlSite site(TeiParts(HtmlLines(3), TeiEntry("1", "line1", "app note"), TeiEntry("3", "line2", "a note")));
    site.D().Format->AppFile(1)->FootnoteStyle = 0;
    site.D().Format->NotFile(1)->FootnoteStyle = 1;
    ASSERT_TRUE(site.Export());
    EXPECT_EQ(site.Pages().join(u' '), QStringLiteral("site.htm site_index.htm site_n1.htm site_na.htm"));
    const QByteArray index = site.Page(QStringLiteral("site_index.htm"));
    EXPECT_TRUE(index.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\""));
    EXPECT_TRUE(index.contains("<frame src=\"site.htm\" name=\"Text\">"));
    const QByteArray main = site.Page(QStringLiteral("site.htm"));
    EXPECT_TRUE(main.contains("<title>site.htm</title>")) << "the title names no folder";
    EXPECT_TRUE(main.contains("<base target=\"Apparatus\">"));
    EXPECT_TRUE(main.contains("bgcolor=\"#ffffc6\" \r\ntext=\"#000000\" \r\nlink=\"#c62d62\" \r\n"
                              "vlink=\"#7d028e\" \r\nalink=\"#ff0000\">"));
    EXPECT_TRUE(site.Page(QStringLiteral("site_n1.htm")).contains("a note"));
    EXPECT_FALSE(site.Page(QStringLiteral("site_na.htm")).contains("a note")) << "a footnote part is not listed per line";
    EXPECT_TRUE(site.Page(QStringLiteral("site_na.htm")).contains("app note"));
    site.ExpectPagesParse();
}

TEST(HtmlExport, WithoutFramesNoFramesetAndNoBase)
{
    THtmlSite site(TeiParts(HtmlLines(2)));
    Preferences().HTMLFrames = false;
    ASSERT_TRUE(site.Export());
    EXPECT_FALSE(site.Exists(QStringLiteral("site_index.htm")));
    for (const QString& page : site.Pages())
        EXPECT_FALSE(site.Page(page).contains("<base")) << page.toStdString();
}

TEST(HtmlExport, CharsetFollowsXmlUtf8)
{
    for (const uint8_t utf8 : {0, 1, 2}) {
        SCOPED_TRACE(int(utf8));
        THtmlSite site(TeiParts("caf\xC3\xA9"));
        Preferences().XMLUTF8 = utf8;
        ASSERT_TRUE(site.Export());
        const QByteArray page = site.Page(QStringLiteral("site.htm"));
        EXPECT_EQ(page.startsWith("\xEF\xBB\xBF"), utf8 == 0);
        EXPECT_TRUE(page.contains(utf8 == 0 ? "charset=UTF-8\"" : "charset=ISO-8859-1\""));
        EXPECT_TRUE(page.contains(utf8 == 0 ? "caf\xC3\xA9" : utf8 == 1 ? "caf&#233;" : "caf&#xE9;"))
            << page.constData();
        site.ExpectPagesParse();
    }
}

TEST(HtmlExport, LineColumnsAndEntryAnchors)
{
    THtmlSite site(TeiParts(HtmlLines(8), TeiEntry("13", "line7", "app entry"), TeiEntry("13", "line7", "note entry")));
    site.D().Format->HTMLChapterAndLine = 3;
    site.D().Format->AppFile(1)->FootnoteStyle = 0;
    site.D().Format->NotFile(1)->FootnoteStyle = 0;
    ASSERT_TRUE(site.Export());
    const QByteArray main = site.Page(QStringLiteral("site.htm"));
    EXPECT_TRUE(main.contains("\r\n&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;7</a>&nbsp;&nbsp;&nbsp;&nbsp;line7"))
        << main.constData();
    EXPECT_TRUE(main.contains("href=\"site_na.htm#na7\""));
    const qsizetype line6 = main.indexOf("&nbsp;6</a>");
    const qsizetype anchor6 = main.lastIndexOf("<a ", line6);
    EXPECT_FALSE(main.mid(anchor6, line6 - anchor6).contains("href")) << "a line without entries";
    const QByteArray notes = site.Page(QStringLiteral("site_na.htm"));
    const qsizetype header = notes.indexOf("<b><a name=\"na7\" id=\"na7\" href=\"site.htm#");
    const qsizetype first = notes.indexOf("entry", header);
    const qsizetype rule = notes.indexOf("<hr width=\"15%\" align=\"left\">", first);
    const qsizetype second = notes.indexOf("entry", rule);
    const qsizetype end = notes.indexOf("<hr>", second);
    EXPECT_TRUE(header >= 0 && first > header && rule > first && second > rule && end > second) << notes.constData();
    EXPECT_EQ(notes.count("<b><a name="), 1);
    EXPECT_EQ(notes.count("<hr>"), 1);
    site.ExpectPagesParse();
}

TEST(HtmlExport, SplittingAtChapters)
{
    THtmlSite site(TeiParts("before\r\n{C\\One\\C}first\r\nmore\r\n{C\\Two\\C}second"));
    Preferences().HTMLSingleFiles = 1;
    ASSERT_TRUE(site.Export());
    EXPECT_EQ(site.Pages().join(u' '),
              QStringLiteral("site.htm site_index.htm site_na.htm site_na1.htm site_na2.htm site_t1.htm site_t2.htm"));
    const QByteArray main = site.Page(QStringLiteral("site.htm"));
    EXPECT_TRUE(main.contains("before"));
    EXPECT_FALSE(main.contains("first"));
    EXPECT_TRUE(main.contains("<a href=\"site_t1.htm\" target=\"_self\">One</a><p>"));
    EXPECT_TRUE(main.contains("<a href=\"site_t2.htm\" target=\"_self\">Two</a><p>"));
    const QByteArray t1 = site.Page(QStringLiteral("site_t1.htm"));
    const QByteArray bar1 = "Previous <a href=\"site.htm\" target=\"_self\">Index</a> "
                            "<a href=\"site_t2.htm\" target=\"_self\">Next</a><p>";
    EXPECT_TRUE(t1.contains(bar1)) << t1.constData();
    EXPECT_TRUE(t1.indexOf(bar1) < t1.indexOf("first"));
    EXPECT_TRUE(t1.contains("more"));
    const QByteArray t2 = site.Page(QStringLiteral("site_t2.htm"));
    EXPECT_TRUE(t2.contains("<a href=\"site_t1.htm\" target=\"_self\">Previous</a> "
                            "<a href=\"site.htm\" target=\"_self\">Index</a> Next<p>"))
        << "the last page links to no next page: " << t2.constData();
    EXPECT_FALSE(t2.contains("site_t3.htm"));
    site.ExpectPagesParse();
}

TEST(HtmlExport, EmptyMainTextWritesHeadAndEndOnly)
{
    THtmlSite site(TeiParts(""));
    ASSERT_TRUE(site.Export());
    for (const QString& name : {QStringLiteral("site.htm"), QStringLiteral("site_na.htm")}) {
        const QByteArray page = site.Page(name);
        EXPECT_TRUE(page.endsWith("alink=\"#ff0000\">\r\n</body>\r\n</html>\r\n")) << page.constData();
    }
    site.ExpectPagesParse();
}

TEST(HtmlExport, ConfirmedAbortDeletesTheCurrentPagesOnly)
{
    // The first line starts split page 1; Abort is confirmed after it.
    THtmlSite site(TeiParts("{C\\One\\C}first\r\nmore"));
    Preferences().HTMLSingleFiles = 1;
    site.Edition().Test().UI().FAbortProgress = true;
    site.Edition().Test().UI().FAnswers = {MsgBox::IdYes};
    EXPECT_FALSE(site.Export());
    EXPECT_EQ(site.Pages().join(u' '), QStringLiteral("site.htm site_index.htm site_na.htm"));
}

// Regression: end tags followed the order in which formats ended
// ("<b><font size=\"+2\">Proemium<p></b></font>"), the anchor of line 7
// and of the footnote mark on word 7 were both "7", the pages linked a
// style sheet that was never written, and links named "Document 2.htm"
// with its blank. Now tidy finds no element to mend and no name twice, and
// every link reaches a page that was written and, with a fragment, the one
// id it names there.
TEST(HtmlExport, PagesNestTheirElementsAndEveryLinkReachesItsAnchor)
{
    QByteArray text = "{Fb+|s160\\Proemium\r\n\\F}" + HtmlLines(16);
    text.replace("line3 word", "line3 word{ N1|I1\\1\\ }");
    THtmlSite site(TeiParts(text, "\r\n", TeiEntry("7", "", "a note")));
    site.D().Format->NotFile(1)->FootnoteStyle = 1;
    ASSERT_TRUE(ExportHTMLPages(site.D(), site.Path(QStringLiteral("Document 2.htm"))));
    ASSERT_TRUE(site.Page(QStringLiteral("Document 2.htm")).contains("Proemium"));
    for (const QString& page : site.Pages()) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_EQ(TidyNestingWarnings(site.Path(page)), QString());
        const QByteArray html = site.Page(page);
        QStringList ids = PageIds(html);
        EXPECT_EQ(ids.removeDuplicates(), 0) << html.constData();
        for (const QString& link : Captures(html, "\\s(?:href|src)=\"([^\"]*)\"")) {
            SCOPED_TRACE(link.toStdString());
            const QString file = link.section(u'#', 0, 0);
            const QString target = file.isEmpty() ? page : QUrl::fromPercentEncoding(file.toUtf8());
            EXPECT_FALSE(file.contains(u' '));
            EXPECT_TRUE(site.Exists(target));
            const QString fragment = link.section(u'#', 1);
            if (!fragment.isEmpty() && site.Exists(target))
                EXPECT_TRUE(PageIds(site.Page(target)).contains(fragment));
        }
    }
}

// Regression: the anchors' labels were looked up by position, and a
// position 30,000 bytes or more after the start of its chapter (here: of
// the text) counted its line from its paragraph: after about 500 lines the
// anchors began again at "line0" and "line1" with every paragraph, and a
// link to such a line landed on an early one. Now each anchor names its
// own line, once, in the order of the lines, and shows that number; links
// from a cross reference and from the notes page reach it.
TEST(HtmlExport, LineAnchorsAreUniqueAndIncreasingInALongText)
{
    QByteArray text;
    for (int i = 1; i <= 1200; ++i)
        text += QByteArray(i > 1 ? "\r\n" : "") + "para" + QByteArray::number(i) + " alpha beta gamma delta epsilon";
    text.replace("para1100 ", "para1100 ultimum ");
    int32_t target = 0;
    {
        THtmlSite probe(TeiParts(text));
        TTxtFile& txt = *probe.D().Format->TxtFile;
        target = txt.Pos2Wort(txt.Search(1, "ultimum"));
    }
    THtmlSite site(TeiParts(text + " {R\xC2\x82" + QByteArray::number(target) + "\\see\\R}",
                            TeiEntry(QByteArray::number(target), "ultimum", "far entry")));
    site.D().Format->HTMLChapterAndLine = 3;
    site.D().Format->AppFile(1)->FootnoteStyle = 0;
    ASSERT_TRUE(site.Export());
    const QByteArray main = site.Page(QStringLiteral("site.htm"));
    const QStringList names = Captures(main, "<a name=\"(line[^\"]*)\"");
    ASSERT_GT(names.size(), 1000);
    QStringList lines, numbers;
    for (qsizetype k = 1; k <= names.size(); ++k) {
        lines << QStringLiteral("line%1").arg(k);
        numbers << QString::number(k);
    }
    EXPECT_EQ(names, lines);
    EXPECT_EQ(Captures(main, "(\\d+)</a>&nbsp;&nbsp;&nbsp;&nbsp;"), numbers);
    EXPECT_EQ(TidyNestingWarnings(site.Path(QStringLiteral("site.htm"))), QString());
    // The cross reference links to the line of its word, counted from the start.
    const qsizetype line = Captures(main.left(main.indexOf("ultimum")), "<a name=\"(line[^\"]*)\"").size();
    EXPECT_EQ(Captures(main, "href=\"site\\.htm#(line[^\"]*)\""), QStringList{QStringLiteral("line%1").arg(line)});
    // So does the entry on that word in the notes page.
    EXPECT_EQ(Captures(site.Page(QStringLiteral("site_na.htm")), "href=\"site\\.htm#(line[^\"]*)\""),
              QStringList{QStringLiteral("line%1").arg(line)});
}

// Regression: the notes and frameset pages were "na.htm" and "index.htm"
// whatever the page was called, so an export replaced a person's own
// index.htm, and the second of two documents exported into one folder took
// over the first one's notes. Now the pages are named after the exported
// page: each export links to its own notes, and neither touches the other's
// pages nor the person's files.
TEST(HtmlExport, TwoExportsInOneFolderKeepTheirOwnPagesAndForeignFiles)
{
    THtmlSite site(TeiParts(HtmlLines(3), TeiEntry("1", "line1", "app note")));
    site.D().Format->AppFile(1)->FootnoteStyle = 0;
    const QByteArray own = "<html><body>My own home page</body></html>\n";
    WriteAll(site.Path(QStringLiteral("index.htm")), own);
    WriteAll(site.Path(QStringLiteral("na.htm")), own);
    ASSERT_TRUE(ExportHTMLPages(site.D(), site.Path(QStringLiteral("ed.htm"))));
    std::map<QString, QByteArray> first;
    for (const QString& page : site.Pages())
        first[page] = site.Page(page);
    ASSERT_TRUE(ExportHTMLPages(site.D(), site.Path(QStringLiteral("crit.htm"))));
    EXPECT_EQ(site.Pages().join(u' '), QStringLiteral("crit.htm crit_index.htm crit_na.htm ed.htm ed_index.htm ed_na.htm "
                                                      "index.htm na.htm"));
    for (const auto& [page, bytes] : first)
        EXPECT_EQ(site.Page(page), bytes) << page.toStdString();
    EXPECT_EQ(site.Page(QStringLiteral("index.htm")), own);
    EXPECT_EQ(site.Page(QStringLiteral("na.htm")), own);
    for (const QString& name : {QStringLiteral("ed"), QStringLiteral("crit")}) {
        SCOPED_TRACE(name.toStdString());
        const QString notes = name + QStringLiteral("_na.htm");
        EXPECT_TRUE(site.Page(name + QStringLiteral(".htm")).contains("href=\"" + notes.toUtf8() + "#na1\""));
        EXPECT_TRUE(site.Page(name + QStringLiteral("_index.htm")).contains("<frame src=\"" + notes.toUtf8() + '"'));
        EXPECT_EQ(Captures(site.Page(notes), "href=\"([^\"#]*)#"), QStringList{name + QStringLiteral(".htm")});
    }
    EXPECT_TRUE(site.Edition().Test().UI().FBoxes.empty());
    site.ExpectPagesParse();
}

// A file under a page's name that no export of this page wrote is replaced
// only on Yes; No (what a batch run answers) writes nothing at all. The
// pages of an earlier export of the same page are replaced without a word.
TEST(HtmlExport, ForeignFileUnderAPageNameIsReplacedOnlyOnYes)
{
    const QByteArray foreign = "<html><head><title>site.htm Notes</title></head><body>mine</body></html>\n";
    struct {
        const char* name;
        std::deque<int32_t> answers;
        bool exported;
    } cases[] = {
        {"No keeps the file and writes no page", {MsgBox::IdNo}, false},
        {"Yes replaces it", {MsgBox::IdYes}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlSite site(TeiParts(HtmlLines(2), TeiEntry("1", "line1", "app note"), TeiEntry("3", "line2", "a note")));
        site.D().Format->AppFile(1)->FootnoteStyle = 0;
        site.D().Format->NotFile(1)->FootnoteStyle = 1;
        WriteAll(site.Path(QStringLiteral("site_na.htm")), foreign);
        WriteAll(site.Path(QStringLiteral("site_n1.htm")), foreign);
        TRecordingInteraction& ui = site.Edition().Test().UI();
        ui.FAnswers = c.answers;
        EXPECT_EQ(site.Export(), c.exported);
        ASSERT_EQ(ui.FBoxes.size(), 1u);
        EXPECT_TRUE(ui.FBoxes[0].text.contains(QStringLiteral("/site_na.htm\n"))) << ui.FBoxes[0].text.toStdString();
        EXPECT_TRUE(ui.FBoxes[0].text.endsWith(QStringLiteral("/site_n1.htm\n\nReplace them? No exports nothing.")))
            << ui.FBoxes[0].text.toStdString();
        EXPECT_EQ(ui.FBoxes[0].flags & MsgBox::DefButton2, uint32_t(MsgBox::DefButton2)) << "No is the default";
        EXPECT_EQ(site.Page(QStringLiteral("site_na.htm")) == foreign, !c.exported);
        EXPECT_EQ(site.Page(QStringLiteral("site_n1.htm")) == foreign, !c.exported);
        EXPECT_EQ(site.Exists(QStringLiteral("site.htm")), c.exported);
        EXPECT_EQ(site.Exists(QStringLiteral("site_index.htm")), c.exported);
        EXPECT_EQ(QDir(site.Path(QString())).entryList({QStringLiteral("QRX*.TMP")}), QStringList());
        if (c.exported) {
            ui.FBoxes.clear();
            EXPECT_TRUE(site.Export()) << "the export's own pages go without a question";
            EXPECT_TRUE(ui.FBoxes.empty());
        }
    }
}

// Split pages are claimed as they begin: No at the first one keeps it and
// leaves the main page as it was.
TEST(HtmlExport, ForeignFileUnderASplitPageNameIsKeptOnNo)
{
    THtmlSite site(TeiParts("before\r\n{C\\One\\C}first"));
    Preferences().HTMLSingleFiles = 1;
    const QByteArray foreign = "my first chapter\n";
    WriteAll(site.Path(QStringLiteral("site.htm")), "the earlier page\n");
    WriteAll(site.Path(QStringLiteral("site_t1.htm")), foreign);
    site.Edition().Test().UI().FAnswers = {MsgBox::IdNo};
    EXPECT_FALSE(site.Export());
    EXPECT_EQ(site.Page(QStringLiteral("site_t1.htm")), foreign);
    EXPECT_EQ(site.Page(QStringLiteral("site.htm")), "the earlier page\n");
    EXPECT_FALSE(site.Exists(QStringLiteral("site_na1.htm")));
}

// Regression: a line's anchor was named by the label of the position three
// bytes before its end, which for an empty line lies on the line before:
// verse lines "prima", "", "", "quarta" were anchored line1, line1, line2,
// line4, and entries linked to the wrong line. Each anchor now names its
// own line, once.
TEST(HtmlExport, EmptyLinesGetAnchorsOfTheirOwn)
{
    THtmlSite site(TeiParts("prima linea\r\n\r\n\r\nquarta linea\r\nquinta"));
    ASSERT_TRUE(site.Export());
    const QByteArray main = site.Page(QStringLiteral("site.htm"));
    EXPECT_EQ(Captures(main, "<a name=\"(line[^\"]*)\""),
              QStringList({"line1", "line2", "line3", "line4", "line5"}));
    EXPECT_EQ(PageIds(main), QStringList({"line1", "line2", "line3", "line4", "line5"}));
}

// Regression: an entry was written under every line it touched, so a
// lemma over two paragraphs stood twice in the notes page and one over
// five lines five times. Each entry now stands once, under the
// first line of its lemma.
TEST(HtmlExport, AnEntryOverSeveralLinesStandsOnceUnderItsFirstLine)
{
    THtmlSite site(TeiParts("prima linea\r\nupsilon\r\nphi\r\nchi\r\npsi\r\nomega\r\nultima linea",
                            TeiEntry("1-2", "linea upsilon", "over two paragraphs") +
                                TeiEntry("2-6", "upsilon omega", "tace A") + TeiEntry("7", "ultima", "last")));
    site.D().Format->AppFile(1)->FootnoteStyle = 0;
    ASSERT_TRUE(site.Export());
    const QByteArray notes = site.Page(QStringLiteral("site_na.htm"));
    EXPECT_EQ(notes.count("over two paragraphs"), 1) << notes.constData();
    EXPECT_EQ(notes.count("tace A"), 1) << notes.constData();
    EXPECT_EQ(notes.count("last"), 1) << notes.constData();
    // Under the headers of lines 1, 2 and 7, and no other.
    EXPECT_EQ(Captures(notes, "<a name=\"(na[0-9]+)\""), QStringList({"na1", "na2", "na7"}));
    ExpectSnippetsInOrder(notes, {"name=\"na1\"", "over two paragraphs", "name=\"na2\"", "tace A", "name=\"na7\"",
                                  "last"});
    site.ExpectPagesParse();
}

// Right-to-left text is marked with its direction, not with an override
// of the bidirectional order: a browser then shows the Latin words and the
// numbers in a Hebrew or Arabic line as they are written ("Ruth 1:1",
// "1948"), not backwards. xmllint reads where each text stands.
TEST(HtmlExport, RightToLeftTextKeepsTheOrderOfLatinAndNumbers)
{
    struct {
        const char* name;
        QByteArray text;
        QByteArray notes;
        const char* page;
        const char* rightToLeft;  // a text that stands inside dir="rtl"
        const char* leftToRight;  // one that does not ("" none)
    } cases[] = {
        {"a right-to-left paragraph", "Gallia\r\n\xD7\x95\xD7\x99\xD7\x94\xD7\x99 (Ruth 1:1) 1948{P\\AR|Fr+||\\P}\r\nfinis",
         "\r\n", "site.htm", "Ruth 1:1", "Gallia"},
        {"a right-to-left span in a left-to-right line",
         "Gallia {Fr+\\\xD8\xA8\xD8\xB3\xD9\x85 12 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87\\F} est", "\r\n", "site.htm",
         "12", "est"},
        {"a right-to-left note",
         "Gallia est", TeiEntry("1", "est", "\xD7\x91\xD7\xA8\xD7\x90 Gen 1:1 {Fr+\\\xD7\x91\xD7\xA8\xD7\x90 3\\F}"),
         "site_n1.htm", "\xD7\x91\xD7\xA8\xD7\x90 3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlSite site(TeiParts(c.text, "\r\n", c.notes));
        site.D().Format->NotFile(1)->FootnoteStyle = 1;  // a page of its own
        ASSERT_TRUE(site.Export());
        const QString page = site.Path(QString::fromLatin1(c.page));
        const QByteArray html = ReadAll(page);
        EXPECT_FALSE(html.contains("<bdo")) << html.constData();
        EXPECT_EQ(HtmlXPath(page, QStringLiteral("count(//bdo)")), QStringLiteral("0"));
        EXPECT_TRUE(HtmlXPath(page, QStringLiteral("string(//*[@dir='rtl'])")).contains(QString::fromUtf8(c.rightToLeft)))
            << html.constData();
        if (*c.leftToRight != 0)
            EXPECT_EQ(HtmlXPath(page, QStringLiteral("count(//*[@dir='rtl'][contains(., '%1')])").arg(QLatin1String(c.leftToRight))),
                      QStringLiteral("0"));
        site.ExpectPagesParse();
    }
}
