/*
 * Drives the character map window as a user would, with clicks, double clicks, wheel turns and key
 * presses, and compares its controls with the model behind it. The first test inserts into a line
 * edit, the second works through kinds, blocks and cell sizes without a target, and the third
 * opens the map from a document window. The map's memory outlives a window, so each test resets
 * it, and each closes its window before it ends.
 */
#include "editor/charmap/TCharmapDlg.h"

#include "core/files/TQRXIniFile.h"
#include "core/format/TFontVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/charmap/TCharGrid.h"
#include "tests/editor/NavigationTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// CharmapMemory is shared state. It is reset on entry, so that nothing carries over from an
// earlier map, and again on exit, even when an ASSERT leaves the test early.
struct TMemoryScope {
    TMemoryScope() { CharmapMemory() = TCharmapMemory(); }
    ~TMemoryScope() { CharmapMemory() = TCharmapMemory(); }
};

QPoint CellCentre(TCharGrid& grid, int32_t index)
{
    return grid.CellRect(index).center();
}

// Sends one wheel event with Ctrl held to the viewport. A dy of 120 is one notch of an ordinary
// wheel; 0 tests an event without vertical movement.
void CtrlWheel(TCharGrid& grid, int dy)
{
    QWheelEvent wheel(QPointF(10, 10), grid.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
}

}  // namespace

TEST(TCharmapDlg, ServesItsEditControlByMouseAndButtons)
{
    PrepareWidgetTests();
    TTestContext t;
    TMemoryScope memory;
    QLineEdit edit;
    // The QPointer turns null when the dialog is deleted, which is how the end of the test notices
    // that closing also destroys the window.
    QPointer<TCharmapDlg> map = new TCharmapDlg(nullptr, &edit, DefaultSchrift, 0xE9, false, true, true);
    map->show();
    QTRY_COMPARE(map->Model().ActiveChar(), char32_t(0xE9));  // shown once the window runs
    EXPECT_TRUE(map->PageControl->isTabVisible(TCharmapModel::PageWildcards));
    EXPECT_FALSE(map->BTrack->isVisible());
    EXPECT_EQ(map->LNumber->text(), "233 = U+00E9");
    EXPECT_EQ(map->LUnicodeBlock->text(), "Latin");
    // The first cell is U+0020, so a cell's index is the code point less 0x20: 0xE9 is at 201.
    EXPECT_EQ(map->LBChars->Current(), 0xE9 - 0x20);

    QTest::mouseClick(map->BInsert, Qt::LeftButton);
    const int32_t a = 'A' - 0x20;
    map->LBChars->SetCurrent(a);  // scrolls the cell into view
    QTest::mouseDClick(map->LBChars->viewport(), Qt::LeftButton, {}, CellCentre(*map->LBChars, a));
    QTest::mouseClick(map->BSpace, Qt::LeftButton);
    QTest::mouseClick(map->BParagraph, Qt::LeftButton);
    EXPECT_EQ(edit.text(), QString::fromUtf8("éA \r\n"));
    // The latest character comes first. The space button is recorded like any other character, but
    // the paragraph break is not, otherwise it would push the space from place 0.
    EXPECT_EQ(map->Model().Used().At(0), U' ');
    EXPECT_EQ(map->Model().Used().At(1), U'A');
    EXPECT_EQ(map->Model().Used().At(2), U'\u00E9');

    // A click on the used row shows that character; a double click inserts it.
    QTest::mouseClick(map->LBUsed->viewport(), Qt::LeftButton, {}, CellCentre(*map->LBUsed, 2));
    // Place 2 holds é after the three insertions above, so the number label changes back from the
    // character last shown.
    EXPECT_EQ(map->LNumber->text(), "233 = U+00E9");
    QTest::mouseDClick(map->LBUsed->viewport(), Qt::LeftButton, {}, CellCentre(*map->LBUsed, 2));
    EXPECT_TRUE(edit.text().endsWith(QString::fromUtf8("\r\né")));

    map->PageControl->setCurrentIndex(TCharmapModel::PageWildcards);
    map->LBWildcards->setCurrentRow(1);
    QTest::mouseClick(map->BInsert, Qt::LeftButton);
    EXPECT_TRUE(edit.text().endsWith("^d"));
    map->close();
    // Runs the event loop until the dialog is gone, since the deletion need not have happened when
    // close returns.
    QTRY_VERIFY(map.isNull());
}

TEST(TCharmapDlg, KindsBlocksAndCellSizeThroughTheControls)
{
    PrepareWidgetTests();
    TTestContext t;
    TMemoryScope memory;
    QPointer<TCharmapDlg> map = new TCharmapDlg(nullptr, nullptr, DefaultSchrift, 0, false, false, false);
    map->show();
    EXPECT_FALSE(map->PageControl->isTabVisible(TCharmapModel::PageWildcards));
    EXPECT_EQ(map->CBDefinitions->count(), 4);  // no user file

    map->CBDefinitions->setCurrentIndex(TCharmapBlocks::kScripts);
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test emits the signal itself.
    emit map->CBDefinitions->activated(TCharmapBlocks::kScripts);
    const int greek = map->CBBlocks->findText("Greek");
    map->CBBlocks->setCurrentIndex(greek);
    emit map->CBBlocks->activated(greek);
    EXPECT_EQ(map->LBChars->Count(), int32_t(map->Model().CharCount()));
    // Each kind keeps its own block: the Unicode blocks still stand at Latin, and going back to
    // the scripts brings Greek again.
    emit map->CBDefinitions->activated(TCharmapBlocks::kBlocks);
    EXPECT_EQ(map->CBBlocks->currentText(), "Latin");
    emit map->CBDefinitions->activated(TCharmapBlocks::kScripts);
    EXPECT_EQ(map->CBBlocks->currentText(), "Greek");
    emit map->CBDefinitions->activated(TCharmapBlocks::kGlyphs);
    EXPECT_FALSE(map->CBBlocks->isVisible());
    EXPECT_GT(map->LBChars->Count(), 100);

    // Forty clicks are more than the range needs, so the surplus ones show that the button stops
    // at 72.
    for (int i = 0; i < 40; ++i)
        QTest::mouseClick(map->SBPlus, Qt::LeftButton);
    EXPECT_EQ(map->LBChars->ItemHeight(), 72);
    // The wheel may pass the limits of the buttons: 72 goes to 74 here, and 16 goes to 14 further
    // down. A zero delta changes nothing.
    CtrlWheel(*map->LBChars, 120);
    EXPECT_EQ(map->LBChars->ItemHeight(), 74);
    CtrlWheel(*map->LBChars, 0);
    EXPECT_EQ(map->LBChars->ItemHeight(), 74);
    for (int i = 0; i < 40; ++i)
        QTest::mouseClick(map->SBMinus, Qt::LeftButton);
    EXPECT_EQ(map->LBChars->ItemHeight(), 16);
    // Cells are square, so a viewport 400 pixels wide holds 400 / 16 = 25 columns; a remainder
    // stays unused.
    EXPECT_EQ(map->LBChars->Columns(), map->LBChars->viewport()->width() / 16);
    CtrlWheel(*map->LBChars, -120);
    EXPECT_EQ(map->LBChars->ItemHeight(), 14);

    // Keys move through the grid and show the character reached.
    emit map->CBDefinitions->activated(TCharmapBlocks::kBlocks);
    map->LBChars->setFocus();
    // The block starts at the space, so one step right reaches '!'. Its characters follow without
    // gaps, so a row down adds the number of columns: with 25 columns '!' (33) leads to ':' (58).
    QTest::keyClick(map->LBChars, Qt::Key_Right);
    EXPECT_EQ(map->Model().ActiveChar(), U'!');
    QTest::keyClick(map->LBChars, Qt::Key_Down);
    EXPECT_EQ(map->Model().ActiveChar(), char32_t('!' + map->LBChars->Columns()));
    map->close();
    QTRY_VERIFY(map.isNull());
    // Closing the window keeps the cell size twice, in the memory for the next map and in the
    // stored settings.
    EXPECT_EQ(CharmapMemory().FontSize, 14);
    EXPECT_EQ(Settings().ReadInteger("CharacterMap", "FontSize", 0), 14);
}

TEST(TCharmapDlg, OpenedFromTheDocumentWindowTypesAndFollowsTheCaret)
{
    TMemoryScope memory;
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument("Alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TDCFile& F = *D->Format->TxtFile;
    W.Client()->setFocus();
    const int32_t end = At(F, "beta") + 4;
    // The caret stands before "beta" and the mark after it. The map opens on 'b', so it takes the
    // selection's first character and not the one before the caret.
    W.SetCaretMark(At(F, "beta"), end);
    W.PerformCommand(41023, 0);
    TCharmapDlg* map = CharmapWnd();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Model().ActiveChar(), U'b');  // the first selected character
    TSchrift caretFont;
    TFontVorl fontVorl;
    W.GetCaretFont(caretFont, fontVorl);
    EXPECT_EQ(map->Model().Schrift().SchriftFontName(), caretFont.SchriftFontName());
    W.PerformCommand(41023, 0);
    EXPECT_EQ(CharmapWnd(), map);  // one at most

    // A mark of -1 means no selection, so the insertion goes in after "beta" instead of replacing
    // it.
    W.SetCaretMark(end, -1);
    map->SetChar(0x3B2, false, true);
    QTest::mouseClick(map->BInsert, Qt::LeftButton);
    // CE B2 is the UTF-8 form of U+03B2.
    EXPECT_TRUE(Bytes(F).contains("beta\xCE\xB2\r\n")) << Bytes(F).toStdString();
    EXPECT_EQ(map->Model().Used().At(0), char32_t(0x3B2));

    map->BTrack->setChecked(true);
    W.Client()->setFocus();
    // Home and two steps right put the caret between 'l' and 'p' of "Alpha". The map shows 'l', so
    // tracking follows the character before the caret.
    QTest::keyClick(W.Client(), Qt::Key_Home);
    QTest::keyClick(W.Client(), Qt::Key_Right);
    QTest::keyClick(W.Client(), Qt::Key_Right);
    EXPECT_EQ(map->Model().ActiveChar(), U'l');
    map->BTrack->setChecked(false);
    // The caret now passes 'p', and 'l' must stay because tracking is off.
    QTest::keyClick(W.Client(), Qt::Key_Right);
    EXPECT_EQ(map->Model().ActiveChar(), U'l');
    // The insertion modified the document; clearing the flag lets it be torn down as unchanged.
    D->IsDirty = false;
    map->close();
    TDChildFixture::Settle();
    EXPECT_EQ(CharmapWnd(), nullptr);
}
