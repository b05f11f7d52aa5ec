/*
 * Drives the replace window over a real document and checks what its buttons record, send and
 * remember, and how the replacement's text and formats are edited. Typing goes into the global
 * find and replace data. A button click checks the data, records macro items, keeps both patterns
 * in the histories and sends a command through the window operations. The fixture installs logging
 * versions of those operations and of the format dialogs, and gives the window its own histories.
 * These hooks are global and refer to fixture members, so the destructor removes them before the
 * members go.
 */
#include "editor/search/TReplaceDlg.h"

#include "tests/editor/DChildTestSupport.h"
#include "support/TestSupport.h"

#include "core/TPreferences.h"
#include "core/format/FormatAlgebra.h"
#include "core/search/FindReplData.h"
#include "core/search/SearchCodes.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/search/TFindDlg.h"
#include "editor/textops/SearchUntil.h"
#include "editor/window/TCommandTarget.h"
#include "platform/TUserInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t ReplaceGroupCommand = 41072;

// The searches the window hands on, each with the number of macro items
// recorded by then; the real searches behind them when asked.
class TReplaceLoggingOps : public TEditorCommandOps {
public:
    explicit TReplaceLoggingOps(QStringList& log) : FLog(log) {}
    // The note is taken before the real search runs, so the count shows what was recorded when the
    // command arrived and not what came later.
    bool Search(TDChild& W, int32_t id) override
    {
        Note(id);
        return TEditorCommandOps::Search(W, id);
    }
    int32_t ReplaceAgain(TDChild& W) override
    {
        // ReplaceAgain is given no command number, so the number of its command is written out
        // here.
        Note(41053);
        return TEditorCommandOps::ReplaceAgain(W);
    }
    bool Operation(TDChild& W, int32_t id, const TCommandArg& arg) override
    {
        Note(id);
        return TEditorCommandOps::Operation(W, id, arg);
    }

private:
    void Note(int32_t id) { FLog << QStringLiteral("%1 after %2").arg(id).arg(RepeatMsg().nMsg()); }
    QStringList& FLog;
};

// Font and paragraph dialogs that note how they were opened and edit the
// format they get.
class TReplaceFormatDialogs : public TFormatDialogs {
public:
    // Without a function set, the dialog returns false, as if the user had cancelled. With one,
    // the function edits the format in place and the dialog counts as confirmed. The call is
    // logged either way.
    bool FontDialog(QWidget*, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) override
    {
        Log << QStringLiteral("font %1 %2").arg(OpenType).arg(AllowGrayed);
        if (Font)
            Font(Schrift);
        return bool(Font);
    }
    bool ParagraphDialog(QWidget*, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType) override
    {
        Log << QStringLiteral("paragraph %1 %2 %3").arg(Mrgs).arg(DelTabs).arg(OpenType);
        if (Paragraph)
            Paragraph(Absatz);
        return bool(Paragraph);
    }
    std::function<void(TSchrift&)> Font;
    std::function<void(TAbsatz&)> Paragraph;
    QStringList Log;
};

// A document window with real searches behind it, the replace window over
// it and the two histories it keeps.
class TReplaceWindowTest : public ::testing::Test {
protected:
    // The window is made last, so that it already finds the operations, the histories and the
    // active document in place. Search settings and find data are global and are set back first,
    // since an earlier test may have changed them.
    TReplaceWindowTest()
    {
        TDChildCommandOps::Install(std::make_unique<TReplaceLoggingOps>(Searches));
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        // The plain pointer is taken before ownership moves to the seam. It stays valid until
        // another set of dialogs is installed, which happens only in the destructor.
        auto dialogs = std::make_unique<TReplaceFormatDialogs>();
        Dialogs = dialogs.get();
        TFormatDialogs::Install(std::move(dialogs));
        Preferences().SearchWithin = 0;
        SearchUntil() = -1;
        FindReplData().Undefine();
        FindWindowHooks().FindHistory = [this]() -> TFindHistory& { return FindHistory; };
        FindWindowHooks().ReplaceHistory = [this]() -> TReplaceHistory& { return ReplaceHistory; };
        D = Fixture.MakeDocument("alpha beta gamma beta\r\n");
        W = &TDChildFixture::Window(*D);
        Fixture.Host().ActivateMDIChild(W);
        // The caret stands at the start without a mark, so searches forward meet every word of the
        // text.
        W->SetCaretMark(W->PosFirst(), -1);
        Dlg = new TReplaceDlg(nullptr);
        Dlg->show();
        QApplication::processEvents();
    }

    // The window closes first, while its histories and operations still exist. The logging
    // operations hold a reference to Searches and the hooks capture this fixture, so none of them
    // may stay installed.
    ~TReplaceWindowTest() override
    {
        if (Dlg)
            Dlg->close();
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
        TFormatDialogs::Install(nullptr);
        FindWindowHooks() = TFindWindowHooks{};
        FindReplData().Undefine();
        SearchUntil() = -1;
    }

    // Key events make the edit report changes as a user's typing does; QLineEdit emits textEdited
    // for typing but not for setText. An empty text sends no keys, and then only the clearing
    // counts.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Pattern(const QString& find, const QString& replacement)
    {
        Type(Dlg->EFindWhat, find);
        Type(Dlg->EReplaceWith, replacement);
    }
    QByteArray Body() { return MainTextBody(*D->Format->TxtFile); }
    TRecordingInteraction& UI() { return Fixture.Context().UI(); }

    TDChildFixture Fixture;
    TDatei* D = nullptr;
    TDChild* W = nullptr;
    TReplaceFormatDialogs* Dialogs = nullptr;  // owned by the seam
    TFindHistory FindHistory;
    TReplaceHistory ReplaceHistory;
    QStringList Searches;
    // Becomes null by itself when the window is deleted, so the destructor can tell whether a test
    // has already closed it.
    QPointer<TReplaceDlg> Dlg;
};

}  // namespace

// Tab, line feed, carriage return and 29 are accepted, while 1, 27 and 31 are refused. As 29 lies
// between two refused characters, a simple lower limit would not do. An empty replacement is
// valid, since it deletes the matches.
TEST(TReplaceDlg, ControlCharactersAllowedInAReplacement)
{
    struct {
        const char* name;
        QString text;
        bool valid;
    } cases[] = {
        {"plain", QStringLiteral("x y"), true},
        {"tab", QStringLiteral("x\ty"), true},
        {"paragraph break", QStringLiteral("x\r\ny"), true},
        {"lone line feed", QStringLiteral("x\ny"), true},
        {"word separator 29", QStringLiteral("x") + QChar(29) + u'y', true},
        {"character 1", QStringLiteral("x") + QChar(1) + u'y', false},
        {"character 31", QString(QChar(31)), false},
        {"escape 27", QString(QChar(27)), false},
        {"empty", QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TReplaceDlg::IsValidReplacement(c.text), c.valid);
    }
}

// A control character can come in with a macro's replace data; Replace and
// Replace All refuse it with message 653 before anything is recorded, sent
// or kept in the histories.
TEST_F(TReplaceWindowTest, AForbiddenCharacterIsRefusedBeforeAnythingHappens)
{
    Pattern(QStringLiteral("beta"), QStringLiteral("z"));
    // Set in the data directly and after the typing, because typing in the edit would write the
    // string anew.
    FindReplData().Repl->Str = QStringLiteral("a") + QChar(1);
    RepeatMsg().StartRecording(nullptr);
    Dlg->BReplaceAllClick();
    // Replace needs a find before it. With the flag set, the forbidden character is what stops the
    // click.
    FindReplData().Found = true;
    Dlg->BReplaceClick();
    RepeatMsg().StopRecording();
    ASSERT_EQ(UI().FBoxes.size(), 2u);
    for (const auto& box : UI().FBoxes) {
        EXPECT_EQ(box.text, QStringLiteral("Invalid character in the \"Replace With\" field."));
        EXPECT_EQ(box.caption, QStringLiteral("Wrong character"));
        // The mask keeps only the icon bits, so the buttons of the box do not matter here.
        EXPECT_EQ(box.flags & 0xF0, MsgBox::IconWarning);
    }
    EXPECT_EQ(RepeatMsg().nMsg(), 0);
    EXPECT_TRUE(Searches.isEmpty());
    EXPECT_TRUE(FindHistory.empty());
    EXPECT_TRUE(ReplaceHistory.empty());
    EXPECT_EQ(Body(), QByteArray("alpha beta gamma beta\r\n"));
}

// The replacement is typed with caret codes: a tab and a paragraph break
// go in as such, in every match after the caret.
TEST_F(TReplaceWindowTest, ReplaceAllWritesTabsAndParagraphBreaksIntoTheText)
{
    Pattern(QStringLiteral("beta"), QStringLiteral("x^ty^p"));
    EXPECT_EQ(FindReplData().Repl->Str, QStringLiteral("x\ty\r\n"));
    // An answer held ready in case Replace All shows a message box. The last check of the test
    // allows for both, a box or none, as long as the last box is not the refusal.
    UI().FAnswers = {MsgBox::IdOk};
    QTest::mouseClick(Dlg->BReplaceAll, Qt::LeftButton);
    // Both matches are replaced, and the paragraph break inserted for the second stands before the
    // document's own, hence two breaks at the end.
    EXPECT_EQ(Body(), QByteArray("alpha x\ty\r\n gamma x\ty\r\n\r\n"));
    EXPECT_TRUE(UI().FBoxes.empty() || !UI().FBoxes.back().text.contains(QStringLiteral("Invalid")));
}

TEST_F(TReplaceWindowTest, EachButtonRecordsBeforeItSendsAndKeepsBothPatterns)
{
    using namespace MacroIds;
    // The word does not occur in the text, so the searches find nothing and the test sees only
    // recording, sending and remembering.
    Pattern(QStringLiteral("zeta"), QStringLiteral("eta"));
    RepeatMsg().StartRecording(nullptr);
    QTest::mouseClick(Dlg->BFindNext, Qt::LeftButton);  // nothing found
    const int32_t afterFind = RepeatMsg().nMsg();
    // The search just made found nothing, so the flag is set by hand. UpdateFound then enables the
    // button, without which the mouse click would be ignored.
    FindReplData().Found = true;
    Dlg->UpdateFound();
    QTest::mouseClick(Dlg->BReplace, Qt::LeftButton);
    const int32_t afterReplace = RepeatMsg().nMsg();
    UI().FAnswers = {MsgBox::IdOk};
    QTest::mouseClick(Dlg->BReplaceAll, Qt::LeftButton);
    RepeatMsg().StopRecording();

    // Text only: one item for the find text, one for the replacement.
    EXPECT_EQ(Searches, (QStringList{QStringLiteral("41052 after 1"), QStringLiteral("41053 after 2"),
                                     QStringLiteral("41051 after 4")}));
    ASSERT_EQ(RepeatMsg().nMsg(), 4);
    EXPECT_EQ(afterFind, 1);
    EXPECT_EQ(afterReplace, 2);
    EXPECT_EQ(RepeatMsg().Msg(0).WParam(), FindOptionText);
    // The added bit marks an item as belonging to the replacement. Find and replacement items
    // carry the same option otherwise, so playback needs it to tell them apart.
    EXPECT_EQ(RepeatMsg().Msg(1).WParam(), ReplaceBit + FindOptionText);
    EXPECT_EQ(RepeatMsg().Msg(2).WParam(), FindOptionText);  // the find data first
    EXPECT_EQ(RepeatMsg().Msg(3).WParam(), ReplaceBit + FindOptionText);

    // Found or not, each click put the pair at the front once.
    ASSERT_EQ(FindHistory.size(), 1u);
    ASSERT_EQ(ReplaceHistory.size(), 1u);
    EXPECT_EQ(FindHistory[0]->Str, QStringLiteral("zeta"));
    EXPECT_EQ(ReplaceHistory[0]->Str, QStringLiteral("eta"));
}

TEST_F(TReplaceWindowTest, HistoriesKeepTheNewestWithoutDuplicates)
{
    Pattern(QStringLiteral("beta"), QStringLiteral("one"));
    // Called directly and not by a mouse click, so the state of the button plays no part.
    Dlg->BFindNextClick();
    Pattern(QStringLiteral("gamma"), QStringLiteral("two"));
    Dlg->BFindNextClick();
    Pattern(QStringLiteral("beta"), QStringLiteral("one"));
    Dlg->BFindNextClick();
    // "one" was used first and third, "two" in between. The repeat takes "one" back to the front
    // and leaves two entries, and the combo box shows the same order.
    ASSERT_EQ(ReplaceHistory.size(), 2u);
    EXPECT_EQ(ReplaceHistory[0]->Str, QStringLiteral("one"));
    EXPECT_EQ(ReplaceHistory[1]->Str, QStringLiteral("two"));
    EXPECT_EQ(Dlg->CBReplaceWith->count(), 2);
    EXPECT_EQ(Dlg->CBReplaceWith->itemText(1), QStringLiteral("two"));

    for (int i = 0; i < 30; ++i) {
        Pattern(QStringLiteral("beta"), QStringLiteral("r%1").arg(i));
        Dlg->BFindNextClick();
    }
    // The entries r29 down to r6 are 24, so the oldest fell out at the end: "one", "two" and r0 to
    // r5.
    ASSERT_EQ(ReplaceHistory.size(), size_t(FindHistoryLength));
    EXPECT_EQ(ReplaceHistory.front()->Str, QStringLiteral("r29"));
    EXPECT_EQ(ReplaceHistory.back()->Str, QStringLiteral("r6"));

    // Choosing an entry takes it over, formats included.
    ReplaceHistory[3]->Schrift.SetFontStyle(TSchrift::fsBold, true);
    emit Dlg->CBReplaceWith->activated(3);
    EXPECT_EQ(FindReplData().Repl->Str, QStringLiteral("r26"));
    EXPECT_EQ(FindReplData().Repl->Schrift.GetFontStyle(TSchrift::fsBold), 1);
    EXPECT_EQ(Dlg->EReplaceWith->text(), QStringLiteral("r26"));
}

TEST_F(TReplaceWindowTest, ReplaceWaitsForAFindAndReplaceAllGoesWithFindNext)
{
    EXPECT_FALSE(Dlg->BReplace->isEnabled());
    struct {
        const char* name;
        QString find;
        bool regEx;
        bool canFind;
    } cases[] = {
        {"nothing to find", QString(), false, false},
        {"a word", QStringLiteral("beta"), false, true},
        {"a broken expression", QStringLiteral("(ab"), true, false},
        {"a good expression", QStringLiteral("(ab)"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button keeps its state from one case to the next, so it is clicked only where the
        // case wants the other state. This comes before the typing, so that the pattern is judged
        // in the right mode.
        if (Dlg->BRegEx->isChecked() != c.regEx)
            Dlg->BRegEx->click();
        Type(Dlg->EFindWhat, c.find);
        EXPECT_EQ(Dlg->BFindNext->isEnabled(), c.canFind);
        EXPECT_EQ(Dlg->BReplaceAll->isEnabled(), c.canFind);
        // A pattern that can be searched is not enough for Replace: nothing has been found yet in
        // any of these cases.
        EXPECT_FALSE(Dlg->BReplace->isEnabled());
    }
    FindReplData().Found = true;
    Dlg->UpdateFound();
    EXPECT_TRUE(Dlg->BReplace->isEnabled());
    FindReplData().Found = false;
    // A full update reads the flag too, so Replace goes off again without a call to UpdateFound.
    Dlg->MyUpdate();
    EXPECT_FALSE(Dlg->BReplace->isEnabled());
}

TEST_F(TReplaceWindowTest, PlainClearsTheReplacementFormatsButKeepsItsText)
{
    Pattern(QStringLiteral("beta"), QStringLiteral("keep"));
    // The reference is kept across the click and read afterwards, so Plain has to clear this
    // object in place and not put another one there.
    TSearchData& repl = *FindReplData().Repl;
    repl.Schrift.SetFontStyle(TSchrift::fsItalic, true);
    repl.Absatz.A[0].Align = 'C';
    repl.Template = QStringLiteral("Heading");
    repl.FontTemplate = QStringLiteral("Emphasis");
    FindReplData().Find->Schrift.SetFontStyle(TSchrift::fsBold, true);
    // The formats were changed behind the window's back, so it must be told to refresh before its
    // description can show the two template names.
    Dlg->MyUpdate();
    EXPECT_TRUE(Dlg->ReplaceFormatShow->text().contains(QStringLiteral("Heading")));
    EXPECT_TRUE(Dlg->ReplaceFormatShow->text().contains(QStringLiteral("Emphasis")));

    QTest::mouseClick(Dlg->ReplacePlain, Qt::LeftButton);
    EXPECT_FALSE(repl.Schrift.IsDefined());
    EXPECT_TRUE(repl.Absatz.IsUndefined(nullptr, true));
    EXPECT_TRUE(repl.Template.isEmpty());
    EXPECT_TRUE(repl.FontTemplate.isEmpty());
    EXPECT_EQ(repl.Str, QStringLiteral("keep"));
    EXPECT_EQ(Dlg->EReplaceWith->text(), QStringLiteral("keep"));
    EXPECT_EQ(Dlg->ReplaceFormatShow->text(), QString());
    EXPECT_EQ(FindReplData().Find->Schrift.GetFontStyle(TSchrift::fsBold), 1);  // the find format stays
}

// The dialogs edit the replacement (not the find data); afterwards a part
// without a font has no character set.
TEST_F(TReplaceWindowTest, ParagraphAndFontEditTheReplacementFormats)
{
    // Sets a character set on a paragraph font that has no font name. The window must take it out
    // again after the dialog, so the check below expects "not set" and not 161.
    Dialogs->Paragraph = [](TAbsatz& A) {
        A.A[0].Align = 'C';
        A.A[1].Schrift.Charset = 161;  // a character set without a font
    };
    QTest::mouseClick(Dlg->ReplaceParagraph, Qt::LeftButton);
    Dialogs->Font = [](TSchrift& S) {
        S.SetFontStyle(TSchrift::fsBold, true);
        S.Charset = 177;
    };
    QTest::mouseClick(Dlg->ReplaceFont, Qt::LeftButton);
    // The whole paragraph, deleted tabs removed, OpenType offered; the font
    // dialog lets every box be indeterminate.
    EXPECT_EQ(Dialogs->Log, (QStringList{QStringLiteral("paragraph 0 1 1"), QStringLiteral("font 1 2")}));
    const TSearchData& repl = *FindReplData().Repl;
    EXPECT_EQ(repl.Absatz.A[0].Align, 'C');
    EXPECT_EQ(repl.Absatz.A[1].Schrift.Charset, FormatAlgebra::NotSetInt);
    EXPECT_EQ(repl.Schrift.Charset, FormatAlgebra::NotSetInt);
    EXPECT_EQ(repl.Schrift.GetFontStyle(TSchrift::fsBold), 1);
    // The window also holds a find format, and both must still be undefined after the two dialogs.
    EXPECT_FALSE(FindReplData().Find->Schrift.IsDefined());
    EXPECT_TRUE(FindReplData().Find->Absatz.IsUndefined(nullptr, true));
    // The expected text comes from DescribeFormat with the same formats, so the test does not
    // depend on the wording of the description.
    EXPECT_EQ(Dlg->ReplaceFormatShow->text(),
              DescribeFormat(QString(), QString(), &repl.Absatz, &repl.Schrift, false, true));
    EXPECT_FALSE(Dlg->ReplaceFormatShow->text().isEmpty());

    // A cancelled dialog changes nothing.
    Dialogs->Font = {};
    const QByteArray before = repl.ToString();
    QTest::mouseClick(Dlg->ReplaceFont, Qt::LeftButton);
    EXPECT_EQ(repl.ToString(), before);
}

// The groups window sends its references as command 41072 to the command
// target; the replace window puts them at the caret of the replacement.
TEST_F(TReplaceWindowTest, GroupReferenceGoesInAtTheReplacementCaret)
{
    Pattern(QStringLiteral("(b)(eta)"), QStringLiteral("ab"));
    // The caret stands between "a" and "b", so the insertion has text on both sides and neither
    // may be lost.
    Dlg->EReplaceWith->setCursorPosition(1);
    const QString reference = QStringLiteral("${2:l}");
    // The command carries only a pointer to the characters of the string, so the string must live
    // until the call returns. The answer 1 says the window took the command.
    EXPECT_EQ(CommandTargetOf(Dlg)->PerformCommand(ReplaceGroupCommand, intptr_t(reference.utf16())), 1);
    EXPECT_EQ(Dlg->EReplaceWith->text(), QStringLiteral("a${2:l}b"));
    // The data holds the converted form of what the edit shows, so inserting by command must
    // update it just as typing does.
    EXPECT_EQ(FindReplData().Repl->Str, SearchCodesToMarkup(QStringLiteral("a${2:l}b"), false));
    // A selection is replaced.
    Dlg->EReplaceWith->setSelection(0, 1);
    EXPECT_EQ(CommandTargetOf(Dlg)->PerformCommand(ReplaceGroupCommand, intptr_t(reference.utf16())), 1);
    EXPECT_EQ(Dlg->EReplaceWith->text(), QStringLiteral("${2:l}${2:l}b"));
    // The reference is meant for the replacement alone; the find text stays as it was typed.
    EXPECT_EQ(Dlg->EFindWhat->text(), QStringLiteral("(b)(eta)"));
}

// The replacement reads as its format says, else as its paragraph's font,
// else as the find text.
TEST_F(TReplaceWindowTest, ReplacementReadingDirection)
{
    // Off and not set are different answers: the second case has the format off, and this wins
    // over a paragraph and a find text that both read right to left. Only a value of 2 passes the
    // question on, first to the paragraph's font and then to the find edit.
    struct {
        const char* name;
        int32_t schrift;  // 1 on, 0 off, 2 not set
        int32_t paragraph;
        bool findRtl;
        Qt::LayoutDirection want;
    } cases[] = {
        {"format right to left", 1, 0, false, Qt::RightToLeft},
        {"format left to right", 0, 1, true, Qt::LeftToRight},
        {"paragraph font decides", 2, 1, false, Qt::RightToLeft},
        {"find edit decides, right to left", 2, 2, true, Qt::RightToLeft},
        {"find edit decides, left to right", 2, 2, false, Qt::LeftToRight},
    };
    TSearchData& repl = *FindReplData().Repl;
    TFindData& find = *FindReplData().Find;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are emptied for each case, otherwise a style set by the case before would still
        // decide.
        repl.Undefine();
        find.Undefine();
        if (c.schrift != 2)
            repl.Schrift.SetFontStyle(TSchrift::fsRTL, c.schrift == 1);
        if (c.paragraph != 2)
            repl.Absatz.A[0].Schrift.SetFontStyle(TSchrift::fsRTL, c.paragraph == 1);
        if (c.findRtl)
            find.Schrift.SetFontStyle(TSchrift::fsRTL, true);
        Dlg->MyUpdate();
        // The last two cases rest on the direction of the find edit, so it is made sure of before
        // the replacement is judged.
        ASSERT_EQ(Dlg->EFindWhat->layoutDirection(), c.findRtl ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(Dlg->EReplaceWith->layoutDirection(), c.want);
    }
}

TEST_F(TReplaceWindowTest, OneFindOrReplaceWindowAtATime)
{
    EXPECT_EQ(FindReplaceWnd(), Dlg.data());
    // Asking for the replace window while it is open gives the same one back and makes no second.
    EXPECT_EQ(&ShowReplaceWindow(nullptr), Dlg.data());
    Pattern(QStringLiteral("beta"), QStringLiteral("kept"));

    TFindReplaceWnd& find = ShowFindWindow(nullptr);
    // No events are processed in between, so the old window must be deleted within the call and
    // not later. A pointer to it held across ShowFindWindow would dangle.
    EXPECT_TRUE(Dlg.isNull());  // closed and gone at once
    EXPECT_NE(qobject_cast<TFindDlg*>(&find), nullptr);
    EXPECT_EQ(FindReplaceWnd(), &find);

    auto* replace = qobject_cast<TReplaceDlg*>(&ShowReplaceWindow(nullptr));
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(FindReplaceWnd(), replace);
    // The new window shows the global data it left.
    EXPECT_EQ(replace->EReplaceWith->text(), QStringLiteral("kept"));
    EXPECT_EQ(replace->EFindWhat->text(), QStringLiteral("beta"));
    // The texts came back from the global data although no button was clicked. The histories are
    // filled only by the buttons, so the list is still empty.
    EXPECT_EQ(replace->CBReplaceWith->count(), 0);
    // Hands the new window to the fixture, whose destructor then closes it.
    Dlg = replace;
}
