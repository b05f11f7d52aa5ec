/*
 * Checks the Sigla, Bibliography, General and Legacy tabs inside a real format dialog. Data moves
 * in a loop: a test changes the dialog's working format through Frm(), calls the presenter's Fill
 * to bring it into the widgets, operates those, and presses OK, after which Stored() shows the
 * document's own format. Fill is needed because the dialog has already filled its tabs when it was
 * built. Questions take their replies from a queue, so AnswerNext has to come before the action
 * that asks.
 */
#include "dialogs/documenttabs/TDocumentTabs.h"

#include "core/format/TSchrift.h"
#include "core/tables/VersionText.h"
#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/documentformat/TFormatDlg.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/documenttabs/TBibliographyTab.h"
#include "dialogs/documenttabs/TBibliographyTabPresenter.h"
#include "dialogs/documenttabs/TGeneralTab.h"
#include "dialogs/documenttabs/TGeneralTabPresenter.h"
#include "dialogs/documenttabs/TLegacyTab.h"
#include "dialogs/documenttabs/TLegacyTabPresenter.h"
#include "dialogs/documenttabs/TSiglaTab.h"
#include "dialogs/documenttabs/TSiglaTabPresenter.h"
#include "document/TDatei.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentDialogs.h"
#include "platform/TUserInteraction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TTabsScene {
    TTabsScene() : Dlg(nullptr, *Scene.Doc().Format, Scene.Doc().Beschreibung) { EnsureApplication(); }
    // The working copy the tabs edit; Stored() below is the document's format, which takes on the
    // changes with OK.
    TDateiFormat& Frm() { return Dlg.Model().Frm(); }
    TDocumentTabs& Tabs() { return Dlg.DocumentTabs(); }
    TDateiFormat& Stored() { return *Scene.Doc().Format; }
    void AnswerNext(int32_t button) { Scene.UI().FAnswers.push_back(button); }

    // Declared before Dlg because Dlg is built from this scene's document and must also be
    // destroyed before it.
    TFormatDlgScene Scene;
    TFormatDlg Dlg;
};

// The except font dialog: records the font it gets and adds italics.
class TItalicFontDialog : public TFormatSubDialogs {
public:
    explicit TItalicFontDialog(TSchrift& seen) : FSeen(seen) {}
    bool SchriftDlg(QWidget*, TSchrift& Schrift, bool) override
    {
        // Recorded before the italics are added, so the test sees the font exactly as the tab
        // passed it.
        FSeen = Schrift;
        Schrift.SetFontStyle(TSchrift::fsItalic, true);
        return true;
    }
    TSchrift& FSeen;
};

class TSiglaEditRecorder : public TDocumentDialogs {
public:
    explicit TSiglaEditRecorder(QStringList& calls) : FCalls(calls) {}
    int32_t ExecuteSiglaEditDlg(TDateiFormat&, bool DocumentButton) override
    {
        // Notes whether the caller asked for the document button, which is what the Sigla tab test
        // checks.
        FCalls << (DocumentButton ? "with document button" : "without document button");
        return 0;
    }
    QStringList& FCalls;
};

// Gives a font the text form in which SiglumMinusFont holds it, which also serves to compare two
// fonts.
QString FontText(const TSchrift& font)
{
    QByteArray text;
    font.ToString(nullptr, nullptr, 0, text);
    return QString::fromLatin1(text);
}

}  // namespace

// One stored number drives two boxes: 0 clears both, 1 ticks the first, 2 ticks both. The second
// box is enabled only while the first is ticked.
TEST(TSiglaTab, WantBoxesMapBothWays)
{
    struct {
        uint8_t stored;
        bool first, second, secondEnabled;
    } cases[] = {{0, false, false, false}, {1, true, false, true}, {2, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        TTabsScene s;
        s.Frm().SiglumWantPresent = c.stored;
        s.Tabs().SiglaPresenter().Fill();
        TSiglaTab& tab = *s.Tabs().Sigla;
        EXPECT_EQ(tab.BWantPresent1->isChecked(), c.first);
        EXPECT_EQ(tab.BWantPresent2->isChecked(), c.second);
        EXPECT_EQ(tab.BWantPresent2->isEnabled(), c.secondEnabled);
        s.Dlg.OKBtnClick();
        EXPECT_EQ(s.Stored().SiglumWantPresent, c.stored);
    }
    TTabsScene s;
    TSiglaTab& tab = *s.Tabs().Sigla;
    tab.BWantPresent1->setChecked(true);
    tab.BWantPresent2->setChecked(true);
    // Clears the first box after the second was ticked; whatever the second still shows, OK must
    // store 0 and not 2.
    tab.BWantPresent1->setChecked(false);
    EXPECT_FALSE(tab.BWantPresent2->isEnabled());
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().SiglumWantPresent, 0) << "the second box counts only under the first";
}

TEST(TSiglaTab, ExceptFontRoundTripsThroughItsText)
{
    TTabsScene s;
    // Starts from an undefined font, so its text carries just the 12 pt size and the bold style
    // set next.
    TSchrift bold = TSchrift::UndefinedInstance();
    bold.Size = 120;
    bold.SetFontStyle(TSchrift::fsBold, true);
    s.Frm().SiglumMinusFont = FontText(bold).toLatin1();
    TSchrift seen;
    SetFormatSubDialogs(std::make_unique<TItalicFontDialog>(seen));
    s.Tabs().Sigla->BSiglaMinusFont->click();
    EXPECT_EQ(FontText(seen), FontText(bold));
    s.Dlg.OKBtnClick();
    // Bold must survive beside the added italics, which shows that the tab passes the stored font
    // on and does not start a new one.
    TSchrift expected = bold;
    expected.SetFontStyle(TSchrift::fsItalic, true);
    EXPECT_EQ(QString::fromLatin1(s.Stored().SiglumMinusFont), FontText(expected));
}

TEST(TSiglaTab, TextSecurityAndEditingReachTheFormat)
{
    TTabsScene s;
    QStringList calls;
    SetDocumentDialogs(std::make_unique<TSiglaEditRecorder>(calls));
    TSiglaTab& tab = *s.Tabs().Sigla;
    tab.BSiglaEdit->click();
    EXPECT_EQ(calls, QStringList({"without document button"}));
    tab.ESiglumMinus->setText("exc.");
    // The button id is the stored value, so button 2 gives SiglaSecurity 2.
    tab.RGSecSigla->button(2)->setChecked(true);
    tab.BSiglaAcceptInNotes->setChecked(true);
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().SiglumMinus, "exc.");
    EXPECT_EQ(s.Stored().SiglaSecurity, 2);
    EXPECT_TRUE(s.Stored().SiglaAcceptInNotes);
}

TEST(TBibliographyTab, ListsNamesAndDeletesAfterAsking)
{
    TTabsScene s;
    // The middle entry has an empty name, which the list replaces by its position counted from 1:
    // "Bibliography 2".
    for (const char* name : {"Sources", "", "Studies"})
        s.Frm().NewBiblio(true)->SetName(QString::fromLatin1(name));
    // FActBiblio counts from 0, so 2 selects "Studies", the last entry.
    s.Frm().FActBiblio = 2;
    s.Tabs().BibliographyPresenter().Fill();
    QComboBox& list = *s.Tabs().Bibliography->CBBiblio;
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.itemText(i);
    EXPECT_EQ(names, QStringList({"Sources", "Bibliography 2", "Studies"}));
    EXPECT_EQ(list.currentIndex(), 2);

    // Answering No must leave the three bibliographies in place before the same button is tried
    // again with Yes.
    s.AnswerNext(MsgBox::IdNo);
    s.Tabs().Bibliography->BDeleteBibliography->click();
    EXPECT_EQ(s.Frm().BiblioCount(), 3);
    s.AnswerNext(MsgBox::IdYes);
    s.Tabs().Bibliography->BDeleteBibliography->click();
    EXPECT_EQ(s.Frm().BiblioCount(), 2);
    // The deleted entry was the active one and the last, so the choice moves back to index 1.
    EXPECT_EQ(s.Frm().FActBiblio, 1);
    EXPECT_EQ(list.currentText(), "Bibliography 2");
    EXPECT_TRUE(s.Scene.Boxes().startsWith("You are going to delete bibliography 'Studies'."));
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().BiblioCount(), 2);
    EXPECT_EQ(s.Stored().FActBiblio, 1);
}

TEST(TBibliographyTab, ChoosingCountsAtOnce)
{
    TTabsScene s;
    s.Frm().NewBiblio(true);
    s.Frm().NewBiblio(true);
    s.Tabs().BibliographyPresenter().Fill();
    // No OK follows: the choice has to be in the working copy straight away.
    s.Tabs().Bibliography->CBBiblio->setCurrentIndex(0);
    EXPECT_EQ(s.Frm().FActBiblio, 0);
}

TEST(TGeneralTab, DescriptionIgnoresFrameCharacters)
{
    TTabsScene s;
    QLineEdit& description = *s.Tabs().General->EDescription;
    EXPECT_EQ(description.text(), "An edition");
    description.clear();
    // Typed key by key, since the filter concerns input: the backslash and the opening brace,
    // which frame parts in the document file, are dropped, while the closing brace passes.
    QTest::keyClicks(&description, "a\\b{c}");
    EXPECT_EQ(description.text(), "abc}");
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Scene.Doc().Beschreibung, "abc}");
}

TEST(TGeneralTab, BlankSeparatorShowsAndStoresTheDefault)
{
    TTabsScene s;
    // A separator of one blank counts as not set. The tab shows "; " for it, and OK stores that
    // shown text even though nobody edited the box.
    s.Frm().AppComm.FSeparator = " ";
    s.Frm().AppComm.om = "om.";
    s.Tabs().GeneralPresenter().Fill(QString());
    EXPECT_EQ(s.Tabs().General->EAppSeparator->text(), "; ");
    EXPECT_EQ(s.Tabs().General->EAppOm->text(), "om.");
    s.Tabs().General->EAppAdd->setText("add.");
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().AppComm.FSeparator, "; ");
    EXPECT_EQ(s.Stored().AppComm.add, "add.");
}

// Choosing a font template in a document saved as an older version asks whether the version may be
// raised. No takes the choice back; Yes keeps it and stores version 100000.
TEST(TGeneralTab, FontTemplateAsksForVersionTen)
{
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer == MsgBox::IdYes ? "granted" : "refused");
        TTabsScene s;
        s.Frm().NeueFontVorlage("Sigla", 1, 0, TSchrift::UndefinedInstance(), false);
        // Both versions are lowered first, otherwise the document would already be recent enough
        // and no question would come.
        s.Frm().SetMinVersion(TDateiFormat::OldestSavableVersion);
        s.Frm().SetSavedVersion(TDateiFormat::OldestSavableVersion);
        s.Tabs().LegacyPresenter().Fill();
        s.Tabs().GeneralPresenter().Fill(QString());
        QComboBox& templates = *s.Tabs().General->CBAppMetaTemplate;
        EXPECT_EQ(templates.itemText(0), "- No Template -");
        const int sigla = templates.findText("Sigla");
        // Index 0 is the entry for no template, so a real template must come after it.
        ASSERT_GT(sigla, 0);
        s.AnswerNext(answer);
        templates.setCurrentIndex(sigla);
        // setCurrentIndex alone sends no activated signal, and the question hangs on that signal.
        emit templates.activated(sigla);
        EXPECT_EQ(s.Scene.UI().FBoxes.size(), 1u);
        s.Dlg.OKBtnClick();
        EXPECT_EQ(s.Stored().AppComm.FontVorl, answer == MsgBox::IdYes ? "Sigla" : "");
        EXPECT_EQ(s.Stored().SavedVersion(), answer == MsgBox::IdYes ? 100000u : TDateiFormat::OldestSavableVersion);
    }
}

TEST(TLegacyTab, OffersVersionsNotBelowTheMinimum)
{
    TTabsScene s;
    // With the minimum at the newest version the older entries drop out; what remains is "Current"
    // and that same version by number.
    s.Frm().SetMinVersion(TDateiFormat::CurrentVersion);
    s.Tabs().LegacyPresenter().Fill();
    QComboBox& versions = *s.Tabs().Legacy->CBSavedVersion;
    QStringList items;
    for (int i = 0; i < versions.count(); ++i)
        items << versions.itemText(i);
    EXPECT_EQ(items, QStringList({"Current", "10.04"}));
}

TEST(TLegacyTab, DowngradeAsksAndOkStoresAtLeastTheMinimum)
{
    struct {
        const char* name;
        int32_t answer;
        QString shown;
        uint32_t stored;
    } cases[] = {{"declined", MsgBox::IdNo, "Current", 100400},
                 {"confirmed", MsgBox::IdYes, VersionToStr(90300), 90300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTabsScene s;
        s.Frm().SetMinVersion(TDateiFormat::OldestSavableVersion);
        s.Frm().SetSavedVersion(TDateiFormat::CurrentVersion);
        s.Tabs().LegacyPresenter().Fill();
        QComboBox& versions = *s.Tabs().Legacy->CBSavedVersion;
        EXPECT_EQ(versions.currentText(), "Current");
        const int old = versions.findText(VersionToStr(90300));
        // The last part of this test picks index 2 directly, so this position is asserted and not
        // just looked up.
        ASSERT_EQ(old, 2);
        s.AnswerNext(c.answer);
        versions.setCurrentIndex(old);
        emit versions.activated(old);
        // Declining has to put the list back on "Current"; confirming leaves the older version
        // selected.
        EXPECT_EQ(versions.currentText(), c.shown);
        EXPECT_TRUE(s.Scene.Boxes().startsWith("If you save your document as an earlier version"));
        s.Dlg.OKBtnClick();
        EXPECT_EQ(s.Stored().SavedVersion(), c.stored);
    }
    TTabsScene s;
    s.Frm().SetMinVersion(TDateiFormat::OldestSavableVersion);
    s.Tabs().LegacyPresenter().Fill();
    s.Tabs().Legacy->CBSavedVersion->setCurrentIndex(2);
    // Raised after the older version was picked, so the tab still holds 90300 when OK comes; the
    // larger of the two, 100400, must be stored.
    s.Frm().SetMinVersion(TDateiFormat::CurrentVersion);
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().SavedVersion(), TDateiFormat::CurrentVersion) << "never below the minimum";
}

TEST(TLegacyTab, HtmlAndCompatibilityRoundTrip)
{
    TTabsScene s;
    s.Frm().HTMLChapterAndLine = 2;
    s.Frm().Compatibility.SetRedirecting0901(true);
    s.Tabs().LegacyPresenter().Fill();
    TLegacyTab& tab = *s.Tabs().Legacy;
    EXPECT_EQ(tab.RGHTMLChapterLine->checkedId(), 2);
    EXPECT_TRUE(tab.BRedirect0901->isChecked());
    tab.BHTMLChapter->setChecked(true);
    // The group's button ids equal the stored numbers, as the check for 2 above and the stored 3
    // below show.
    tab.RGHTMLChapterLine->button(3)->setChecked(true);
    tab.BRedirect0901->setChecked(false);
    s.Dlg.OKBtnClick();
    EXPECT_TRUE(s.Stored().HTMLWriteChapter);
    EXPECT_EQ(s.Stored().HTMLChapterAndLine, 3);
    EXPECT_FALSE(s.Stored().Compatibility.GetRedirecting0901());
}
