// The window of an XML notes part: the names it learns from the entries,
// the suggestions at the caret and what choosing one writes.
#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "editor/apparatus/TNotWndXML.h"
#include "editor/popups/TFrmAutoComplete.h"
#include "editor/window/KeyCodes.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds one notes paragraph: the entry mark with flag 0x80 and the number W1, then the tag text
// and a line break. The mark ends in \W}, which is what tests search for to reach the start of an
// entry's text.
QByteArray XMLEntry(int32_t W1, const QByteArray& text)
{
    return "{W" + TDCFile::FlagToStr(0x80) + QByteArray::number(W1) + "\\#\\W}" + text + "\r\n";
}

class TNotWndXMLTest : public ::testing::Test {
protected:
    void SetUp() override { D = Fx.MakeDocument("alpha beta gamma delta epsilon zeta\r\n"); }
    void TearDown() override
    {
        // The tests leave their documents changed, so these are closed without saving before the
        // next test builds its own.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
    TNotFile& Notes() { return *D->Format->NotFile(1); }
    // Fills the notes part and opens its window. Purpose has to be 1 before OpenWindow, because
    // the purpose decides the class of the window. SetUndo comes after the insert to keep the
    // prepared entries apart from what the test does next: a single Undo should lead back to them,
    // not to an empty part.
    TNotWndXML& Open(const QByteArray& paragraphs)
    {
        Notes().Purpose = 1;
        Notes().Insert(0, Notes().PosLast() - 3, paragraphs.constData());
        D->SetUndo(1105, false);
        auto* w = dynamic_cast<TNotWndXML*>(Notes().OpenWindow());
        EXPECT_NE(w, nullptr) << "an XML notes part opens the XML notes window";
        return *w;
    }
    // The entries as text, cut behind the last line break so that whatever the part holds after
    // its final paragraph stays out of comparisons: "a\r\nb" would give "a\r\n".
    QByteArray Body()
    {
        const QByteArray all = Notes().GetAnsiString(1, Notes().PosLast() - 1);
        return all.left(all.lastIndexOf("\r\n") + 2);
    }
    // The caret placed after the n-th occurrence of s.
    void CaretAfter(TNotWndXML& w, const char* s, int n = 0)
    {
        int32_t p = Notes().Search(0, s);
        // n counts from 0, so n = 2 means the third occurrence. Each search starts one past the
        // last hit, or it would find the same one again.
        while (n-- > 0 && p >= 0)
            p = Notes().Search(p + 1, s);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_GE(p, 0) << s;
        w.SetCaretMark(p + int32_t(qstrlen(s)), -1);
    }
    // Without a popup the list is empty, so a missing popup shows up as a failed comparison.
    static QStringList Items(TNotWndXML& w)
    {
        QStringList items;
        if (TFrmAutoComplete* popup = w.Popup())
            for (int i = 0; i < popup->LBSuggest->count(); ++i)
                items << popup->LBSuggest->itemText(i);
        return items;
    }
    static void Choose(TNotWndXML& w, const QString& item)
    {
        TFrmAutoComplete* popup = w.Popup();
        ASSERT_NE(popup, nullptr);
        // findText gives -1 for an item that is not offered, which clears the selection before
        // Suggest runs.
        popup->LBSuggest->setCurrentIndex(popup->LBSuggest->findText(item));
        popup->Suggest();
    }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};

// ref occurs in two entries with different values and type in just one, so collecting has to merge
// by tag and attribute. The value "a b" holds a blank, which must not split it.
const QByteArray TwoPersons =
    XMLEntry(1, "persName ref=\"#a\"") + XMLEntry(3, "persName ref=\"#b\" type=\"x\"") + XMLEntry(5, "place n=\"a b\"");

}  // namespace

TEST_F(TNotWndXMLTest, CollectsTagsAttributesAndValues)
{
    // The entry without text must add no tag name, not even an empty one.
    TNotWndXML& w = Open(TwoPersons + XMLEntry(6, ""));
    w.CollectTags();
    ASSERT_TRUE(w.Tags);
    const TXMLTagNames want{
        {"persName", {{"ref", {"#a", "#b"}}, {"type", {"x"}}}},
        {"place", {{"n", {"a b"}}}},
    };
    EXPECT_EQ(*w.Tags, want);
}

TEST_F(TNotWndXMLTest, NewEntryOffersTheTagNamesNoneSelected)
{
    // CollectTags is not called here: the names have to be there without the test asking for them.
    TNotWndXML& w = Open(TwoPersons);
    w.NewReference(4, 4, -1);
    ASSERT_NE(w.Popup(), nullptr);
    EXPECT_EQ(Items(w), (QStringList{"persName", "place"}));
    EXPECT_EQ(w.Popup()->LBSuggest->currentIndex(), -1);
    // Suggested tells what is on offer: 1 here for tag names, 3 in the value test below.
    EXPECT_EQ(w.Suggested, 1);
    Choose(w, "place");
    // The line break in the search text matters: the old entry reads "place n=", so a bare "place"
    // can only be the new one.
    EXPECT_GE(Body().indexOf("\\W}place\r\n"), 0) << Body().constData();
    // The attributes of the new tag follow at once.
    EXPECT_EQ(Items(w), QStringList{"n"});
}

TEST_F(TNotWndXMLTest, AttributeNameIsWrittenWithABlankBeforeIt)
{
    // Both cases want the same line. A blank is added when the caret stands right behind the tag,
    // and none when one is already there.
    struct {
        const char* name;
        QByteArray entry;
        QByteArray want;
    } cases[] = {
        {"after a blank", "persName ", "persName type\r\n"},
        {"right after the tag", "persName", "persName type\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNotWndXML& w = Open(TwoPersons + XMLEntry(6, c.entry));
        w.CollectTags();
        CaretAfter(w, "persName", 2);
        // CaretAfter stops behind the tag name; this step takes the caret over the blank that
        // follows it.
        if (c.entry.endsWith(' '))
            w.SetCaretMark(w.GetPosCaret() + 1, -1);
        w.ShowSuggestions();
        EXPECT_EQ(Items(w), (QStringList{"ref", "type"}));
        EXPECT_EQ(w.Popup()->LBSuggest->currentIndex(), -1);
        Choose(w, "type");
        EXPECT_TRUE(Body().endsWith(c.want)) << Body().constData();
    }
}

// Inside a value its attribute's values are offered; the chosen one takes
// the old value's place, quotes and all, as one step.
TEST_F(TNotWndXMLTest, ValueReplacesTheOldOneAsOneStep)
{
    TNotWndXML& w = Open(TwoPersons);
    w.CollectTags();
    // The caret lands between "#" and "a" of the first value, so the replacement has to reach back
    // as well as forward.
    CaretAfter(w, "ref=\"#");
    w.ShowSuggestions();
    EXPECT_EQ(w.Suggested, 3);
    EXPECT_EQ(Items(w), (QStringList{"#a", "#b"}));
    // Unlike tag and attribute names, a value starts with the present one selected.
    EXPECT_EQ(w.Popup()->LBSuggest->currentText(), QStringLiteral("#a"));
    Choose(w, "#b");
    EXPECT_TRUE(Body().startsWith(XMLEntry(1, "persName ref=\"#b\""))) << Body().constData();
    // Entry 3 had "#b" from the start, so the second hit is the replaced value in entry 1.
    EXPECT_EQ(Body().count("ref=\"#b\""), 2);
    EXPECT_EQ(D->GetUndoID(0), 1169);
    // A popup may be open again after the choice; it is closed before the undo.
    if (TFrmAutoComplete* again = w.Popup())
        again->close();
    D->Undo(false);
    EXPECT_EQ(Body(), TwoPersons) << "one step takes it back";
}

// A quote left open must not carry the replacement into the next entry.
TEST_F(TNotWndXMLTest, OpenQuoteEndsAtTheEntry)
{
    // The first value has no closing quote. The next quote in the text is the opening one of entry
    // 3, and a replacement reaching that far would swallow the entry mark between them. The result
    // must also gain the missing quote.
    TNotWndXML& w = Open(XMLEntry(1, "persName ref=\"#a") + XMLEntry(3, "persName ref=\"#b\""));
    w.CollectTags();
    CaretAfter(w, "ref=\"#");
    w.ShowSuggestions();
    Choose(w, "#b");
    EXPECT_EQ(Body(), XMLEntry(1, "persName ref=\"#b\"") + XMLEntry(3, "persName ref=\"#b\"")) << Body().constData();
}

TEST_F(TNotWndXMLTest, CtrlSpaceShowsTheSuggestionsAndTypesNothing)
{
    TNotWndXML& w = Open(TwoPersons + XMLEntry(6, ""));
    // TwoPersons has three entry marks, so n = 3 is the empty entry 6, where a tag name is due.
    CaretAfter(w, "\\W}", 3);
    const QByteArray before = Body();
    ASSERT_NE(w.Client(), nullptr);
    QTest::keyClick(w.Client(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Items(w), (QStringList{"persName", "place"}));
    EXPECT_EQ(Body(), before) << "the space of Ctrl+Space is not typed";
    w.Popup()->close();
    QTest::keyClick(w.Client(), Qt::Key_Space);
    // The counterpart to the check above: it proves that a space typed into this window does
    // change the text.
    EXPECT_NE(Body(), before) << "a plain space is typed";
}

// Without keys the popup goes after 2 s; a key gives it 5 s from then.
TEST_F(TNotWndXMLTest, PopupClosesAfterItsTime)
{
    TNotWndXML& w = Open(TwoPersons);
    w.NewReference(4, 4, -1);
    // A QPointer turns null when the popup is deleted, so the checks at the end hold whether
    // closing hides or destroys it.
    QPointer<TFrmAutoComplete> popup = w.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->TimerActive());
    EXPECT_EQ(popup->TimerInterval(), 2000u);
    Fx.Context().Clock().Advance(1999);
    EXPECT_TRUE(popup->isVisible());
    // The key comes at 1999 ms, one short of the limit, and the 5 s count from there: at 6998 ms
    // the popup still shows, at 6999 ms it is gone.
    QTest::keyClick(popup->LBSuggest, Qt::Key_Down);
    EXPECT_EQ(popup->TimerInterval(), 5000u);
    Fx.Context().Clock().Advance(4999);
    EXPECT_TRUE(popup->isVisible());
    Fx.Context().Clock().Advance(1);
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    EXPECT_EQ(w.Popup() == nullptr || !w.Popup()->isVisible(), true);
}

// A window reports the class it was made as: a part whose purpose turns to
// XML tagging gets the XML notes window when its windows are reopened.
TEST_F(TNotWndXMLTest, PurposeChangeReopensTheWindowOfItsClass)
{
    Notes().Purpose = 0;
    // The window must exist here, since dynamic_cast gives null for a missing window as well as
    // for one of another class.
    ASSERT_NE(Notes().OpenWindow(), nullptr);
    EXPECT_EQ(dynamic_cast<TNotWndXML*>(Notes().Wnd), nullptr);
    Notes().Purpose = 1;
    Notes().ReOpenWindow();
    TDChildFixture::Settle();
    // Wnd is read afresh after each reopening, because the window is replaced and an earlier
    // pointer would be stale.
    EXPECT_NE(dynamic_cast<TNotWndXML*>(Notes().Wnd), nullptr);
    Notes().Purpose = 0;
    Notes().ReOpenWindow();
    TDChildFixture::Settle();
    EXPECT_EQ(dynamic_cast<TNotWndXML*>(Notes().Wnd), nullptr);
}
