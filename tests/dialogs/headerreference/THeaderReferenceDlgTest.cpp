/*
 * Checks how the header reference dialog turns a field's parameters into controls and back into
 * markup. A test opens the dialog over a parameter text, reads or changes its controls and calls
 * the OK handler directly, so no window is shown and no event loop runs. One string of the fixture
 * carries the parameters in and the finished field out. Expected texts come from THeaderRefsData,
 * so the tests state values rather than the parameter syntax.
 */
#include "dialogs/headerreference/THeaderReferenceDlg.h"

#include "core/tables/DefinitionTables.h"
#include "dialogs/DialogTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "platform/TUserInteraction.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The dialogs are locals of the tests and keep using Format and Res, which as members outlive
// them. All dialogs of one test share Res, so a result has to be read before the next Open
// overwrites it.
class THeaderReferenceDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt widgets need an application object, so this comes before the first dialog or combo
        // box is made.
        EnsureApplication();
        Format.KapitelBeistrich = QStringLiteral(",");
        // At this version the dialog accepts all parameters without a question; the version test
        // lowers it again.
        Format.SetSavedVersion(THeaderReferenceDlg::FieldVersion);
    }
    // The dialog over a field's parameters, and the markup its OK gives.
    std::unique_ptr<THeaderReferenceDlg> Open(const QByteArray& params)
    {
        // Has to be filled first: the constructor reads the parameters from Res and empties it,
        // and OK later writes the field to the same string.
        Res = params;
        return std::make_unique<THeaderReferenceDlg>(nullptr, &Format, Res);
    }
    QByteArray Ok(THeaderReferenceDlg& dlg)
    {
        dlg.OKBtnClick();
        return Res;
    }
    static QByteArray Field(const QByteArray& params) { return "{N" + params + "\\ \\N}"; }
    static THeaderRefsData ParamsOf(const QByteArray& field)
    {
        THeaderRefsData d;
        d.FromString(field.mid(2, field.indexOf('\\') - 2));
        return d;
    }
    // Goes through the button's click, so the dialog's handlers run as for a user. The id must
    // exist in the group, as button() gives null for an unknown one.
    static void Click(QButtonGroup* group, int id) { group->button(id)->click(); }

    TTestContext Test;
    TDateiFormat Format{nullptr, false};
    QByteArray Res;
};

}  // namespace

// Page numbers and dates open on the "Other" page; OK without changes
// gives the same field back.
TEST_F(THeaderReferenceDlgTest, OtherFieldsRoundTrip)
{
    QComboBox styles;
    FillNumberingStyles(styles, QString());
    // Taken from a filled list, because the field keeps the entry's data and not its row.
    const int32_t style = styles.itemData(2).toInt();
    THeaderRefsData page;
    page.Typ = 5;
    page.NrTyp = style;
    struct {
        const char* name;
        QByteArray params;
        int radio;
        int32_t shownStyle;
        bool styleEnabled;
    } cases[] = {
        {"page number with its style", page.ToString(), 0, style, true},
        {"file date", "7", 1, 0, false},
        {"current date", "8", 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = Open(c.params);
        EXPECT_TRUE(Res.isEmpty()) << "the dialog empties the parameters at once";
        EXPECT_EQ(dlg->PageControl->currentIndex(), THeaderReferenceDlg::PageOther);
        EXPECT_EQ(dlg->RGOther->checkedId(), c.radio);
        // The two dates carry no numbering style, so the box has to fall back to 0 and be
        // disabled.
        EXPECT_EQ(GetComboObject(*dlg->CBPageNrTyp), c.shownStyle);
        EXPECT_EQ(dlg->CBPageNrTyp->isEnabled(), c.styleEnabled);
        EXPECT_EQ(Ok(*dlg), Field(c.params));
    }
    auto dlg = Open("");
    EXPECT_EQ(dlg->CBPageNrTyp->itemText(0), QStringLiteral("- Section default -"));
}

TEST_F(THeaderReferenceDlgTest, ChapterFieldRoundTripsAndItsSeparatorFollowsTheDocument)
{
    THeaderRefsData chapter;
    chapter.Typ = 6;
    chapter.NrTyp = 2;
    chapter.ToLast = true;
    chapter.WithLineNumbers = true;
    chapter.PrimaryTo = " - ";
    chapter.SecondaryTo = "/";
    auto dlg = Open(chapter.ToString());
    EXPECT_EQ(dlg->PageControl->currentIndex(), THeaderReferenceDlg::PageChapter);
    EXPECT_EQ(dlg->RGChapterFrom->checkedId(), 2);
    EXPECT_TRUE(dlg->BChapterLineNrs->isChecked());
    EXPECT_EQ(dlg->EChapterToChapter->text(), QStringLiteral(" - "));
    EXPECT_EQ(dlg->ELineSep->text(), QStringLiteral(",")) << "the document's separator when the field has none";
    // The comma shown came from the document, so OK has to leave it out of the field again.
    EXPECT_EQ(Ok(*dlg), Field(chapter.ToString()));

    struct {
        const char* name;
        QString typed;
        QByteArray written;
    } cases[] = {
        {"equal to the document's", ",", ""},
        {"a separator of its own", "; ", "; "},
    };
    // Both cases start from a field with ":", so the written separator can only come from the
    // typed text. A typed "," equals the document's and is stored as empty, which lets the field
    // follow the document; "; " is stored as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chapter.LineSep = ":";
        auto own = Open(chapter.ToString());
        EXPECT_EQ(own->ELineSep->text(), QStringLiteral(":"));
        own->ELineSep->setText(c.typed);
        EXPECT_EQ(ParamsOf(Ok(*own)).LineSep, c.written);
    }
}

TEST_F(THeaderReferenceDlgTest, CommandNeedsAnIdentifierAndMarginsNeedNone)
{
    auto empty = Open("");
    empty->PageControl->setCurrentIndex(THeaderReferenceDlg::PageMrgCom);
    EXPECT_TRUE(empty->RBMrgComReferenceCommand->isChecked());
    EXPECT_EQ(Ok(*empty), QByteArray()) << "no identifier, no field";

    auto command = Open("");
    command->PageControl->setCurrentIndex(THeaderReferenceDlg::PageMrgCom);
    command->EMrgComCommandReference->setText(QStringLiteral("ToC"));
    // Only the identifier was entered; ToLast and Hierarchy are what the dialog gives when it
    // opened on empty parameters.
    const THeaderRefsData d = ParamsOf(Ok(*command));
    EXPECT_EQ(d.Typ, 9);
    EXPECT_EQ(d.Ref, "toc") << "identifiers are stored in lower case";
    EXPECT_TRUE(d.ToLast);
    EXPECT_TRUE(d.Hierarchy);

    THeaderRefsData inner;
    inner.Typ = 9;
    inner.Ref = "I";
    inner.NrTyp = 3;
    auto margin = Open(inner.ToString());
    EXPECT_EQ(margin->PageControl->currentIndex(), THeaderReferenceDlg::PageMrgCom);
    EXPECT_TRUE(margin->RBMrgComReferenceInnerMargin->isChecked());
    // isHidden is asked because the dialog is never shown: isVisible would be false for each
    // control here.
    EXPECT_TRUE(margin->EMrgComCommandReference->isHidden());
    EXPECT_FALSE(margin->CBMrgComMargVorl->isHidden());
    EXPECT_EQ(margin->RGCommandFrom->checkedId(), 3);
    EXPECT_EQ(Ok(*margin), Field(inner.ToString()));
}

TEST_F(THeaderReferenceDlgTest, ChoicesEnableWhatDependsOnThem)
{
    auto dlg = Open("");
    EXPECT_TRUE(dlg->GBChapterTo->isEnabled());
    // A click toggles, so this and the next one start from the state that empty parameters give.
    dlg->BChapterToLast->click();
    EXPECT_FALSE(dlg->GBChapterTo->isEnabled());
    EXPECT_TRUE(dlg->BCommandHierarchy->isEnabled());
    dlg->BCommandToLast->click();
    EXPECT_FALSE(dlg->BCommandHierarchy->isEnabled());
    // Choice 3 goes first so that the return to 2 has a disabled box to enable again.
    Click(dlg->RGChapterFrom, 3);
    EXPECT_FALSE(dlg->BChapterLineNrs->isEnabled());
    Click(dlg->RGChapterFrom, 2);
    EXPECT_TRUE(dlg->BChapterLineNrs->isEnabled());
    Click(dlg->RGOther, 2);
    EXPECT_FALSE(dlg->CBPageNrTyp->isEnabled());
    dlg->RBMrgComReferenceOuterMargin->click();
    EXPECT_TRUE(dlg->EMrgComCommandReference->isHidden());
    EXPECT_FALSE(dlg->CBMrgComMargVorl->isHidden());
}

// Formatting and separators of fields need file version 10.00: a document
// saved for an older one asks, and a refusal takes the change back.
TEST_F(THeaderReferenceDlgTest, NewerParametersAskForTheFileVersion)
{
    TRecordingInteraction& ui = Test.UI();
    Format.SetSavedVersion(90000);
    auto dlg = Open("");
    // One answer is queued for the one question expected. Taking the tick back must not ask a
    // second time, which the box count checks.
    ui.FAnswers = {MsgBox::IdNo};
    dlg->BMrgCommFormatting->click();
    EXPECT_FALSE(dlg->BMrgCommFormatting->isChecked());
    ASSERT_EQ(ui.FBoxes.size(), 1u);
    ui.FAnswers = {MsgBox::IdNo};
    dlg->ELineSep->setText(QStringLiteral(";"));
    EXPECT_EQ(dlg->ELineSep->text(), QStringLiteral(",")) << "back to the document's separator";
    EXPECT_EQ(ui.FBoxes.size(), 2u);

    // The accepted question raises the document's version, so the separator typed next is kept
    // without a question: two refusals and one consent make three boxes.
    ui.FAnswers = {MsgBox::IdYes};
    dlg->BMrgCommFormatting->click();
    EXPECT_TRUE(dlg->BMrgCommFormatting->isChecked());
    EXPECT_GE(Format.SavedVersion(), THeaderReferenceDlg::FieldVersion);
    dlg->ELineSep->setText(QStringLiteral(";"));
    EXPECT_EQ(dlg->ELineSep->text(), QStringLiteral(";"));
    EXPECT_EQ(ui.FBoxes.size(), 3u) << "asked once more, then no longer";
}
