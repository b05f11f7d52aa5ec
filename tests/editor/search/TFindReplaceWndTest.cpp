/*
 * Tests the find window from its controls down to the search it hands to the document window.
 * Clicks, keys and command numbers change the shared FindReplData, and Find Next adds the search
 * to the history, records it when a macro is being recorded, and passes command 41052 on. A
 * recording TDChildCommandOps logs that command in place of a real search. The later tests save,
 * load and delete named searches in the settings and check that the data comes back byte for byte.
 * Hooks and ops are global, so the fixture installs them before the window is made and removes
 * them after it has closed.
 */
#include "editor/TQRXUnicodeEdit.h"
#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include "core/files/TQRXIniFile.h"
#include "core/search/FindReplData.h"
#include "core/search/RegEx.h"
#include "core/search/SearchCodes.h"
#include "document/TDatei.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/search/TFindDlg.h"
#include "editor/search/TRegStringDlg.h"
#include "editor/window/TCommandTarget.h"
#include "editor/window/TDChildCommandOps.h"
#include "platform/TUserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Logs the searches the window hands on and finds each.
class TRecordingSearchOps : public TDChildCommandOps {
public:
    explicit TRecordingSearchOps(QStringList& log) : FLog(log) {}
    bool Search(TDChild&, int32_t id) override
    {
        // The text is read from the shared data when the command arrives, so the log also shows
        // that the window had stored its input by then.
        FLog << QStringLiteral("search %1 %2").arg(id).arg(FindReplData().Find->Str);
        return true;
    }

private:
    QStringList& FLog;
};

// A document window, the find window over it, the history it keeps and a
// recording search seam.
class TFindWindowTest : public ::testing::Test {
protected:
    // D and W are initialised from Fixture, which works because Fixture is declared before them;
    // members are initialised in the order of declaration.
    TFindWindowTest() : D(Fixture.MakeDocument(NumberedParagraphs(5))), W(TDChildFixture::Window(*D))
    {
        // The window gets the fixture's own list, so entries do not carry over from one test to
        // the next.
        FindWindowHooks().FindHistory = [this]() -> TFindHistory& { return History; };
        TDChildCommandOps::Install(std::make_unique<TRecordingSearchOps>(Searches));
        Fixture.Host().ActivateMDIChild(&W);
        Dlg = new TFindDlg(nullptr);
        Dlg->show();
        QApplication::processEvents();
    }

    ~TFindWindowTest() override
    {
        if (Dlg)
            Dlg->close();
        // Settle runs while the hooks and the ops are still installed, so the closing window can
        // still reach them.
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
        FindWindowHooks() = TFindWindowHooks{};
    }

    TFindData& Find() { return *FindReplData().Find; }

    void Type(const QString& text)
    {
        Dlg->EFindWhat->clear();
        // QTest types only ASCII keys; other scripts come in as pasted.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(Dlg->EFindWhat, text);
        else
            Dlg->EFindWhat->insert(text);
    }

    QString LastStatus()
    {
        for (auto it = Fixture.Host().Log.crbegin(); it != Fixture.Host().Log.crend(); ++it)
            if (it->startsWith(QStringLiteral("status ")))
                return it->mid(7);
        return QStringLiteral("<none>");
    }

    TDChildFixture Fixture;
    TDatei* D;
    TDChild& W;
    TFindHistory History;
    QStringList Searches;
    QPointer<TFindDlg> Dlg;
};

}  // namespace

TEST_F(TFindWindowTest, OptionBoxesFollowEachOther)
{
    EXPECT_EQ(FindReplaceWnd(), Dlg.data());
    Dlg->BNoDiacritics->click();
    EXPECT_TRUE(Dlg->BDecompose->isChecked());
    EXPECT_FALSE(Dlg->BDecompose->isEnabled());
    // One click sets both bits, since ignoring diacritics brings decomposition with it; that is
    // also why the second box is locked meanwhile.
    EXPECT_EQ(Find().Flags, TFindData::NoDiacritics | TFindData::CompositeChars);
    Dlg->BNoDiacritics->click();
    EXPECT_TRUE(Dlg->BDecompose->isEnabled());

    Dlg->BRegEx->click();
    EXPECT_FALSE(Dlg->BWholeWords->isEnabled());
    EXPECT_FALSE(Dlg->BNoDiacritics->isEnabled());
    EXPECT_FALSE(Dlg->BDecompose->isEnabled());
    EXPECT_TRUE(Dlg->BCaseSensitive->isEnabled());
    EXPECT_NE(Find().Flags & TFindData::RegularExpression, 0);

    // The menu action and the check box stand for one setting, so triggering the action ticks the
    // box.
    Dlg->ABackward->trigger();
    EXPECT_TRUE(Dlg->BBackwards->isChecked());
    EXPECT_NE(Find().Flags & TFindData::Backwards, 0);
}

TEST_F(TFindWindowTest, AnEmptyTextNeedsAnAreaAFormatOrATemplate)
{
    Type(QString());
    Dlg->CBTextType->setCurrentIndex(2);  // "Chapter"
    EXPECT_EQ(Dlg->CBTextType->currentText(), QStringLiteral("Chapter"));
    EXPECT_TRUE(Dlg->BFindNext->isEnabled());
    Dlg->CBTextType->setCurrentIndex(0);  // "All"
    EXPECT_FALSE(Dlg->BFindNext->isEnabled());
    Dlg->PerformCommand(103, 0);  // bold
    EXPECT_TRUE(Dlg->BFindNext->isEnabled());
    // Bold has three states. The first call searched for bold; these two go by way of "not bold"
    // to "not searched", which leaves the search empty again.
    Dlg->PerformCommand(103, 0);
    Dlg->PerformCommand(103, 0);
    EXPECT_FALSE(Dlg->BFindNext->isEnabled());
    Type(QStringLiteral("a"));
    EXPECT_TRUE(Dlg->BFindNext->isEnabled());
}

TEST_F(TFindWindowTest, AnInvalidRegularExpressionShowsPcreMessageUntilItCompiles)
{
    Dlg->BRegEx->click();
    Type(QStringLiteral("(ab"));
    EXPECT_FALSE(Dlg->BFindNext->isEnabled());
    // The test compiles the same converted pattern itself, so the status line must show the
    // library's own error text and not one made up by the window.
    TRegEx re(roMultiLine | roUTF8);
    ASSERT_FALSE(re.TryCompile(MarkupToRegEx(QStringLiteral("(ab"), false)));
    EXPECT_EQ(LastStatus(), re.ErrorText());
    EXPECT_TRUE(LastStatus().contains(QStringLiteral("missing closing parenthesis")));
    // Typed straight into the field, because Type would clear "(ab" first. With the bracket closed
    // the pattern compiles and the status is emptied.
    QTest::keyClicks(Dlg->EFindWhat, QStringLiteral(")"));
    EXPECT_TRUE(Dlg->BFindNext->isEnabled());
    EXPECT_EQ(LastStatus(), QString());
}

TEST_F(TFindWindowTest, AttributeCommandsCycleThroughSearchedStates)
{
    Dlg->activateWindow();
    QApplication::processEvents();
    const uint32_t bold = TSchrift::fsBold;
    // These are the values GetFontStyle returns: 1 when the attribute is searched for, 0 when its
    // absence is, and 2 when it plays no part.
    const int32_t states[] = {1, 0, 2};  // bold, not bold, not searched
    for (const int32_t want : states) {
        Dlg->PerformCommand(103, 0);
        EXPECT_EQ(Find().Schrift.GetFontStyle(bold), want);
    }
    // Italic starts its own cycle at 1, untouched by the state that bold has reached.
    for (const int32_t want : states) {
        CommandTargetOf(Dlg)->PerformCommand(41104, 0);  // italic from the menu
        EXPECT_EQ(Find().Schrift.GetFontStyle(TSchrift::fsItalic), want);
    }
}

TEST_F(TFindWindowTest, TheSameAlignmentTwiceStopsSearchingIt)
{
    // Align holds one letter, or 0 when alignment is not searched. Repeating a command clears it,
    // while a different one replaces the letter at once, as 'L' becomes 'B' below.
    Dlg->PerformCommand(114, 0);
    EXPECT_EQ(Find().Absatz.A[0].Align, 'C');
    Dlg->PerformCommand(114, 0);
    EXPECT_EQ(Find().Absatz.A[0].Align, 0);
    Dlg->PerformCommand(112, 0);
    EXPECT_EQ(Find().Absatz.A[0].Align, 'L');
    Dlg->PerformCommand(115, 0);  // swapped
    EXPECT_EQ(Find().Absatz.A[0].Align, 'B');
}

TEST_F(TFindWindowTest, FindNextHandsTheSearchToTheDocumentWindowAndKeepsHistory)
{
    Type(QStringLiteral("Line"));
    QTest::mouseClick(Dlg->BFindNext, Qt::LeftButton);
    Type(QStringLiteral("text"));
    QTest::mouseClick(Dlg->BFindNext, Qt::LeftButton);
    Type(QStringLiteral("Line"));
    QTest::mouseClick(Dlg->BFindNext, Qt::LeftButton);
    EXPECT_EQ(Searches, (QStringList{"search 41052 Line", "search 41052 text", "search 41052 Line"}));
    // Three searches leave two entries: searching "Line" again moves it to the front instead of
    // adding it twice.
    ASSERT_EQ(History.size(), 2u);
    EXPECT_EQ(History[0]->Str, QStringLiteral("Line"));
    EXPECT_EQ(History[1]->Str, QStringLiteral("text"));
    EXPECT_EQ(Dlg->CBFindWhat->count(), 2);
    EXPECT_EQ(Dlg->CBFindWhat->itemText(0), QStringLiteral("Line"));

    for (int i = 0; i < 30; ++i) {
        Type(QStringLiteral("w%1").arg(i));
        Dlg->BFindNextClick();
    }
    // 32 different texts have been searched by now. w29 down to w6 are the 24 that stay; "Line",
    // "text" and w0 to w5 have dropped out at the end.
    ASSERT_EQ(History.size(), size_t(FindHistoryLength));
    EXPECT_EQ(History.front()->Str, QStringLiteral("w29"));
    EXPECT_EQ(History.back()->Str, QStringLiteral("w6"));

    // Choosing an entry takes it over.
    emit Dlg->CBFindWhat->activated(3);
    // Index 3 counts from the newest entry: w29, w28, w27, w26.
    EXPECT_EQ(Find().Str, QStringLiteral("w26"));
    EXPECT_EQ(Dlg->EFindWhat->text(), QStringLiteral("w26"));
}

TEST_F(TFindWindowTest, FontSizeButtonsStopAtNineAndEighteenPoints)
{
    // Twenty clicks are more than the way from 9 to 18, so the limit is reached from any size in
    // between.
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(Dlg->SBFontPlus, Qt::LeftButton);
    EXPECT_EQ(Dlg->EditFontSize(), 18);
    EXPECT_EQ(Dlg->EFindWhat->font().pointSize(), 18);
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(Dlg->SBFontMinus, Qt::LeftButton);
    EXPECT_EQ(Dlg->EditFontSize(), 9);
    QTest::mouseClick(Dlg->SBFontPlus, Qt::LeftButton);
    Dlg->close();
    TDChildFixture::Settle();
    // One click up from the lower limit gives 10, and that is the size found in the settings once
    // the window has closed.
    EXPECT_EQ(Settings().ReadInteger(QStringLiteral("FindReplace"), QStringLiteral("Fontsize"), 0), 10);
    EXPECT_EQ(FindReplaceWnd(), nullptr);
    // A new window starts at the stored size.
    Dlg = new TFindDlg(nullptr);
    EXPECT_EQ(Dlg->EditFontSize(), 10);
}

TEST_F(TFindWindowTest, FindNextRecordsTheFindDataThatPlaybackSetsAgain)
{
    using namespace MacroIds;
    // This text is not plain ASCII, so Type inserts it whole. The code ^t ends up as a real tab in
    // the find data, as the last check shows.
    Type(QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2 ^t"));
    Dlg->BCaseSensitive->click();
    Dlg->BRegEx->click();
    Dlg->ABackward->trigger();
    Dlg->CBTextType->setCurrentIndex(3);
    Dlg->PerformCommand(103, 0);
    Dlg->PerformCommand(114, 0);
    const QString name = QStringLiteral("Heading");
    // A command's parameter is a number, so a text has to be passed by way of StrToData.
    Dlg->PerformCommand(111, intptr_t(TRepeatMsg::StrToData(name)));
    // Taken before the recording starts; the playback must reproduce exactly this.
    const QByteArray before = Find().ToString();

    RepeatMsg().StartRecording(nullptr);
    Dlg->BFindNextClick();
    RepeatMsg().StopRecording();
    std::vector<uint32_t> options;
    for (int32_t i = 0; i < RepeatMsg().nMsg(); ++i) {
        EXPECT_EQ(RepeatMsg().Msg(i).Msg(), MsgFindOption);
        options.push_back(RepeatMsg().Msg(i).WParam());
    }
    // Each message sets one part of the search, chosen by its WParam. The numbers are not in
    // ascending order: 6 comes last, after 13 and 14.
    EXPECT_EQ(options, (std::vector<uint32_t>{1, 2, 3, 4, 5, 13, 14, 6}));
    // This is the last of the eight messages and carries the index 3 chosen in CBTextType.
    EXPECT_EQ(RepeatMsg().Msg(7).LParam(), 3);
    EXPECT_EQ(RepeatMsg().Msg(4).LParam(), -1);

    // Played from the stored lines, the messages set the same data again.
    Find().Undefine();
    // Flags and text type are zeroed as well as undefining the data, so nothing of the old search
    // can make the comparison succeed.
    Find().Flags = 0;
    Find().TextType = 0;
    for (int32_t i = 0; i < RepeatMsg().nMsg(); ++i) {
        // The message is written out as a line and parsed again, so the stored form is tested
        // along with the values.
        const TMacroMsg played(RepeatMsg().Msg(i).ToLine());
        TMacroValue value;
        played.MakeValue(value);
        W.PerformMessage(played.Msg(), played.WParam(), value.LParam);
    }
    EXPECT_EQ(Find().ToString(), before);
    EXPECT_EQ(Find().Str, QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2 \t"));
}

TEST_F(TFindWindowTest, ReplaceDataIsRecordedWithTheReplaceBit)
{
    using namespace MacroIds;
    FindReplData().Repl->Str = QStringLiteral("new");
    RepeatMsg().StartRecording(nullptr);
    Dlg->RecordFindReplace(true);
    RepeatMsg().StopRecording();
    ASSERT_EQ(RepeatMsg().nMsg(), 1);
    // The option number is the one used for the text to find; the added bit marks it as belonging
    // to the replacement.
    EXPECT_EQ(RepeatMsg().Msg(0).WParam(), ReplaceBit + FindOptionText);
}

// ---- saved searches ----

namespace {

// Saves the current search under a name, as a user would. The answer to the dialog is arranged
// before BSaveClick, because a modal dialog keeps that call from returning until it is closed.
void SaveAs(TFindReplaceWnd& dlg, const QString& name)
{
    WhenOpen<TRegStringDlg>([name](TRegStringDlg& d) {
        d.CBNames->setCurrentText(name);
        d.BOKClick();
    });
    dlg.BSaveClick();
}

// Counterpart of SaveAs. The name is picked from the list, so it must have been saved before;
// otherwise findText returns -1 and nothing is selected.
void LoadFrom(TFindReplaceWnd& dlg, const QString& name)
{
    WhenOpen<TRegStringDlg>([name](TRegStringDlg& d) {
        d.CBNames->setCurrentIndex(d.CBNames->findText(name));
        d.BOKClick();
    });
    dlg.BLoadClick();
}

}  // namespace

TEST_F(TFindWindowTest, SavedSearchesComeBackAsSavedInEveryScript)
{
    struct {
        const char* name;
        QString text;
        // Anything but 0 makes the row a search for a format: it centres the paragraph and sets
        // Zeile, with no text at all.
        char align;
    } cases[] = {
        {"greek", QStringLiteral("\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7"), 0},
        {"hebrew", QStringLiteral("\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA"), 0},
        {"syriac", QStringLiteral("\u0712\u072A\u0736\u0710\u072B\u071D\u072C"), 0},
        {"paragraph", QString(), 'C'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.text);
        if (c.align != 0) {
            Dlg->PerformCommand(114, 0);
            Find().Absatz.A[0].Zeile = 140;
        }
        // Covers the find and the replace data together; it is compared with the stored string and
        // again with what loading brings back.
        const QByteArray saved = FindReplData().ToString();
        SaveAs(*Dlg, QString::fromLatin1(c.name));
        EXPECT_EQ(Settings().ReadString(SavedSearchesSection, QString::fromLatin1(c.name), QString()).toUtf8(), saved);

        Find().Undefine();
        // The controls are brought in line with the emptied data, so the text checked after
        // loading cannot be left over from typing.
        Dlg->FindDataToControls();
        LoadFrom(*Dlg, QString::fromLatin1(c.name));
        EXPECT_EQ(FindReplData().ToString(), saved);
        EXPECT_EQ(Dlg->EFindWhat->text(), c.text);
        Searches.clear();
        Dlg->BFindNextClick();
        // In the "paragraph" row the text is empty, so the expected entry ends with the blank
        // after the number.
        EXPECT_EQ(Searches, QStringList{QStringLiteral("search 41052 ") + c.text});
        Dlg->FindPlainClick();
    }
}

TEST_F(TFindWindowTest, SavingUnderAnExistingNameAsksFirst)
{
    Type(QStringLiteral("first"));
    SaveAs(*Dlg, QStringLiteral("mine"));
    Type(QStringLiteral("second"));
    QString value = QString::fromUtf8(FindReplData().ToString());
    // The dialog is driven without being run modally, so its result can be read after each click.
    // "MINE" differs from the saved name only in case and still counts as existing.
    TRegStringDlg d(Dlg, QStringLiteral("Save Search"), QString(), SavedSearchesSection, QStringLiteral("MINE"), &value,
                    false);
    auto& ui = Fixture.Context().UI();
    // Answers are queued before the click, as the message box is answered from this list.
    ui.FAnswers.push_back(MsgBox::IdNo);
    d.BOKClick();
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    EXPECT_EQ(ui.FBoxes[0].text, QStringLiteral("A value with this name already exists. Do you want to overwrite it?"));
    EXPECT_EQ(ui.FBoxes[0].caption, QStringLiteral("Overwrite Value?"));
    // After No the dialog has not been accepted and the old value stays, so OK can be pressed a
    // second time.
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(Settings().ReadString(SavedSearchesSection, QStringLiteral("mine"), QString()).contains("first"));
    ui.FAnswers.push_back(MsgBox::IdYes);
    d.BOKClick();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    // Reading under "mine" finds what was saved as "MINE"; both spellings lead to the same value.
    EXPECT_TRUE(Settings().ReadString(SavedSearchesSection, QStringLiteral("mine"), QString()).contains("second"));
}

TEST_F(TFindWindowTest, DeletingASavedSearch)
{
    Type(QStringLiteral("kept"));
    SaveAs(*Dlg, QStringLiteral("one"));
    QString value;
    TRegStringDlg d(Dlg, QString(), QString(), SavedSearchesSection, QStringLiteral("other"), &value, false);
    auto& ui = Fixture.Context().UI();
    d.BDeleteClick();  // no such name
    EXPECT_EQ(ui.FBeeps, 1);
    EXPECT_TRUE(ui.FBoxes.empty());
    d.CBNames->setCurrentText(QStringLiteral("one"));
    ui.FAnswers.push_back(MsgBox::IdNo);
    d.BDeleteClick();
    // The count runs on: one beep for the unknown name and one more for the deletion answered with
    // No.
    EXPECT_EQ(ui.FBeeps, 2);
    EXPECT_EQ(ui.FBoxes.back().caption, QStringLiteral("Delete Value?"));
    ui.FAnswers.push_back(MsgBox::IdYes);
    d.BDeleteClick();
    EXPECT_EQ(d.CBNames->findText(QStringLiteral("one")), -1);
    // "one" was the only saved search, so the whole section is empty after the deletion.
    EXPECT_TRUE(Settings().ReadSection(SavedSearchesSection).isEmpty());
    // An empty name writes nothing and keeps the dialog open.
    d.CBNames->setCurrentText(QString());
    d.BOKClick();
    EXPECT_EQ(d.result(), 0);
}

TEST_F(TFindWindowTest, EnterSearchesAndEscapeCloses)
{
    Type(QStringLiteral("omnis"));
    QTest::keyClick(Dlg->EFindWhat, Qt::Key_Return);
    EXPECT_EQ(Searches, QStringList{QStringLiteral("search 41052 omnis")});
    Type(QString());
    QTest::keyClick(Dlg->EFindWhat, Qt::Key_Return);  // nothing to search for
    // Still the one search from before: with an empty field and no format, Enter does nothing.
    EXPECT_EQ(Searches.size(), 1);
    QTest::keyClick(Dlg->EFindWhat, Qt::Key_Escape);
    TDChildFixture::Settle();
    EXPECT_EQ(FindReplaceWnd(), nullptr);
    EXPECT_TRUE(Dlg.isNull());
}

TEST_F(TFindWindowTest, TheDocumentWindowTakesTheCommandsBackWithTheFocus)
{
    Fixture.Host().SetCommandTarget(Dlg);  // as the window's activation does
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // The focus event goes to the client area inside the window, yet the command target becomes
    // the document window itself.
    QApplication::sendEvent(W.Client(), &in);
    EXPECT_EQ(Fixture.Host().CommandTarget(), &W);
}
