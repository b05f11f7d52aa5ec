/*
 * Drives the Associated tab of the format dialog through its presenter and widgets, on a real
 * document held by a scene object. A test changes the dialog's working copy, calls Refill to bring
 * the change into the controls, operates the controls, and ends with OKBtnClick where it wants to
 * see what the document keeps. The order matters: controls show a changed working copy after
 * Refill, and the stored format is compared after OK. The first test stands apart and checks the
 * table that maps layout codes to positions in the combo box.
 */
#include "dialogs/documenttabs/TAssociatedTab.h"

#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/documentformat/TFormatDlg.h"
#include "dialogs/documentformat/TPageTab.h"
#include "dialogs/documenttabs/CombineLayouts.h"
#include "dialogs/documenttabs/TAssociatedTabPresenter.h"
#include "dialogs/documenttabs/TDocumentTabs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "support/TestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The format dialog on a scene document, its Associated tab refilled after
// the test set the working copy up.
struct TAssociatedScene {
    explicit TAssociatedScene(const QByteArray& items = QByteArray())
        : Scene(items), Dlg(nullptr, *Scene.Doc().Format, Scene.Doc().Beschreibung)
    {
        EnsureApplication();
    }
    // The dialog's working copy, not the document's own format, which is what Stored returns.
    // Tests write here before Refill and read Stored after OK, so a value that gets lost on the
    // way through the controls shows up as a difference between the two.
    TDateiFormat& Frm() { return Dlg.Model().Frm(); }
    TAssociatedTab& Tab() { return *Dlg.DocumentTabs().Associated; }
    TAssociatedTabPresenter& Presenter() { return Dlg.DocumentTabs().AssociatedPresenter(); }
    void Refill() { Presenter().Fill(); }
    TDateiFormat& Stored() { return *Scene.Doc().Format; }
    QString Folder() { return QFileInfo(Scene.Doc().PathName()).absolutePath(); }

    // Must be declared before Dlg: members are constructed in this order, and Dlg is built from
    // the format and description of the scene's document. Destruction runs the other way, so the
    // dialog goes before the document it refers to.
    TFormatDlgScene Scene;
    TFormatDlg Dlg;
};

}  // namespace

TEST(CombineLayouts, CodesKeepTheirDisplayPositions)
{
    EnsureApplication();  // the pictures are pixmaps
    // A stored code and its place in the list are different numbers: code 11 stands at position 9
    // and code 7 at position 2. Code 13 has no place and gives -1, which as a combo box index
    // means no selection.
    EXPECT_EQ(CombineLayouts::PositionOfCode(11), 9);
    EXPECT_EQ(CombineLayouts::PositionOfCode(7), 2);
    EXPECT_EQ(CombineLayouts::PositionOfCode(13), -1);
    // The round trip also proves that no two of the 13 positions share a code, because
    // PositionOfCode could give back just one of them.
    for (int position = 0; position < 13; ++position)
        EXPECT_EQ(CombineLayouts::PositionOfCode(CombineLayouts::CodeAtPosition(position)), position);
    EXPECT_EQ(CombineLayouts::CodeAtPosition(13), -1);
    for (int code = 0; code < 13; ++code)
        EXPECT_FALSE(CombineLayouts::Picture(code).toImage().isNull()) << code;
}

TEST(TAssociatedTab, MasterGroupFollowsTheDocumentList)
{
    TAssociatedScene s;
    // No document is added here, so the group is disabled while the working copy holds values that
    // differ from an empty setup. OK must carry them over unchanged instead of resetting what the
    // user could not edit.
    s.Frm().FileCombination = 6;
    s.Frm().FloatingHeader = true;
    s.Frm().SetAssocOption(aoRestartPageLine, true);
    s.Refill();
    EXPECT_FALSE(s.Tab().LBCombineFiles->isEnabled());
    EXPECT_FALSE(s.Tab().CombineType->isEnabled());
    EXPECT_FALSE(s.Tab().BOpenCombFiles->isEnabled());
    EXPECT_TRUE(s.Tab().BCombineFilesAdd->isEnabled()) << "else no first document could be added";
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().FileCombination, 6);
    EXPECT_TRUE(s.Stored().FloatingHeader);
    EXPECT_TRUE(s.Stored().HasAssocOption(aoRestartPageLine));
    EXPECT_FALSE(s.Dlg.Model().AssocAdded);
}

TEST(TAssociatedTab, AddingStoresRelativePathsOnce)
{
    TAssociatedScene s;
    const QString own = s.Scene.Doc().PathName();
    // The cases run in this order on one scene and build on each other: the last is refused
    // because the first has already put Witness.qrx in the list. Names are compared without regard
    // to letter case, both with the list and with the document itself.
    struct {
        const char* name;
        QString path;
        bool added;
    } cases[] = {
        {"another document", s.Folder() + "/Witness.qrx", true},
        {"one in a subfolder", s.Folder() + "/sub/Part.qrx", true},
        {"the document itself", own, false},
        {"itself in other letter case", s.Folder() + "/" + QFileInfo(own).fileName().toUpper(), false},
        {"listed already, other case", s.Folder() + "/WITNESS.qrx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.Presenter().AddFile(c.path), c.added);
    }
    EXPECT_TRUE(s.Dlg.Model().AssocAdded);
    EXPECT_TRUE(s.Tab().CombineType->isEnabled());
    EXPECT_TRUE(s.Tab().LBCombineFiles->isEnabled());
    s.Dlg.OKBtnClick();
    // The paths went in absolute and are stored relative to the document's own folder, in the
    // order they were added. The three refused ones leave no trace.
    EXPECT_EQ(s.Stored().CombinationFiles, QStringList({"Witness.qrx", "sub/Part.qrx"}));
}

TEST(TAssociatedTab, ListButtonsMoveAndDelete)
{
    TAssociatedScene s;
    for (const char* name : {"/A.qrx", "/B.qrx", "/C.qrx"})
        s.Presenter().AddFile(s.Folder() + name);
    // Starts at C in A, B, C. The selection has to travel with the moved entry: the first click
    // gives A, C, B and the second C, A, B. If row 2 stayed current, the second click would move B
    // and restore the old order.
    s.Tab().LBCombineFiles->setCurrentRow(2);
    s.Presenter().BFilesCombineUpClick();
    s.Presenter().BFilesCombineUpClick();
    s.Presenter().BFilesCombineUpClick();  // at the top already
    EXPECT_EQ(Captions(*s.Tab().LBCombineFiles), QStringList({"C.qrx", "A.qrx", "B.qrx"}));
    s.Presenter().BBFilesCombineDownClick();
    EXPECT_EQ(Captions(*s.Tab().LBCombineFiles), QStringList({"A.qrx", "C.qrx", "B.qrx"}));
    // Row 0 is selected anew before each deletion, so the test does not depend on where the
    // selection lands afterwards. Deleting the last entry disables the group again, as with a list
    // that was empty from the start.
    for (int i = 0; i < 3; ++i) {
        s.Tab().LBCombineFiles->setCurrentRow(0);
        s.Presenter().BCombineFilesDeleteClick();
    }
    EXPECT_FALSE(s.Tab().CombineType->isEnabled());
}

TEST(TAssociatedTab, LayoutEnablesItsOwnControls)
{
    TAssociatedScene s;
    s.Presenter().AddFile(s.Folder() + "/Witness.qrx");
    // Codes 2, 3 and 10 enable the floating header box, codes 1, 6 and 12 the page line restart,
    // and of these 6 and 12 also the two floating note controls. Code 0 enables none of the four.
    // A document is added first because an empty list disables the group whatever the layout.
    struct {
        int code;
        bool header, restart, floating;
    } cases[] = {
        {0, false, false, false}, {1, false, true, false}, {2, true, false, false}, {10, true, false, false},
        {6, false, true, true},   {12, false, true, true}, {3, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        s.Tab().CombineType->setCurrentIndex(CombineLayouts::PositionOfCode(c.code));
        EXPECT_EQ(s.Tab().BFloatingHeader->isEnabled(), c.header);
        EXPECT_EQ(s.Tab().BRestartPageLine->isEnabled(), c.restart);
        EXPECT_EQ(s.Tab().CBFloatDirection->isEnabled(), c.floating);
        EXPECT_EQ(s.Tab().BBalancedFloatingNotes->isEnabled(), c.floating);
    }
}

TEST(TAssociatedTab, SingleLayoutStillStoresDisabledChecks)
{
    TAssociatedScene s;
    s.Presenter().AddFile(s.Folder() + "/Witness.qrx");
    // Layout 6 enables the restart and balance boxes but not the header box. setChecked works on a
    // disabled box too, so all three are checked before layout 0 disables them, and OK has to read
    // the check marks without asking whether the boxes are enabled.
    s.Tab().CombineType->setCurrentIndex(CombineLayouts::PositionOfCode(6));
    s.Tab().BRestartPageLine->setChecked(true);
    s.Tab().BBalancedFloatingNotes->setChecked(true);
    s.Tab().BFloatingHeader->setChecked(true);
    s.Tab().CombineType->setCurrentIndex(CombineLayouts::PositionOfCode(0));
    EXPECT_FALSE(s.Tab().BRestartPageLine->isEnabled());
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().FileCombination, 0);
    EXPECT_TRUE(s.Stored().HasAssocOption(aoRestartPageLine));
    EXPECT_TRUE(s.Stored().BalancedFloatingNotes());
    EXPECT_TRUE(s.Stored().FloatingHeader);
}

TEST(TAssociatedTab, StoredLayoutCodeSelectsItsPosition)
{
    TAssociatedScene s;
    s.Frm().FileCombination = 11;
    s.Refill();
    EXPECT_EQ(s.Tab().CombineType->currentIndex(), 9);
    EXPECT_EQ(s.Tab().CombineType->currentText(), "2 Pages Floating Notes Reversed");
    // A code without a position leaves the combo box at -1. OK must then keep the stored 13 and
    // not write a code derived from the missing selection.
    s.Frm().FileCombination = 13;
    s.Refill();
    EXPECT_EQ(s.Tab().CombineType->currentIndex(), -1);
    s.Dlg.OKBtnClick();
    EXPECT_EQ(s.Stored().FileCombination, 13);
}

TEST(TAssociatedTab, ApplyModeMapsToTheSyncBits)
{
    // Reading goes by the highest level set, writing is cumulative. Lines alone shows as 3,
    // although choosing 3 writes commands, paragraphs and lines; choosing 2 writes commands and
    // paragraphs. A document that has just one bit therefore gets the lower ones added once OK is
    // pressed.
    struct {
        const char* name;
        TAssocOptions stored;
        int shown;
        int chosen;
        TAssocOptions written;
    } cases[] = {
        {"only lines shows everywhere", 1u << aoLines, 3, 2, (1u << aoCommands) | (1u << aoParagraphs)},
        {"paragraphs", 1u << aoParagraphs, 2, 3, (1u << aoCommands) | (1u << aoParagraphs) | (1u << aoLines)},
        {"commands", 1u << aoCommands, 1, 1, 1u << aoCommands},
        {"none", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAssociatedScene s;
        s.Frm().AssocOptions = c.stored;
        s.Refill();
        EXPECT_EQ(s.Tab().CBVertSyncMode->currentIndex(), c.shown);
        s.Tab().CBVertSyncMode->setCurrentIndex(c.chosen);
        s.Dlg.OKBtnClick();
        // Masks out the other association options, which share the same integer and are not under
        // test here.
        const TAssocOptions syncBits = (1u << aoCommands) | (1u << aoParagraphs) | (1u << aoLines);
        EXPECT_EQ(s.Stored().AssocOptions & syncBits, c.written);
    }
}

TEST(TAssociatedTab, OkRebuildsTheOptionsAndKeepsFacingPages)
{
    TAssociatedScene s;
    // Sets the low twelve option bits together, so that an option OK forgets to carry over is
    // missing from the result.
    s.Frm().AssocOptions = 0xFFF;
    s.Frm().FileSyncStrictness = 2;
    s.Frm().FloatDirection = 1;
    s.Refill();
    EXPECT_EQ(s.Tab().RGSyncStrictness->checkedId(), 2);
    s.Tab().BSyncMaster->setChecked(false);
    s.Tab().BPropagateChanges->setChecked(false);
    s.Tab().RGSyncStrictness->button(1)->setChecked(true);
    s.Dlg.PageTab->BSwitchFacingPages->setChecked(true);  // read by the Page tab first
    s.Dlg.OKBtnClick();
    // Just the bits of the two boxes unchecked above may be gone. The facing pages switch belongs
    // to the Page tab, so rebuilding the options on this tab must not drop what that tab has
    // written.
    EXPECT_EQ(s.Stored().AssocOptions, 0xFFF & ~((1u << aoMaster) | (1u << aoPropagateChanges)));
    EXPECT_EQ(s.Stored().FileSyncStrictness, 1);
    EXPECT_EQ(s.Stored().FloatDirection, 1);
}

TEST(TAssociatedTab, SharedLineBoxesCouple)
{
    {
        SCOPED_TRACE("version 10: chapter lines check page lines and the restart");
        TAssociatedScene s;
        s.Presenter().AddFile(s.Folder() + "/Witness.qrx");
        // Layout 1 enables the restart box, which the coupling needs. Checking chapter lines then
        // pulls page lines and restart along, and unchecking restart takes both shared line boxes
        // back.
        s.Tab().CombineType->setCurrentIndex(CombineLayouts::PositionOfCode(1));
        s.Tab().BSharedChapterLines->setChecked(true);
        EXPECT_TRUE(s.Tab().BSharedChapterLines->isChecked());
        EXPECT_TRUE(s.Tab().BSharedPageLines->isChecked());
        EXPECT_TRUE(s.Tab().BRestartPageLine->isChecked());
        s.Tab().BRestartPageLine->setChecked(false);
        EXPECT_FALSE(s.Tab().BSharedPageLines->isChecked());
        EXPECT_FALSE(s.Tab().BSharedChapterLines->isChecked());
    }
    {
        SCOPED_TRACE("a 9.03 document cannot share chapter lines");
        TAssociatedScene s;
        // Changed without a Refill, so the version has to be looked up when the box is clicked.
        // The refused check must not leave page lines checked either.
        s.Frm().Version = 90300;
        s.Tab().BSharedChapterLines->setChecked(true);
        EXPECT_FALSE(s.Tab().BSharedChapterLines->isChecked());
        EXPECT_FALSE(s.Tab().BSharedPageLines->isChecked());
    }
    {
        SCOPED_TRACE("page lines leave a disabled restart box alone");
        TAssociatedScene s;
        // With no document in the list the restart box is disabled, and the coupling has to skip
        // it.
        s.Tab().BSharedPageLines->setChecked(true);
        EXPECT_FALSE(s.Tab().BRestartPageLine->isChecked());
    }
}
