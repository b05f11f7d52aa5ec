/*
 * Checks how headings are collected into a table of contents and how the field puts them into the
 * text. A shared sample document holds an old table of contents, headings of three levels and one
 * body line; positions are looked up by text after it is inserted. BuildTocEntries is tested
 * directly against hand-made page records, the field itself through Update, Perform and the TEI
 * import. The escape check and the layout service are installed globally, so a test that replaces
 * one sets it again before it ends.
 */
#include "tests/editor/links/LinkTestSupport.h"

#include "core/files/TXMLFile.h"
#include "core/format/TAbsatz.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TFieldKind.h"
#include "editor/links/TLinkLayoutServices.h"
#include "editor/links/TTableOfContents.h"
#include "editor/links/TocEntries.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

#include <gtest/gtest.h>

namespace {

// The laid-out text is the document's own main text.
class TOwnTextLayout : public TLinkLayoutServices {
public:
    TTxtFile* CatTxtFile(TDatei& D) override { return D.Format->TxtFile.get(); }
};

// Esc is pressed at the given call.
class TTableOfContentsTestEscapeAt : public TEscapeCheck {
public:
    explicit TTableOfContentsTestEscapeAt(int at) : FAt(at) {}
    // Counts up before comparing, so with 3 the first two calls return false and the third and
    // later ones true.
    bool PeekEscape(int32_t) override { return ++FCalls >= FAt; }
    int FAt;
    int FCalls = 0;
};

QByteArray Tag(int32_t id)
{
    return "{P\\P" + QByteArray::number(id) + "\\P}";
}

// The entry texts, up to their paragraph tags.
QStringList EntryHeads(const QByteArray& entries)
{
    QStringList heads;
    for (const QByteArray& line : entries.split('\n')) {
        if (line.isEmpty())
            continue;
        // The split is at the line feed, so the carriage return of each line end is still there
        // behind the paragraph tag. Cutting at the tag leaves the heading, tab and page number.
        EXPECT_TRUE(line.endsWith("\\P}\r")) << line.constData();
        heads << QString::fromUtf8(line.left(line.indexOf("{P\\")));
    }
    return heads;
}

struct THeadings {
    explicit THeadings(TLinkFixture& t)
    {
        TDateiFormat& format = *t.D->Format;
        h0 = Make(format, QStringLiteral("heading"));
        h1 = Make(format, QStringLiteral("heading 1"));
        h2 = Make(format, QStringLiteral("heading 2"));
    }
    static int32_t Make(TDateiFormat& format, const QString& name)
    {
        // The format has to exist before its name can be turned into an id, and paragraph tags in
        // the sample text need that id.
        format.NeueParaVorlage(name, -1, 0, TAbsatz(), false);
        return format.ParaVorlageToID(name);
    }
    int32_t h0, h1, h2;
};

QByteArray Document(const THeadings* h)
{
    // Without headings every paragraph gets id 0, which is enough for tests that only need the
    // field in the text.
    const int32_t h0 = h ? h->h0 : 0, h1 = h ? h->h1 : 0, h2 = h ? h->h2 : 0;
    return "{E9|L1\\old\\E}\r\nTitle" + Tag(h0) + "\r\nFirst{Q\\ah:One\\Q} x{Q\\ah:Two\\Q}" + Tag(h1) +
           "\r\nDeep" + Tag(h2) + "\r\nNote{S\\x\\S} a{W\\c\\W}b{ |N1\\1\\ }" + Tag(h1) + "\r\nbody\r\n";
}

}  // namespace

// Levels 0 and 1 are listed with their pages; the last "ah" text stands
// for its heading, apparatus and note areas go, markers of others go with
// their text kept; a page the pagination does not know is "##".
TEST(TableOfContents, Entries)
{
    TLinkFixture t("x\r\n");
    THeadings h(t);
    t.F()->Insert(0, 1, Document(&h).constData());
    // Headings before "Deep" get page 1. "Note" stands exactly at the last recorded position,
    // which no page covers any more, so its number is "##".
    t.D->Umbruch->GetPages(1).CatA = t.At("Deep");
    t.D->Umbruch->GetPages(1).Page = 1;
    t.D->Umbruch->GetPages(2).CatA = t.At("Note");
    t.D->Umbruch->GetPages(2).Page = 2;
    const QByteArray entries = BuildTocEntries(*t.F(), *t.D->Umbruch, *t.D->Format, t.At("\\old"), 1);
    // "Deep" has level 2 and is left out. In the last heading the S and N areas go with their
    // contents, while the W marker goes and its "c" stays: "a", "c", "b" read "acb".
    EXPECT_EQ(EntryHeads(entries), QStringList({QStringLiteral("Title\t1"), QStringLiteral("Two\t1"),
                                                QStringLiteral("Note acb\t##")}))
        << entries.constData();

    // The third query stops the run after "Title" was taken; the entries found so far are
    // returned, not thrown away.
    SetCurrentEscapeCheck(std::make_unique<TTableOfContentsTestEscapeAt>(3));
    const QByteArray stopped = BuildTocEntries(*t.F(), *t.D->Umbruch, *t.D->Format, 0, 1);
    EXPECT_EQ(EntryHeads(stopped), QStringList({QStringLiteral("Title\t1")})) << "Esc keeps what was found";
    // The check is global, so the one that reports Esc must not stay for later tests.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
}

// The update waits for a complete pagination and then replaces the whole
// content; "Make editable" asks first and leaves plain text.
TEST(TableOfContents, UpdateAndMakeEditable)
{
    TLinkFixture t("x\r\n");
    THeadings h(t);
    t.F()->Insert(0, 1, Document(&h).constData());
    TLinkLayoutServices::Install(std::make_unique<TOwnTextLayout>());
    auto toc = t.Field<TTableOfContents>("{E9");
    ASSERT_NE(toc, nullptr);
    EXPECT_EQ(toc->FLevels, 1);
    toc->Update(nullptr, false);
    EXPECT_TRUE(t.Text().contains("\\old\\E}")) << "no complete pagination: unchanged";
    // The refused update also leaves a request behind, so that the pagination it waits for is
    // known to be needed.
    EXPECT_TRUE(t.D->Umbruch->Need() & 8);

    t.D->Umbruch->SetNeed(TUmbruch::NeedComplete);
    toc->Update(nullptr, false);
    EXPECT_FALSE(t.Text().contains("old"));
    // No page records were filled in here, so even a complete pagination gives "##" for the page.
    EXPECT_TRUE(t.Text().contains("{E9|L1\\Title\t##{P\\")) << t.Text().constData();

    auto& ui = t.fx.Context().UI();
    // The answer is queued before the command, because the question is asked and answered inside
    // Perform. Choosing No still counts as handled and returns 1.
    ui.FAnswers.push_back(MsgBox::IdNo);
    EXPECT_EQ(t.Field<TTableOfContents>("{E9")->Perform(41328), 1);
    EXPECT_TRUE(t.Text().contains("{E9"));
    ui.FAnswers.push_back(MsgBox::IdYes);
    // The field is fetched anew for each command, since an earlier one may have rewritten the text
    // it was read from. After Yes the field's frame is gone and its entries, paragraph tags
    // included, are ordinary text.
    t.Field<TTableOfContents>("{E9")->Perform(41328);
    EXPECT_FALSE(t.Text().contains("{E9"));
    EXPECT_TRUE(t.Text().contains("Title\t##{P\\")) << t.Text().constData();
    ASSERT_EQ(ui.FBoxes.size(), 2u);
    EXPECT_EQ(ui.FBoxes[0].caption, QStringLiteral("Change to Text"));
    TLinkLayoutServices::Install(nullptr);
}

TEST(TableOfContents, TEI)
{
    TLinkFixture t(Document(nullptr));
    auto toc = t.Field<TTableOfContents>("{E9");
    std::unique_ptr<TTextField> imported = FieldRegistry::FromTEI(t.F(), "divGen type=\"toc\" levels=\"2\"");
    ASSERT_NE(dynamic_cast<TTableOfContents*>(imported.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TTableOfContents*>(imported.get())->FLevels, 2);
    // A level count that is not a number does not refuse the import; the field falls back to 3
    // levels.
    std::unique_ptr<TTextField> noLevels = FieldRegistry::FromTEI(t.F(), "divGen type=\"toc\" levels=\"x\"");
    EXPECT_EQ(dynamic_cast<TTableOfContents*>(noLevels.get())->FLevels, 3);
    EXPECT_EQ(FieldRegistry::FromTEI(t.F(), "divGen type=\"index\""), nullptr);
}
