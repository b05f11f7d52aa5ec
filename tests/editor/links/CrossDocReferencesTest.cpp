/*
 * Runs fields for references between documents against anchors, pages and notes that the tests set
 * up themselves, and compares the text, target or export they produce. The number after "{T" picks
 * the kind: 1 for lines, 2 for footnotes, 3 for index numbers. D names the target, 0 being the own
 * document and n the n-th entry of the document's DocRefFiles; R names the anchor or note. The
 * update tests follow one path: the fixture builds the text, the test fills the anchor's tag,
 * fetches the field by its opening, and Update returns the new content. The other tests cover
 * parameters, defaults, finding, pasting, TEI and the copy dialog.
 */
#include "tests/editor/links/LinkTestSupport.h"

#include "core/files/TQRXIniFile.h"
#include "core/files/TXMLFile.h"
#include "core/TPreferences.h"
#include "core/tables/UniqueIds.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDChildBas.h"
#include "editor/fields/TEditorFieldServices.h"
#include "editor/fields/TFieldKind.h"
#include "editor/links/TCrossDocFootnoteReference.h"
#include "editor/links/TCrossDocIndexReference.h"
#include "editor/links/TCrossDocLineReference.h"
#include "editor/links/TLinkDialogs.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A line reference to anchor "t" of the own document with the given
// parameters after the tag, "~" as Bis.
QByteArray LineRef(const QByteArray& params)
{
    // The parameters are appended as they come, so they have to bring their own leading bar:
    // "|U0|C+" gives "{T1|D0|Rt|-~|U0|C+\##\T}". The "##" is only the old content.
    return "{T1|D0|Rt|-~" + params + "\\##\\T}";
}

// The target's chapter-and-line label of the word.
QByteArray Label(TLinkFixture& t, const char* word)
{
    QByteArray label;
    t.F()->Pos2ChapterZeilenNr(t.At(word), label, 0, true);
    return label;
}

// The array starts empty, so a field that writes nothing into it comes back equal to QByteArray().
// The tests for unknown anchors, unknown notes and missing files rely on this.
QByteArray Update(TTextField& field)
{
    QByteArray s;
    field.GetUpdate(true, s);
    return s;
}

// The callback only adds what a field's ToXML writes; the TEI element around it, the word "text"
// and the closing ref come from here, so that the result can be checked as a whole document.
QByteArray Xml(const std::function<void(TXMLFile&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer while its buffer still exists and before the bytes are
        // returned.
        TXMLFile xml(buffer);
        xml.ATag("TEI", XmlTag::Opening, 0);
        write(xml);
        xml.AppendWProcess(QStringLiteral("text"));
        xml.ATag("ref", XmlTag::Closing, 4);
        xml.ATag("TEI", XmlTag::Closing, 0);
        xml.Close();
    }
    return bytes;
}

}  // namespace

// Chapter mode composes the labels of both anchors: one line gives label1,
// another chapter the whole label2, the same chapter only its line.
TEST(CrossDocReferences, ChapterMode)
{
    // Chapter 1 has two lines and chapter 2 follows. The three references are addressed by their
    // order in the text: 0 with chapter and line, 1 without the chapter, 2 with the second line of
    // a broken word switched off.
    TLinkFixture t("{C\\1\\C}alpha one\r\nbeta two\r\n{C\\2\\C}gamma\r\nsee " + LineRef("|U0|C+|L+|2+") +
                   " x\r\n" + "chapterless " + LineRef("|U0|C-|L+|2+") + "\r\n" + "broken " +
                   LineRef("|U0|C+|L+|2-") + "\r\n");
    // A null "to" stands for a reference with one anchor. For "alpha" to "beta" the labels are 1,1
    // and 1,2; the chapter is the same, so only the 2 follows the "~" and the result is "1,1~2".
    struct {
        const char* name;
        const char* from;
        const char* to;
        int field;
        QByteArray expected;
    } cases[] = {
        {"one line", "alpha", "one", 0, "1,1"},
        {"two chapters: all of label2", "alpha", "gamma", 0, "1,1~" + Label(t, "gamma")},
        {"one chapter, two lines", "alpha", "beta", 0, "1,1~2"},
        {"line part only", "beta", nullptr, 1, "2"},
        {"one word over two lines, second line not quoted", "alpha", "alpha", 2, "1,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUmbruchTag& tag = t.Tag("t");
        tag.A1 = t.At(c.from);
        // The offset of 2 puts the second anchor inside its word instead of at its start; -1 means
        // that there is no second anchor.
        tag.A2 = c.to ? t.At(c.to) + 2 : -1;
        auto field = t.Field<TCrossDocLineReference>("{T1", c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(Update(*field), c.expected);
        tag.A2 = -1;
    }
}

// Unknown anchors change nothing; a known one without a place is a broken link.
TEST(CrossDocReferences, UnknownAndBrokenAnchors)
{
    TLinkFixture t("see " + LineRef("|U0|C+|L+") + "\r\n");
    auto field = t.Field<TCrossDocLineReference>("{T1");
    // The document has no tag "t" yet, so the field leaves its content alone instead of reporting
    // a broken link.
    EXPECT_EQ(Update(*field), QByteArray());
    // Asking for the tag is enough to enter it. It has neither text positions nor pages, so
    // chapter mode and, with Use set to 1, page mode both report the broken link.
    t.Tag("t");
    EXPECT_EQ(Update(*field), BrokenLinkText);
    field->Use = 1;
    EXPECT_EQ(Update(*field), BrokenLinkText);
}

// Page mode: page, separator and line in the target's styles, ranges with
// Bis, and two lines in a row written with the sequens where the setting
// asks for it.
TEST(CrossDocReferences, PageMode)
{
    // Field 0 brings its own separator ":", field 1 takes the document's, which is set to "/"
    // below, and field 2 leaves out the lines. The period right behind field 1 is there to meet
    // the one that ends the sequens.
    TLinkFixture t("a " + LineRef("|U1|C+|L+|SS:|SD-") + " x\r\nb " + LineRef("|U1|C+|L+|SD+") + ".\r\nc " +
                   LineRef("|U1|C+|L-") + " x\r\n");
    TTxtFile& own = *t.F();
    own.CrossRefStrPage = QStringLiteral("p. ");
    own.Sequens = QStringLiteral(" f.");
    t.D->Format->KapitelBeistrich = QStringLiteral("/");
    // Gives the pages 1 to 13 their own index as page number, so the numbers in the table, 13
    // being the highest, appear unchanged in the results.
    for (int32_t p = 1; p <= 13; ++p)
        t.D->Umbruch->GetPages(p).Page = p;
    struct {
        const char* name;
        int field;
        int32_t P1, PZ1, P2, PZ2;
        bool nextLine;
        QByteArray expected;
    } cases[] = {
        {"one line", 0, 4, 7, -1, -1, true, "p. 4:7"},
        {"two lines in a row with the setting", 0, 4, 7, 4, 8, true, "p. 4:7 f."},
        {"the final period dropped before one", 1, 4, 7, 4, 8, true, "p. 4/7 f"},
        {"two lines in a row without the setting", 0, 4, 7, 4, 8, false, "p. 4:7"},
        {"a range on one page", 0, 4, 7, 4, 12, true, "p. 4:7~12"},
        {"a range over two pages", 0, 4, 7, 5, 2, true, "p. 4:7~5:2"},
        {"the document's separator", 1, 4, 7, 5, 2, true, "p. 4/7~5/2"},
        {"pages in a row without lines", 2, 12, -1, 13, -1, true, "p. 12 f."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same tag serves all cases, so all four values are overwritten on each pass. Its text
        // positions stay unset: page mode works from the pages alone.
        TUmbruchTag& tag = t.Tag("t");
        tag.P1 = c.P1;
        tag.PZ1 = c.PZ1;
        tag.P2 = c.P2;
        tag.PZ2 = c.PZ2;
        own.NumberNextLine = c.nextLine ? 1 : 0;
        auto field = t.Field<TCrossDocLineReference>("{T1", c.field);
        EXPECT_EQ(Update(*field), c.expected);
    }
    own.Sequens.clear();
    TUmbruchTag& tag = t.Tag("t");
    tag.P1 = tag.P2 = 4;
    tag.PZ1 = 7;
    tag.PZ2 = 8;
    own.NumberNextLine = 1;
    EXPECT_EQ(Update(*t.Field<TCrossDocLineReference>("{T1")), "p. 4:7~8") << "no sequens: the range";
}

// Every field reads back as written, bars, braces and carets included.
TEST(CrossDocReferences, ParametersReadBack)
{
    TLinkFixture t("x\r\n");
    // Position -1 ties the field to no place in the text, which is enough for writing and reading
    // parameters.
    TCrossDocLineReference r(t.F(), -1);
    r.Doc = 3;
    // The tag, the separator and Bis hold the very characters that delimit parameters and fields,
    // so they survive only if GetParam escapes them and ParseParams undoes it.
    r.Tag = "a|b{c}^d\\e";
    r.Use = 1;
    r.Chapter = false;
    r.Lines = true;
    r.Separator = "s|p";
    r.Bis = "^_|^_";
    r.SeparatorDefault = false;
    r.BrokenWord2Lines = false;
    TCrossDocLineReference back(t.F(), -1);
    back.ParseParams(r.GetParam());
    EXPECT_EQ(back.GetParam(), r.GetParam());
    // Equal parameter strings alone would not show a value that was lost in writing, so the single
    // values are compared as well.
    EXPECT_EQ(back.Tag, r.Tag);
    EXPECT_EQ(back.Separator, r.Separator);
    EXPECT_EQ(back.Bis, r.Bis);
    EXPECT_EQ(back.Doc, 3);
    EXPECT_EQ(back.Use, 1);
    EXPECT_FALSE(back.Chapter || back.SeparatorDefault || back.BrokenWord2Lines);
    EXPECT_TRUE(r.GetParam().startsWith("1|D3|R"));

    TCrossDocFootnoteReference f(t.F(), -1);
    // A note id is written in letters, and a value that begins with a digit is read as decimal.
    // The second form also leaves out D, which the parser accepts.
    f.ParseParams("2|D1|R" + IdToLetters(4711));
    EXPECT_EQ(f.Ref, 4711);
    EXPECT_EQ(f.GetParam(), "2|D1|R" + IdToLetters(4711));
    f.ParseParams("2|R12");
    EXPECT_EQ(f.Ref, 12) << "a digit first: decimal";
}

// Stored defaults lie over the built-in ones; "Remember settings" stores them.
TEST(CrossDocReferences, Defaults)
{
    TLinkFixture t("x\r\n");
    // Built before anything is stored, so it shows the built-in values. The default Bis is an en
    // dash between two hair spaces.
    TCrossDocLineReference builtIn(t.F(), -1);
    EXPECT_EQ(builtIn.Use, 0);
    EXPECT_TRUE(builtIn.Chapter && builtIn.Lines && builtIn.SeparatorDefault && builtIn.BrokenWord2Lines);
    EXPECT_EQ(builtIn.Bis, QStringLiteral("\u200A\u2013\u200A").toUtf8());

    // Only Use and Chapter are stored. A field reads the settings when it is constructed, and what
    // they don't mention, here Lines, keeps its built-in value.
    Settings().WriteAnsiString(QStringLiteral("Preferences"), QStringLiteral("CrossDocLineRef"), "|U1|C-");
    TCrossDocLineReference stored(t.F(), -1);
    EXPECT_EQ(stored.Use, 1);
    EXPECT_FALSE(stored.Chapter);
    EXPECT_TRUE(stored.Lines);

    stored.Lines = false;
    // The whole state is stored, so the next field gets the changed Lines together with the
    // Chapter value that came from the earlier settings.
    stored.WriteDefault();
    TCrossDocLineReference later(t.F(), -1);
    EXPECT_FALSE(later.Lines);
    EXPECT_FALSE(later.Chapter);
}

// Index references: the range's index number, the placeholder for anchors
// in the wrong order, nothing while the target is not open (reported once).
TEST(CrossDocReferences, IndexReferences)
{
    TLinkFixture t("und er und sie\r\nsee {T3|D0|Rt\\##\\T} and {T3|D1|Rt\\old\\T}\r\n");
    TUmbruchTag& tag = t.Tag("t");
    // Both anchors lie in the second "und" of the first line, so the index number has to contain a
    // 2.
    tag.A1 = t.At("und", 1);
    tag.A2 = tag.A1 + 2;
    auto field = t.Field<TCrossDocIndexReference>("{T3");
    const QByteArray number = Update(*field);
    EXPECT_TRUE(number.contains('2')) << number.constData();
    EXPECT_FALSE(number.contains('*'));
    // Three bytes back is the start of "er", so the second anchor now precedes the first and the
    // placeholder takes the place of a number.
    tag.A2 = tag.A1 - 3;
    EXPECT_EQ(Update(*field), "{Fv+\\*\\F}");

    // D1 in the second reference means the first entry of this list, a file that does not exist.
    t.D->Format->DocRefFiles << t.fx.Context().TempFolder() + QStringLiteral("/absent.qrx");
    auto missing = t.Field<TCrossDocIndexReference>("{T3", 1);
    Dateien().ClearComplaints();
    // Complaints are collected in a list shared through Dateien(), hence the clearing before and
    // after. Two failed updates must leave a single entry.
    Dateien().GatherComplaints();
    EXPECT_EQ(Update(*missing), QByteArray());
    EXPECT_EQ(Update(*missing), QByteArray());
    EXPECT_EQ(Dateien().Missing(), QStringList({t.fx.Context().TempFolder() + QStringLiteral("/absent.qrx")}));
    Dateien().ClearComplaints();
}

// Footnote references show the target's mark of the note and go to it.
TEST(CrossDocReferences, FootnoteReferences)
{
    const QByteArray id = IdToLetters(7);
    // The second mark and the reference "R1" carry the same id. The update takes the number out of
    // the field nested in the mark, giving "2", and the search must stop at the mark, the second
    // "{ ", and not at the reference.
    TLinkFixture t("a{ |N1|DB\\x\\ }b{ |N2|D" + id + "\\{F|b+\\2\\F}\\ }c{ |R1|D" + id + "\\2\\ }\r\nsee {T2|D0|R" + id +
                   "\\##\\T}\r\n");
    auto field = t.Field<TCrossDocFootnoteReference>("{T2");
    EXPECT_EQ(Update(*field), "2");
    ASSERT_TRUE(field->FindTarget());
    EXPECT_EQ(t.F()->Wnd->PosAtCaret(), t.At("{ ", 1));
    EXPECT_EQ(t.F()->Wnd->PosAtMark(), -1);
    field->Ref = 99;
    EXPECT_EQ(Update(*field), QByteArray());
    EXPECT_FALSE(field->FindTarget());
}

// The anchor is looked up in the parts; a second one close behind makes
// the selection, one further away does not.
TEST(CrossDocReferences, FindAnchor)
{
    // The two "t" anchors are two letters apart, while more than 4100 bytes separate the two "far"
    // anchors, so only the first pair may become a selection. No anchor is called "none".
    const QByteArray filler(4100, 'w');
    TLinkFixture t("a{Q\\r:t\\Q}bc{Q\\r:t\\Q}d\r\n" + filler + "\r\nz{Q\\r:far\\Q}y\r\n" + filler +
                   "\r\n{Q\\r:far\\Q}\r\nsee {T1|D0|Rt\\##\\T} {T1|D0|Rfar\\##\\T} {T1|D0|Rnone\\##\\T}\r\n");
    TDChildBas& w = *t.F()->Wnd;
    ASSERT_TRUE(t.Field<TCrossDocLineReference>("{T1")->FindTarget());
    EXPECT_EQ(w.PosAtCaret(), t.At("{Q"));
    EXPECT_EQ(w.PosAtMark(), t.At("{Q", 1));
    ASSERT_TRUE(t.Field<TCrossDocLineReference>("{T1", 1)->FindTarget());
    EXPECT_EQ(w.PosAtCaret(), t.At("{Q\\r:far"));
    EXPECT_EQ(w.PosAtMark(), -1);
    t.fx.Context().UI().FBeeps = 0;
    // The command counts as handled, answer 1, even though the search fails; the failure shows
    // only in the beep.
    EXPECT_EQ(t.Field<TCrossDocLineReference>("{T1", 2)->Perform(41057), 1);
    EXPECT_EQ(t.fx.Context().UI().FBeeps, 1) << "nothing found: the warning beep";
}

// Pasting re-enters the source's target in the own list; the copy carries
// the own path.
TEST(CrossDocReferences, PasteAndCopy)
{
    // In x, D0 means x itself. Pasted into y unchanged it would point to y, so OnPaste enters x's
    // path in y's list and turns D0 into D1.
    TLinkFixture x("in x {T1|D0|Rt\\##\\T}\r\n", QStringLiteral("x.qrx"));
    TDatei* y = x.Open("in y\r\n", QStringLiteral("y.qrx"));
    auto field = x.Field<TCrossDocLineReference>("{T1");
    const QByteArray block = field->GetCopyHandle();
    EXPECT_TRUE(block.contains("FilePath=")) << block.constData();
    EXPECT_TRUE(block.contains("{T1|D0|Rt")) << block.constData();

    TTxtFile& yText = *y->Format->TxtFile;
    yText.Insert(0, 1, "{T1|D0|Rt\\##\\T}");
    std::unique_ptr<TTextField> pasted = TTextField::Get(yText, yText.Search(0, "{T1"));
    pasted->OnPaste(*x.D);
    EXPECT_EQ(y->Format->DocRefFiles, QStringList({x.D->PathName()}));
    EXPECT_TRUE(yText.GetAnsiString(0, yText.PosLast() - 1).contains("{T1|D1|Rt")) << "D rewritten";

    std::unique_ptr<TTextField> back = TTextField::Get(*x.F(), x.At("{T1"));
    // The opposite way: entry 1 of the source's list is the path of the document that receives the
    // field, so the number has to return to 0 instead of naming the document as a foreign one.
    dynamic_cast<TCrossDocReference&>(*back).Doc = 1;
    x.D->Format->DocRefFiles << x.D->PathName();
    back->OnPaste(*x.D);
    EXPECT_EQ(dynamic_cast<TCrossDocReference&>(*back).Doc, 0) << "the own path is 0";
}

// TEI: targets with the file part and the anchor, open or empty by the
// milestone setting; the import gives the reference back.
TEST(CrossDocReferences, TEIForms)
{
    // The first tag contains a space. A TEI target is a list separated by spaces, so the export
    // has to write "t+a" for it, or one pointer would read as two.
    TLinkFixture t("see {T1|D0|Rt a\\##\\T} {T1|D1|Rt\\##\\T} {T2|D1|R" + IdToLetters(5) + "\\##\\T}\r\n");
    t.D->Format->DocRefFiles << t.fx.Context().TempFolder() + QStringLiteral("/sub/other.qrx");
    for (uint8_t milestones : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(milestones);
        Preferences().XMLMilestones = milestones;
        // For these settings ToXML leaves the ref open around the text and returns true; for 0 and
        // 3 it writes an empty element and returns false.
        const bool open = milestones == 1 || milestones == 2 || milestones == 4;
        bool inside = false;
        const QByteArray xml = Xml([&](TXMLFile& f) { inside = t.Field<TCrossDocLineReference>("{T1")->ToXML(f); });
        EXPECT_EQ(inside, open);
        EXPECT_TRUE(xml.contains("target=\"#r-t+a #r-t+a-e\"")) << xml.constData();
        EXPECT_TRUE(xml.contains("rend=\"line\"")) << xml.constData();
        EXPECT_EQ(XmlLintErrors(xml).toStdString(), "") << xml.constData();
    }
    // With this value the target keeps only the file name: "/sub/other.qrx" becomes "other.xml",
    // without the folder.
    Preferences().XMLPaths = 0;
    const QByteArray other = Xml([&](TXMLFile& f) { t.Field<TCrossDocLineReference>("{T1", 1)->ToXML(f); });
    EXPECT_TRUE(other.contains("target=\"other.xml#r-t other.xml#r-t-e\"")) << other.constData();
    const QByteArray note = Xml([&](TXMLFile& f) { EXPECT_TRUE(t.Field<TCrossDocFootnoteReference>("{T2")->ToXML(f)); });
    EXPECT_TRUE(note.contains("target=\"other.xml#fr5\" rend=\"footnote\"")) << note.constData();
    EXPECT_EQ(XmlLintErrors(note).toStdString(), "") << note.constData();
    // The loop left the setting at 4 and the two exports above ran with it; the imports below run
    // with 0.
    Preferences().XMLMilestones = 0;

    // The import undoes the export: "r-" and the "-e" of the end pointer are removed, which leaves
    // "anchor", and the file part is entered in DocRefFiles. Doc counts from 1, hence the index
    // Doc - 1.
    std::unique_ptr<TTextField> line =
        FieldRegistry::FromTEI(t.F(), "ref target=\"dir/b.xml#r-anchor dir/b.xml#r-anchor-e\" rend=\"line\"");
    auto* l = dynamic_cast<TCrossDocLineReference*>(line.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Tag, "anchor");
    EXPECT_EQ(t.D->Format->DocRefFiles.value(l->Doc - 1), QStringLiteral("dir/b.xml"));
    // A target without a file part refers to the own document, so Doc is 0.
    std::unique_ptr<TTextField> own = FieldRegistry::FromTEI(t.F(), "ref target=\"#r-x\" rend=\"line\"");
    ASSERT_NE(dynamic_cast<TCrossDocLineReference*>(own.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TCrossDocLineReference*>(own.get())->Doc, 0);
    std::unique_ptr<TTextField> foot = FieldRegistry::FromTEI(t.F(), "ref target=\"c.xml#fn12\" rend=\"footnote\"");
    auto* n = dynamic_cast<TCrossDocFootnoteReference*>(foot.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Ref, 12);
    // A note number of 0 and a target without "#" give no field at all.
    EXPECT_EQ(FieldRegistry::FromTEI(t.F(), "ref target=\"c.xml#fn0\" rend=\"footnote\""), nullptr);
    EXPECT_EQ(FieldRegistry::FromTEI(t.F(), "ref target=\"nohash\" rend=\"line\""), nullptr);
}

namespace {

// Stands in for the link dialog: it counts its calls, changes one value so that the edit can be
// recognised in the copied block, and answers as Accept says.
class TAcceptingDialogs : public TLinkDialogs {
public:
    bool CrossDocReference(TCrossDocLineReference& R) override
    {
        ++Shown;
        R.Use = 1;
        return Accept;
    }
    int Shown = 0;
    bool Accept = true;
};

}  // namespace

// "Copy cross-document reference": the line reference from its dialog, the
// index reference without one, both as blocks naming the own document.
TEST(CrossDocReferences, CopyThroughTheFieldServices)
{
    TLinkFixture t("text\r\n");
    auto dialogs = std::make_unique<TAcceptingDialogs>();
    // The reference is taken before ownership passes to Install, because the pointer is empty
    // afterwards.
    TAcceptingDialogs& rec = *dialogs;
    TLinkDialogs::Install(std::move(dialogs));
    TEditorFieldServices services;
    QByteArray data;
    ASSERT_TRUE(services.CrossDocReferenceDialog(*t.F(), 0, "abc", data));
    EXPECT_EQ(rec.Shown, 1);
    EXPECT_TRUE(data.contains("{T1|D0|Rabc|U1|")) << data.constData();
    EXPECT_TRUE(data.contains("FilePath=")) << data.constData();
    ASSERT_TRUE(services.CrossDocReferenceDialog(*t.F(), 1, "abc", data));
    // Still 1: the index reference, kind 1 in this call, was made without asking the dialog.
    EXPECT_EQ(rec.Shown, 1);
    EXPECT_TRUE(data.contains("{T3|D0|Rabc\\")) << data.constData();
    // A cancelled dialog must make the service return false, although the dialog has already
    // changed the reference.
    rec.Accept = false;
    EXPECT_FALSE(services.CrossDocReferenceDialog(*t.F(), 0, "abc", data));
    // Takes the dialog out again; rec refers to the installed object and must not be used after
    // this.
    TLinkDialogs::Install(nullptr);
}
