/*
 * Exercises the citation field ({T10 ... \T}) and the bibliography list field ({E11 ... \E}),
 * which live in a document's text as markup. Most tests build a TBiblioFieldScene, put markup
 * before a word, fetch the field object out of the text and compare its items, the rewritten text,
 * the undo step or the XML. The scene supplies the recording processor and the scripted dialogs;
 * the object host and the popup menu are global, so the test that uses them has to reset them. In
 * the TEI group, entries are written as structured XML only after SetXMLAsText(false),
 * CollectUsedItems and PrepareXMLExport, in that order.
 */
#include "tests/editor/bibliography/BiblioFieldTestSupport.h"

#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "dialogs/bibliography/TBiblioListDlg.h"
#include "dialogs/bibliography/TBiblioRefDlg.h"
#include "document/format/TDateiFormat.h"
#include "editor/bibliography/TBiblioList.h"
#include "editor/bibliography/TBiblioReference.h"
#include "editor/intext/TObjPopupMenu.h"
#include "editor/intext/TTextObjectHost.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSource.h"
#include "reference/biblio/TBiblioFields.h"
#include "tests/editor/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <functional>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Answers the delete confirmation without a window.
class TAnsweringObjectHost : public TTextObjectHost {
public:
    explicit TAnsweringObjectHost(bool yes) : FYes(yes) {}
    // Keeps caption and text joined by ": " in the order of the questions, so a test can compare
    // the whole series at once. The answer is the same for each question.
    bool Confirm(const QString& Caption, const QString& Text) override
    {
        Asked << Caption + ": " + Text;
        return FYes;
    }
    // Shows nothing, so a popup cannot block the test; the entries are read from
    // TObjPopupMenu::Current() instead.
    void PopupMenu(QMenu&, QPoint) override {}
    bool FYes;
    QStringList Asked;
};

// Installs the host globally and hands back a reference for reading Asked. The reference is taken
// before the move, because the local pointer is null afterwards, and it is good only as long as
// this host stays installed.
TAnsweringObjectHost& BiblioFieldAnswerDeletes(bool yes)
{
    auto host = std::make_unique<TAnsweringObjectHost>(yes);
    TAnsweringObjectHost& ref = *host;
    TTextObjectHost::Install(std::move(host));
    return ref;
}

// Flattens the items to one comparable string: key, locator type, locator, prefix and suffix in
// brackets, then S for a suppressed author and O for author only, with '-' where a flag is off. An
// item "kim2012" of type 9 with only suppressAuthor set gives "kim2012 9: [|] S-".
QString BiblioFieldItems(const TBiblioReference& c)
{
    QStringList out;
    for (int32_t i = 0; i < c.GetCount(); ++i) {
        const TBiblioReferenceItem& item = *c.Item(i);
        out << item.Key + u' ' + QString::number(int(item.LocType)) + u':' + item.Loc + QStringLiteral(" [") +
                   item.Prefix + u'|' + item.Suffix + QStringLiteral("] ") + (item.suppressAuthor ? u'S' : u'-') +
                   (item.authorOnly ? u'O' : u'-');
    }
    return out.join(QStringLiteral(", "));
}

// Wraps what write produces in a TEI root and one paragraph, so that a fragment of inline elements
// forms a complete document that XmlLintErrors can check.
QByteArray BiblioFieldXml(const std::function<void(TXMLFile&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the buffer is read, so nothing can reach the
        // buffer after its bytes are returned.
        TXMLFile xml(buffer);
        xml.Append("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>");
        write(xml);
        xml.Append("</p></TEI>");
        xml.Close();
    }
    return buffer.data();
}

}  // namespace

TEST(BiblioFields, ParametersTravelInTheText)
{
    TBiblioFieldScene s("Gallia est omnis divisa\r\n");
    // Position -1 makes a field that does not stand in the text; it can be filled and asked for
    // its parameters without changing the document.
    TBiblioReference c(s.t.F(), -1);
    EXPECT_EQ(c.Biblio, s.B);  // the active bibliography
    // The bar in smith|1999 is also the character that separates parameters, so this key comes
    // back whole only if writing and reading agree on the escaping.
    for (const char* key : {"doe2005", "smith|1999", "kim2012"})
        c.AddItem(QString::fromLatin1(key));
    c.Item(1)->Loc = QStringLiteral("12-14");
    c.Item(1)->LocType = 3;
    c.Item(1)->Prefix = QStringLiteral("see ");
    c.Item(2)->suppressAuthor = true;
    c.Item(0)->authorOnly = true;
    c.Properties.unsorted = true;
    const QByteArray param = c.GetParam();
    // The nested value "|U1" (unsorted) is escaped, because its own bar would otherwise start a
    // new parameter of the field.
    EXPECT_TRUE(param.startsWith("10|B" + IdToLetters(s.B->ID()) + "|C|P" + EscapeFormatStr("|U1", true) + "|R"))
        << param.constData();
    EXPECT_EQ(param.count("|R"), 3);
    s.Put("est", "{T" + param + "\\x\\T}");
    auto read = s.t.Field<TBiblioReference>("{T10");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BiblioFieldItems(*read), BiblioFieldItems(c));
    // Items whose locator type was never set come back with 9, the page locator, while smith|1999
    // keeps its 3.
    EXPECT_EQ(BiblioFieldItems(*read), QStringLiteral("doe2005 9: [|] -O, smith|1999 3:12-14 [see |] --, kim2012 9: [|] S-"));
    EXPECT_TRUE(read->Properties.unsorted);
    EXPECT_EQ(read->GetParam(), param);

    struct {
        const char* name;
        QByteArray markup;
        QString want;
    } cases[] = {
        {"an item without a label type is on a page", "{T10|C|P|R" + EscapeFormatStr("Kdoe2005|LL4", true) + "\\x\\T}",
         "doe2005 9:4 [|] --"},
        {"a label type out of the table is a page", "{T10|C|P|R" + EscapeFormatStr("Kdoe2005|LT99", true) + "\\x\\T}",
         "doe2005 9: [|] --"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        s.Put("omnis", k.markup);
        // The cases carry no |B, so searching for "{T10|C" finds them and passes over the first
        // citation, whose parameters start with |B.
        EXPECT_EQ(BiblioFieldItems(*s.t.Field<TBiblioReference>("{T10|C")), k.want);
        const int32_t at = s.t.At("{T10|C");
        // Removes the case's field so the next one starts from the same text. Insert replaces what
        // lies strictly between its two positions; index 1 picks the second "\T}", as the first
        // closes the citation before "est", and the 3 covers that closing mark.
        s.t.F()->Insert(at - 1, s.t.At("\\T}", 1) + 3, "");
    }
}

TEST(BiblioFields, ListKeysAndBibliographyParameter)
{
    TBiblioFieldScene s("Gallia est omnis divisa\r\n");
    s.Put("est", TBiblioFieldScene::List(s.B, {"doe2005", "kim2012", "doe2005"}));
    auto list = s.t.Field<TBiblioList>("{E11");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Keys(), QStringList({"doe2005", "kim2012", "doe2005"}));
    list->AddItem(QStringLiteral("kim2012"));
    // Reading keeps a key that the markup names twice, but AddItem ignores one the list already
    // holds: kim2012 leaves the count at 3, and only lee2020 raises it to 4.
    EXPECT_EQ(list->GetCount(), 3);
    list->AddItem(QStringLiteral("lee2020"));
    EXPECT_EQ(list->GetCount(), 4);
    // An index beyond the end is ignored.
    list->DeleteItem(9);
    EXPECT_EQ(list->GetCount(), 4);
    // A list writes its keys directly after |R, without the nested locator and affix values a
    // citation item has. The duplicate doe2005 is written back as well.
    EXPECT_EQ(list->GetParam(), "11|B" + IdToLetters(s.B->ID()) + "|Rdoe2005|Rkim2012|Rdoe2005|Rlee2020");

    // A bibliography the document does not have leaves the field without one.
    s.Put("omnis", "{E11|BZZZZZZ|Rdoe2005\\l\\E}");
    auto orphan = s.t.Field<TBiblioList>("{E11|BZZ");
    EXPECT_EQ(orphan->Biblio, nullptr);
    // The ID is that of the attached bibliography, so it is -1 here although the markup still
    // names one.
    EXPECT_EQ(orphan->BiblioID(), -1);
}

// A document written while the fields were kept only as their markup reads
// and writes the same bytes.
TEST(BiblioFields, StoredFieldsKeepTheirMarkup)
{
    TBiblioFieldScene s("Gallia est omnis divisa\r\n");
    const QByteArray citation = TBiblioFieldScene::Citation(s.B, {"doe2005", "smith1999"});
    const QByteArray list = TBiblioFieldScene::List(s.B, {"kim2012"});
    s.Put("est", citation);
    s.Put("divisa", list);
    const QByteArray before = s.t.Text();
    // GetParam returns only the part between the opening letter and the content, so the opening,
    // the content and the closing mark are added before comparing with the stored bytes.
    EXPECT_EQ("{T" + s.t.Field<TBiblioReference>("{T10")->GetParam() + "\\x\\T}", citation);
    EXPECT_EQ("{E" + s.t.Field<TBiblioList>("{E11")->GetParam() + "\\list\\E}", list);
    s.t.D->SaveAs(s.t.fx.Context().TempFolder() + QStringLiteral("/again.qrx"), false);
    // Saving must not format the fields again: the contents "x" and "list" are still those that
    // were put in.
    EXPECT_EQ(s.t.Text(), before);
}

// Moves past either end return false and leave the order alone, also in an empty citation.
// Starting from a, b, c, ItemDown(0) gives b, a, c and ItemUp(2) then gives b, c, a.
TEST(BiblioFields, ItemsMoveOnlyWithinTheCitation)
{
    TBiblioFieldScene s("Gallia\r\n");
    TBiblioReference c(s.t.F(), -1);
    EXPECT_FALSE(c.ItemUp(0));
    c.AddItem(QStringLiteral("a"));
    EXPECT_FALSE(c.ItemDown(0));
    c.AddItem(QStringLiteral("b"));
    c.AddItem(QStringLiteral("c"));
    EXPECT_FALSE(c.ItemUp(0));
    EXPECT_FALSE(c.ItemDown(2));
    EXPECT_EQ(c.Keys(), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(c.ItemDown(0));
    EXPECT_TRUE(c.ItemUp(2));
    EXPECT_EQ(c.Keys(), QStringList({"b", "c", "a"}));
    // Both indices lie outside 0 to 2, so the three items stay.
    c.DeleteItem(3);
    c.DeleteItem(-1);
    EXPECT_EQ(c.GetCount(), 3);
    // Deletion also works by the item object; index 1 is "c" after the moves above, which leaves b
    // and a.
    c.DeleteItem(c.GetItemAsObject(1));
    EXPECT_EQ(c.Keys(), QStringList({"b", "a"}));
    EXPECT_TRUE(c.HasItem(QStringLiteral("a")));
    EXPECT_EQ(c.Item(0)->LocType, TBiblioReferenceItem::PageLocator);
}

TEST(BiblioFields, PartListsTheCitationsOfOneBibliography)
{
    TBiblioFieldScene s("Gallia est omnis divisa in partes tres\r\n");
    // Two fields have to be filtered out below: the kim2012 citation belongs to this other
    // bibliography, and lee2020 stands in a list, which Citations does not return.
    TBiblio* other = s.AddBiblio(QStringLiteral("Other"));
    s.Put("est", TBiblioFieldScene::Citation(s.B, {"doe2005"}));
    s.Put("omnis", TBiblioFieldScene::Citation(other, {"kim2012"}));
    s.Put("divisa", TBiblioFieldScene::Citation(s.B, {"smith1999"}));
    s.Put("partes", TBiblioFieldScene::List(s.B, {"lee2020"}));
    s.Put("tres", TBiblioFieldScene::Citation(s.B, {"white1985", "doe2005"}));
    const std::vector<TBiblioCitation*> list = TBiblioFields::Current().Citations(*s.t.F(), s.B->ID());
    QStringList keys;
    int32_t last = -1;
    for (TBiblioCitation* c : list) {
        keys << c->Keys().join(QLatin1Char('+'));
        // Starting from -1, each position must be greater than the one before, which proves the
        // result is in text order.
        EXPECT_GT(c->Position(), last);
        last = c->Position();
        // The citations stand in the main text and not in a note, so the processor is given note
        // index 0.
        EXPECT_EQ(c->CSLCitation().value(QStringLiteral("properties")).toObject().value("noteIndex").toInt(), 0);
    }
    // The raw pointers from Citations are used only before this call; what is compared afterwards
    // are the key strings copied in the loop.
    TBiblioFields::Current().Release(*s.t.F());
    EXPECT_EQ(keys, QStringList({"doe2005", "smith1999", "white1985+doe2005"}));
    const auto lists = TBiblioFields::Current().Lists(*s.t.F(), s.B->ID());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.front()->Keys(), QStringList({"lee2020"}));
}

// QuickCitation puts its text together from the source's items without asking the processor, which
// the empty call log at the end confirms.
TEST(BiblioFields, QuickCitationFromTheQuotes)
{
    TBiblioFieldScene s("Gallia\r\n");
    s.B->Src().GetItemCount();  // the source is loaded: its items are at hand
    struct {
        const char* name;
        std::function<void(TBiblioReference&)> make;
        QByteArray want;
    } cases[] = {
        {"prefix and author only",
         [](TBiblioReference& c) {
             c.AddItem(QStringLiteral("doe2005"));
             // The blank before "see" is dropped from the result, the one after it stays as the
             // separator. With author only, the year is left out.
             c.Item(0)->Prefix = QStringLiteral(" see ");
             c.Item(0)->authorOnly = true;
         },
         "see Doe"},
        {"author suppressed, with a locator",
         [](TBiblioReference& c) {
             c.AddItem(QStringLiteral("doe2005"));
             // Without the author the year remains, and the locator follows it after a colon:
             // "2005:12".
             c.Item(0)->suppressAuthor = true;
             c.Item(0)->Loc = QStringLiteral("12");
         },
         "2005:12"},
        {"two items, one unknown, a suffix",
         [](TBiblioReference& c) {
             // An unknown key leaves no gap and no separator, so the three items yield two parts.
             // The suffix, given without a blank, is set off by one.
             c.AddItem(QStringLiteral("nowhere"));
             c.AddItem(QStringLiteral("doe2005"));
             c.AddItem(QStringLiteral("white1985"));
             c.Item(2)->Suffix = QStringLiteral("passim");
         },
         "Doe 2005; White 1985 passim"},
        {"nothing known", [](TBiblioReference& c) { c.AddItem(QStringLiteral("nowhere")); },
         "!!!Empty Bibliographical Reference!!!"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TBiblioReference c(s.t.F(), -1);
        k.make(c);
        EXPECT_EQ(c.QuickCitation(), k.want);
    }
    EXPECT_TRUE(s.Processor.FCalls.isEmpty()) << s.Processor.FCalls.join(QLatin1Char('\n')).toStdString();
}

// Update replaces the content in the text itself, so the results are looked for in the document's
// text and not in the field object.
TEST(BiblioFields, ContentFromTheProcessor)
{
    TBiblioFieldScene s("Gallia est omnis divisa\r\n");
    s.Put("est", TBiblioFieldScene::Citation(s.B, {"doe2005", "kim2012"}));
    s.Put("omnis", TBiblioFieldScene::Citation(s.B, {"nowhere"}));
    s.Put("divisa", TBiblioFieldScene::List(s.B, {}));
    s.t.Field<TBiblioReference>("{T10")->Update(nullptr, false);
    // The recording processor answers with the keys in parentheses, joined by semicolons, so the
    // text shows which items were handed over. Both keys are in the library.
    EXPECT_TRUE(s.t.Text().contains("\\(doe2005;kim2012)\\T}")) << s.t.Text().constData();
    s.t.Field<TBiblioReference>("{T10", 1)->Update(nullptr, false);
    // The only key of the second citation is unknown, so the placeholder takes the place of the
    // content.
    EXPECT_TRUE(s.t.Text().contains("\\!!!Empty Bibliographical Reference!!!\\T}")) << s.t.Text().constData();

    // Makes the processor fail while citations are still there, which must give the error text and
    // not the text for an empty list.
    s.Processor.FFailBibliography = true;
    s.t.Field<TBiblioList>("{E11")->Update(nullptr, false);
    EXPECT_TRUE(s.t.Text().contains("{Fv+\\!!!Could not create bibliography!!!\\F}\\E}")) << s.t.Text().constData();

    // No citation left, nothing named: the list is empty.
    const int32_t a = s.t.At("{T10");
    // Cuts from the start of the first citation to the end of the second, with the word between
    // them, so the list has no cited items left to show.
    s.t.F()->Insert(a - 1, s.t.At("\\T}", 1) + 3, "");
    // The failure has to be switched off again, or its message would hide the empty case.
    s.Processor.FFailBibliography = false;
    s.t.Field<TBiblioList>("{E11")->Update(nullptr, false);
    // The font opening that led the content stays.
    EXPECT_TRUE(s.t.Text().contains("!!!Empty Bibliography!!!\\F}\\E}")) << s.t.Text().constData();
}

// The edited citation and the first later citation of each of its keys
// are formatted again, the last one first.
TEST(BiblioFields, EditUpdatesTheFollowingCitations)
{
    TBiblioFieldScene s("Xone Xtwo Xthree Xfour Xfive Xsix\r\n");
    s.Put("Xone", TBiblioFieldScene::Citation(s.B, {"doe2005"}));
    s.Put("Xtwo", TBiblioFieldScene::Citation(s.B, {"smith1999"}));
    s.Put("Xthree", TBiblioFieldScene::Citation(s.B, {"kim2012"}));
    s.Put("Xfour", TBiblioFieldScene::Citation(s.B, {"doe2005"}));
    s.Put("Xfive", TBiblioFieldScene::Citation(s.B, {"white1985", "smith1999"}));
    s.Put("Xsix", TBiblioFieldScene::Citation(s.B, {"doe2005"}));
    const QByteArray before = s.t.Text();
    // Places a known step on top of the undo stack; the ID read at the end then tells whether the
    // edit added a step of its own.
    s.t.D->SetUndo(1100, false);

    // The handler has to be set before Edit, which does not return until its modal dialog is
    // closed. After a cancel neither the text nor the processor may have been touched.
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(s.t.Field<TBiblioReference>("{T10", 1)->Edit());
    EXPECT_EQ(s.t.Text(), before);
    EXPECT_TRUE(s.Processor.FCalls.isEmpty());

    WhenModal([](QWidget* modal) {
        auto* dlg = dynamic_cast<TBiblioRefDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        // The dialog edits a working copy; the added key reaches the field in the text through OK.
        dlg->WorkingCopy().AddItem(QStringLiteral("doe2005"));
        dlg->OKBtnClick();
    });
    EXPECT_TRUE(s.t.Field<TBiblioReference>("{T10", 1)->Edit());
    EXPECT_EQ(s.t.Field<TBiblioReference>("{T10", 1)->Keys(), QStringList({"smith1999", "doe2005"}));
    // The fifth (first later one citing smith1999), the fourth (doe2005), the edited one.
    EXPECT_EQ(s.OwnCitations(), QStringList({"(white1985;smith1999)", "(doe2005)", "(smith1999;doe2005)"}));
    // The sixth citation also names doe2005, but the fourth is the first later one with that key,
    // so the sixth keeps its unformatted content "x".
    EXPECT_TRUE(s.t.Text().contains("\\x\\T}Xsix")) << s.t.Text().constData();
    EXPECT_EQ(s.t.D->GetUndoID(0), 1138);
}

TEST(BiblioFields, DeletedBibliographyAttachesToTheActiveOne)
{
    TBiblioFieldScene s("Gallia est omnis\r\n");
    TBiblio* gone = s.AddBiblio(QStringLiteral("Gone"));
    TBiblioItemData known;
    // Only known1 is stored in the bibliography; the citation below also names lost2, which has no
    // data there and so cannot be taken over.
    known.Key = QStringLiteral("known1");
    known.Typ = 5;
    gone->AddItem(known.ToString());
    s.Put("est", TBiblioFieldScene::Citation(gone, {"known1", "lost2"}));
    // Index 1 is "Gone", since the scene's "Main" was made first. The citation keeps the ID of a
    // bibliography the document no longer has.
    s.t.D->Format->DeleteBiblio(1);
    ASSERT_EQ(s.t.D->Format->BiblioCount(), 1);
    auto& ui = s.t.fx.Context().UI();

    // The answer has to be queued before the command asks. On No the command still counts as
    // handled and returns 1, but the citation is not attached to Main.
    ui.FAnswers.push_back(MsgBox::IdNo);
    EXPECT_EQ(s.t.Field<TBiblioReference>("{T10")->Perform(41339), 1);
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    EXPECT_EQ(ui.FBoxes[0].caption, QStringLiteral("Deleted Bibliography"));
    EXPECT_TRUE(ui.FBoxes[0].text.startsWith(QStringLiteral("The corresponding bibliography was deleted.")));
    EXPECT_FALSE(s.t.Text().contains("|B" + IdToLetters(s.B->ID())));

    ui.FAnswers.push_back(MsgBox::IdYes);
    auto field = s.t.Field<TBiblioReference>("{T10");
    EXPECT_TRUE(field->CheckBiblio());
    EXPECT_EQ(field->Biblio, s.B);
    // Attaching also brings the item's data along: known1 was only in the deleted bibliography and
    // is now found in Main.
    EXPECT_NE(s.B->GetItem(QStringLiteral("known1")), nullptr);
    EXPECT_TRUE(s.t.Text().contains("{T10|B" + IdToLetters(s.B->ID()) + "|C")) << s.t.Text().constData();
    // One question came from the refused run; this run adds the same question and a report. The
    // single item in the report is lost2.
    ASSERT_EQ(ui.FBoxes.size(), 3u);
    EXPECT_EQ(ui.FBoxes[2].text, QStringLiteral("1 items could not be transferred. Please check for missing items."));
}

TEST(BiblioFields, PasteBindsToTheBibliographyOfTheSameName)
{
    TBiblioFieldScene s("Gallia est\r\n");
    TDatei* there = s.t.Open("Belgae sunt\r\n", QStringLiteral("there.qrx"));
    // The target document gets two bibliographies, and the one that does not match comes first, so
    // taking simply the first would fail the test.
    auto* same = dynamic_cast<TBiblio*>(there->Format->NewBiblio(true));
    same->SetName(QStringLiteral("Other"));
    auto* named = dynamic_cast<TBiblio*>(there->Format->NewBiblio(true));
    named->SetName(QStringLiteral("Main"));
    TTxtFile& text = *there->Format->TxtFile;
    const int32_t at = text.Search(0, "sunt");
    text.Insert(at - 1, at, TBiblioFieldScene::Citation(s.B, {"doe2005"}).constData());
    std::unique_ptr<TTextField> field = TTextField::Get(text, text.Search(0, "{T10"));
    // The pasted markup holds an ID from the source document, so OnPaste is given that document to
    // find the bibliography's name there.
    field->OnPaste(*s.t.D);
    EXPECT_TRUE(text.GetAnsiString(0, text.PosLast() - 1).contains("{T10|B" + IdToLetters(named->ID()) + "|C"));

    // Without a bibliography of that name a default one is made.
    TDatei* empty = s.t.Open("Aquitani\r\n", QStringLiteral("empty.qrx"));
    TTxtFile& third = *empty->Format->TxtFile;
    // Positions start at 1, so the bounds 0 and 1 put the citation before the first character
    // without replacing anything.
    third.Insert(0, 1, TBiblioFieldScene::Citation(s.B, {"doe2005"}).constData());
    TTextField::Get(third, third.Search(0, "{T10"))->OnPaste(*s.t.D);
    // The document had no bibliography before; exactly one is made, and the citation's ID is
    // changed to it.
    ASSERT_EQ(empty->Format->BiblioCount(), 1);
    EXPECT_TRUE(third.GetAnsiString(0, third.PosLast() - 1)
                    .contains("{T10|B" + IdToLetters(empty->Format->Biblio(0)->ID()) + "|C"));
}

TEST(BiblioFields, CommandsAndPopup)
{
    TBiblioFieldScene s("Gallia est omnis divisa\r\n");
    s.Put("est", TBiblioFieldScene::Citation(s.B, {"doe2005"}));
    s.Put("divisa", TBiblioFieldScene::List(s.B, {"kim2012"}));
    // The host declines deletions, so 41339 returns 1 but both fields stay in the text for the
    // later rows.
    TAnsweringObjectHost& host = BiblioFieldAnswerDeletes(false);
    auto& ui = s.t.fx.Context().UI();
    // The result tells whether the field took the command, not whether the text changed: 41339 and
    // 41341 return 1 without an undo step. 41036 opens the dialog for the citation and is refused
    // by the list; with 41340 it is the other way round.
    struct {
        const char* field;
        int32_t command;
        int32_t result;
        int32_t undo;  // 0: no new step
        bool dialog;   // the item dialog shows, answered with OK
    } cases[] = {
        {"{T10", 41036, 1, 1138, true}, {"{E11", 41036, 0, 0, false},    {"{T10", 41338, 1, 1170, false},
        {"{E11", 41338, 1, 1170, false}, {"{T10", 41339, 1, 0, false},   {"{E11", 41339, 1, 0, false},
        {"{T10", 41340, 0, 0, false},    {"{E11", 41340, 1, 1170, true}, {"{T10", 41341, 1, 0, false},
        {"{E11", 41341, 1, 0, false},    {"{T10", 41328, 0, 0, false},   {"{E11", 41328, 0, 0, false},
        {"{T10", 41323, 0, 0, false},    {"{E11", 41324, 0, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + std::to_string(k.command));
        // A fresh marker for each row: if 1100 is still on top afterwards, the command added no
        // step.
        s.t.D->SetUndo(1100, false);
        ui.FAnswers.push_back(MsgBox::IdNo);  // "Make editable"
        if (k.dialog)
            WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        // The field is fetched anew for each row, because an earlier command may have changed the
        // text and with it the positions.
        std::unique_ptr<TTextField> field = TTextField::Get(*s.t.F(), s.t.At(k.field));
        EXPECT_EQ(field->Perform(k.command), k.result);
        EXPECT_EQ(s.t.D->GetUndoID(0), k.undo == 0 ? 1100 : k.undo);
        // Most rows do not ask anything; their unused answer must not be left for a later row.
        ui.FAnswers.clear();
    }
    EXPECT_EQ(host.Asked, QStringList({"Delete Reference: Do you really want to delete this bibliographical reference?",
                                       "Delete Bibliography: Do you really want to delete this bibliography?"}));
    ASSERT_GE(ui.FBoxes.size(), 2u);
    // The two 41328 rows are the last to open a box, citation before list, so their texts are
    // counted from the end whatever the earlier rows showed.
    EXPECT_TRUE(ui.FBoxes[ui.FBoxes.size() - 2].text.startsWith(
        QStringLiteral("Do you want to turn this bibliographical reference into normal text?")));
    EXPECT_TRUE(ui.FBoxes.back().text.startsWith(QStringLiteral("Do you want to turn this bibliography into normal text?")));
    EXPECT_EQ(ui.FBoxes.back().caption, QStringLiteral("Change to Text"));

    ui.FAnswers.push_back(MsgBox::IdYes);
    // With Yes the citation is dissolved into plain text, which records its own step, 1142. From
    // here on the text holds only the list.
    EXPECT_EQ(s.t.Field<TBiblioReference>("{T10")->Perform(41328), 1);
    EXPECT_FALSE(s.t.Text().contains("{T10"));
    EXPECT_EQ(s.t.D->GetUndoID(0), 1142);

    struct {
        const char* field;
        QStringList want;
    } menus[] = {
        {"{E11", {"41339", "41340", "41338", "41328", "41341", "-", "24325", "24320", "24321", "24322"}},
    };
    for (const auto& m : menus) {
        std::unique_ptr<TTextField> field = TTextField::Get(*s.t.F(), s.t.At(m.field));
        ASSERT_TRUE(field->Popup(TDChildFixture::Window(*s.t.D), QPoint(5, 5)));
        QStringList items;
        for (QAction* a : TObjPopupMenu::Current()->Menu().actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->data().toString());
        EXPECT_EQ(items, m.want);
    }
    // The citation in the text was dissolved above, so its menu is opened from a field that is not
    // in the text.
    TBiblioReference citation(s.t.F(), -1);
    ASSERT_TRUE(citation.Popup(TDChildFixture::Window(*s.t.D), QPoint(5, 5)));
    QStringList items;
    for (QAction* a : TObjPopupMenu::Current()->Menu().actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({"Format &reference...", "Bibliography settings...", "Update bibliography",
                                  "Make editable", "Delete field", "-", "&Undo", "Cu&t", "&Copy", "&Paste"}));
    // The menu and the host outlive the test unless they are reset here, and the next test would
    // find a host that declines each question. The reference host must not be used after this.
    TObjPopupMenu::Reset();
    TTextObjectHost::Install(nullptr);
}

// TEI ---------------------------------------------------------------------

TEST(BiblioFieldsTEI, CitationsRefertoTheListsEntries)
{
    TBiblioFieldScene s("Gallia est omnis divisa\r\n");
    s.B->SetXMLAsText(false);
    QByteArray first = TBiblioFieldScene::Citation(s.B, {"doe2005", "smith1999"});
    // Gives the second item the page locator 12. The stored items are escaped, so both the search
    // text and its replacement have to be escaped the same way.
    s.Put("est", first.replace(EscapeFormatStr("Ksmith1999|LT9|LL|", true), EscapeFormatStr("Ksmith1999|LT9|LL12|", true)));
    // white1985 is named by the list only and the other two by the citation only; the exported
    // list has to hold all three.
    s.Put("divisa", TBiblioFieldScene::List(s.B, {"white1985"}));
    s.B->CollectUsedItems();
    s.B->PrepareXMLExport();
    const QByteArray xml = BiblioFieldXml([&](TXMLFile& x) {
        // False means the field has written its output completely and the caller adds no content.
        EXPECT_FALSE(s.t.Field<TBiblioReference>("{T10")->ToXML(x));
        EXPECT_FALSE(s.t.Field<TBiblioList>("{E11")->ToXML(x));
    });
    EXPECT_EQ(XmlLintErrors(xml), QString());
    // A reference target is built from the bibliography's ID in letters, a hyphen and the key,
    // which is also the form of the entry's xml:id.
    const QByteArray doe = "#" + IdToLetters(s.B->ID()) + "-doe2005";
    EXPECT_TRUE(xml.contains("<ref target=\"" + doe + "\">Doe 2005</ref>; <ref")) << xml.constData();
    EXPECT_TRUE(xml.contains("</ref>: page 12 ")) << xml.constData();
    // Ordered by quote: Doe, Smith, White.
    const qsizetype d = xml.indexOf("-doe2005\"><monogr>");
    const qsizetype m = xml.indexOf("-smith1999\"><analytic>");
    const qsizetype w = xml.indexOf("-white1985\"><monogr>");
    // indexOf returns -1 for a missing entry, so the first test and the rising order together
    // prove that all three are there.
    EXPECT_TRUE(d > 0 && d < m && m < w) << xml.constData();
}

TEST(BiblioFieldsTEI, WithoutAListTheFirstCitationCarriesTheEntry)
{
    TBiblioFieldScene s("Gallia est omnis\r\n");
    s.B->SetXMLAsText(false);
    s.Put("est", TBiblioFieldScene::Citation(s.B, {"smith1999", "doe2005"}));
    s.Put("omnis", TBiblioFieldScene::Citation(s.B, {"smith1999"}));
    s.B->CollectUsedItems();
    s.B->PrepareXMLExport();
    const QByteArray xml = BiblioFieldXml([&](TXMLFile& x) {
        // The fields have to be written in text order, since the first citation written with a key
        // carries the entry and later ones point to it.
        s.t.Field<TBiblioReference>("{T10")->ToXML(x);
        s.t.Field<TBiblioReference>("{T10", 1)->ToXML(x);
    });
    EXPECT_EQ(XmlLintErrors(xml), QString());
    const QByteArray id = IdToLetters(s.B->ID());
    EXPECT_TRUE(xml.contains(
        "<biblStruct xml:id=\"" + id +
        "-smith1999\"><analytic><author><persName><forename>John</forename><surname>Smith</surname></persName>"
        "</author><author><persName><forename>Mary</forename><surname>Jones</surname></persName></author>"
        "<title>On Collation</title></analytic><monogr><title>Journal of Textual Studies</title><imprint>"
        "<date>1999</date></imprint><biblScope>3</biblScope></monogr><citedRange>45-67</citedRange></biblStruct>; "
        "<biblStruct xml:id=\"" + id + "-doe2005\"><monogr><author>"))
        << xml.constData();
    EXPECT_TRUE(xml.contains("<imprint><pubPlace>Oxford</pubPlace><publisher>Oxford University Press</publisher>"
                             "<date>2005</date></imprint></monogr></biblStruct> "));
    EXPECT_TRUE(xml.contains("</biblStruct> <ref target=\"#" + id + "-smith1999\">Smith")) << xml.constData();
    // Three items are cited but only two entries are written: smith1999 comes twice and is a
    // reference the second time.
    EXPECT_EQ(xml.count("<biblStruct"), 2);
}

TEST(BiblioFieldsTEI, AsIsAndEscaping)
{
    TBiblioFieldScene s("Gallia est omnis\r\n");
    s.Put("est", TBiblioFieldScene::Citation(s.B, {"odd1"}));
    s.Put("omnis", TBiblioFieldScene::List(s.B, {}));
    // SetXMLAsText(false) has not been called yet, so the fields pass on their stored content.
    // ToXML then returns true, which leaves the content to the caller, and the citation needs no
    // element of its own.
    const QByteArray asIs = BiblioFieldXml([&](TXMLFile& x) {
        EXPECT_TRUE(s.t.Field<TBiblioReference>("{T10")->ToXML(x));
        EXPECT_EQ(s.t.Field<TBiblioReference>("{T10")->XMLTag(), QByteArray());
        EXPECT_TRUE(s.t.Field<TBiblioList>("{E11")->ToXML(x));
        // The list has opened the bibl element itself; the test plays the caller's part, writing
        // the content and the closing tag.
        x.AppendWProcess(QStringLiteral("list"));
        x.ATag("bibl", XmlTag::Closing, 5);
    });
    EXPECT_TRUE(asIs.contains("<bibl>list</bibl>")) << asIs.constData();

    s.B->SetXMLAsText(false);
    TBiblioItemData odd;
    odd.Key = QStringLiteral("odd1");
    odd.Typ = TBiblioItemData::TypeIndex(QStringLiteral("book"));
    // Covers each way a title's tags are treated: i, b and sup become hi elements, the nocase span
    // is dropped but its text kept, and the unknown <x> is escaped as text.
    odd.title = QStringLiteral("A <i>Tale</i> of <b>x & y</b> \"quoted\" <span class=\"nocase\">iPod</span> 3<sup>rd</sup> <x>");
    odd.author = {TCSLName{QStringLiteral("O'<b>Brien"), QStringLiteral("J\"o")}};
    odd.issued.raw = QStringLiteral("spring 2003 <approx>");
    // The numeric parts go into the when attribute, unpadded as 2003-4-1, while the raw wording
    // becomes the element's text.
    odd.issued.dateParts = {{2003, 4, 1}};
    odd.edition = QString();
    s.B->AddItem(odd.ToString());
    // Collecting has to wait until odd1 is added. The list names no keys, so the entry gets into
    // it through the citation before "est".
    s.B->CollectUsedItems();
    s.B->PrepareXMLExport();
    // The list writes the entries.
    const QByteArray xml = BiblioFieldXml([&](TXMLFile& x) { s.t.Field<TBiblioList>("{E11")->ToXML(x); });
    EXPECT_EQ(XmlLintErrors(xml), QString());
    EXPECT_TRUE(xml.contains("<title>A <hi rend=\"italic\">Tale</hi> of <hi rend=\"bold\">x &amp; y</hi> \"quoted\" "
                             "iPod 3<hi rend=\"sup\">rd</hi> &lt;x&gt;</title>"))
        << xml.constData();
    EXPECT_TRUE(xml.contains("<date when=\"2003-4-1\">spring 2003 &lt;approx&gt;</date>")) << xml.constData();
    // An empty edition writes no element at all.
    EXPECT_FALSE(xml.contains("<edition>"));
}
