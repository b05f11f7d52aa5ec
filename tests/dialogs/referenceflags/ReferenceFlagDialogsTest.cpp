/*
 * Checks two dialogs that edit a word of flag bits together with a raster word, whose set bits
 * tell which flags hold for all the entries edited. A bit missing from the raster gives an
 * indeterminate box. The tests pass both words by address, set boxes and click OK or Cancel
 * directly or through the launcher, then compare the words bit by bit. Defaults for new references
 * are kept globally, so the test that touches them sets them for each case.
 */
#include "dialogs/referenceflags/TLineReferenceFlgDlg.h"
#include "dialogs/referenceflags/TReferenceFlgDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/text/references/CrossRefDefaultFlags.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The eight entry-flag bits the dialog shows.
constexpr uint16_t EntryFlagBits = 1 | 32 | 4 | 2 | 64 | 512 | 256 | 1024;

// Filled by position in EntryBoxStates, so the order here and there must stay the same; all
// members have one type, and a swap would compile unnoticed.
struct TEntryBoxStates {
    Qt::CheckState hidden, showIfIndexed, bracket, showAll, manual, formatted, smart, print;
};

TEntryBoxStates EntryBoxStates(const TReferenceFlgDlg& dlg)
{
    return {dlg.BHidden->checkState(),       dlg.BShowIfIndexed->checkState(),
            dlg.BBracket->checkState(),      dlg.BShowAll->checkState(),
            dlg.BManualformat->checkState(), dlg.BFormattedReference->checkState(),
            dlg.BSmartKomposita->checkState(), dlg.BPrint->checkState()};
}

}  // namespace

TEST(TReferenceFlgDlg, ShowsInvertedAndPlainBoxes)
{
    EnsureApplication();
    TTestContext test;
    // No flag is set, so the checked boxes below are the inverted ones: hidden, show if indexed
    // and print. A full raster means no bit differs, hence no box has a third state.
    uint16_t flags = 0, raster = 0xFFFF;
    TReferenceFlgDlg dlg(nullptr, &flags, &raster);
    EXPECT_EQ(dlg.windowTitle(), "Reference Options");
    const TEntryBoxStates s = EntryBoxStates(dlg);
    EXPECT_EQ(s.hidden, Qt::Checked);
    EXPECT_EQ(s.showIfIndexed, Qt::Checked);
    EXPECT_EQ(s.print, Qt::Checked);
    for (Qt::CheckState plain : {s.bracket, s.showAll, s.manual, s.formatted, s.smart})
        EXPECT_EQ(plain, Qt::Unchecked);
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isTristate()) << box->objectName().toStdString();
}

// Entries whose bracket bits differ: the box opens indeterminate, may be
// made so again, and OK leaves that bit out of the raster, so each entry
// keeps its own; every other bit is rebuilt from the boxes.
TEST(TReferenceFlgDlg, MixedBitsStayOutOfTheRaster)
{
    EnsureApplication();
    TTestContext test;
    uint16_t flags = 0x8000 | 1 | 2 | 4;  // bracket bit of one entry only
    uint16_t raster = uint16_t(0xFFFF & ~4);
    TReferenceFlgDlg dlg(nullptr, &flags, &raster);
    EXPECT_EQ(dlg.BBracket->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(dlg.BBracket->isTristate());
    EXPECT_FALSE(dlg.BShowAll->isTristate());
    EXPECT_EQ(dlg.BHidden->checkState(), Qt::Unchecked);  // bit 1 set: not hidden
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The eight bits make 0x0767; without the bracket's 4 the raster is 0x0763.
    EXPECT_EQ(raster, EntryFlagBits & ~4);
    EXPECT_EQ(flags, 1 | 2);  // bit 0x8000 is no box's: gone
}

TEST(TReferenceFlgDlg, ShowIfIndexedOnlyWhileHidden)
{
    EnsureApplication();
    TTestContext test;
    // Bit 1 is missing from the raster, so the hidden box starts indeterminate and the first case
    // repeats the opening state.
    uint16_t flags = 0, raster = uint16_t(0xFFFF & ~1);
    TReferenceFlgDlg dlg(nullptr, &flags, &raster);
    struct {
        const char* name;
        Qt::CheckState hidden;
        bool enabled;
    } cases[] = {
        {"indeterminate", Qt::PartiallyChecked, false},
        {"checked", Qt::Checked, true},
        {"unchecked", Qt::Unchecked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.BHidden->setCheckState(c.hidden);
        EXPECT_EQ(dlg.BShowIfIndexed->isEnabled(), c.enabled);
    }
}

TEST(TReferenceFlgDlg, LauncherWritesBothWordsOnlyOnOk)
{
    EnsureApplication();
    TTestContext test;
    // Only the bracket bit is in the raster, so the other boxes open indeterminate. Checking one
    // of them adds its bit 2 to both words, giving 6 and 6, while the untouched ones add nothing.
    uint16_t flags = 0x0004, raster = 0x0004;
    WhenOpen<TReferenceFlgDlg>([](TReferenceFlgDlg& dlg) {
        dlg.BShowAll->setCheckState(Qt::Checked);
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(ExecuteReferenceFlgDlg(nullptr, flags, raster), QDialog::Rejected);
    // The box was changed before Cancel, so this shows that edits stay in the dialog until OK.
    EXPECT_EQ(flags, 0x0004);
    EXPECT_EQ(raster, 0x0004);
    WhenOpen<TReferenceFlgDlg>([](TReferenceFlgDlg& dlg) {
        dlg.BShowAll->setCheckState(Qt::Checked);
        dlg.OKBtn->click();
    });
    EXPECT_EQ(ExecuteReferenceFlgDlg(nullptr, flags, raster), QDialog::Accepted);
    EXPECT_EQ(flags, 0x0004 | 0x0002);
    EXPECT_EQ(raster, 0x0004 | 0x0002);
}

TEST(TLineReferenceFlgDlg, KindFromBitSixteen)
{
    EnsureApplication();
    TTestContext test;
    struct {
        const char* name;
        // 0x20 is the line number bit and is set in both cases; 0x10 alone makes the second one a
        // page reference.
        uint16_t flags;
        QString caption;
        bool chapterBox;
    } cases[] = {
        {"line reference", 0x20, "Cross Reference (Chapter)", true},
        {"page reference", 0x30, "Cross Reference (Page)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t flags = c.flags, raster = 0xFFFF;
        TLineReferenceFlgDlg dlg(nullptr, &flags, &raster);
        EXPECT_EQ(dlg.windowTitle(), c.caption);
        // isHidden is asked because the dialog is never shown, and isVisible would be false for
        // every box.
        EXPECT_EQ(!dlg.BNoChapter->isHidden(), c.chapterBox);
        EXPECT_EQ(dlg.BWithLines->checkState(), Qt::Checked);
        EXPECT_EQ(dlg.BForceShow->checkState(), Qt::Unchecked);
        EXPECT_EQ(dlg.BMakeDefault->checkState(), Qt::Unchecked);
    }
}

// OK reads the three boxes into the words as they stand: other bits stay,
// an indeterminate box adds nothing. "Make Default" stores the masked word
// of the reference's kind, never touching the other kind's.
TEST(TLineReferenceFlgDlg, OkKeepsOtherBitsAndMakesTheKindsDefault)
{
    EnsureApplication();
    TTestContext test;
    // In the first case 0x012D gains bit 2 and becomes 0x012F; masked with 0x26 it gives the line
    // default 0x26. In the third, 0x36 keeps bit 4 in the flags, but the page mask 0x22 drops it
    // from the default.
    struct {
        const char* name;
        uint16_t flags, raster;
        bool makeDefault;
        uint16_t wantFlags, wantRaster;
        uint8_t wantLine, wantPage;
    } cases[] = {
        // Force show is switched on in each case; bit 1 and bit 8 are not the dialog's.
        {"line reference", 0x0109 | 0x04 | 0x20, 0x0026, true, 0x0109 | 0x26, 0x0026, 0x26, 0x77},
        {"line reference, no default", 0x0009, 0x0026, false, 0x000B, 0x0026, 0x11, 0x77},
        {"page reference never stores bit 4", 0x0010 | 0x04 | 0x20, 0x0026, true, 0x0036, 0x0026, 0x11, 0x22},
        {"mixed line numbers stay mixed", 0x0000, 0x0006, true, 0x0002, 0x0006, 0x02, 0x77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values hold bits outside the mask 0x26, so neither could be the result of a store,
        // and a default that was left alone can be told from one that was written.
        CrossRefDefaultFlags() = {0x11, 0x77};
        uint16_t flags = c.flags, raster = c.raster;
        TLineReferenceFlgDlg dlg(nullptr, &flags, &raster);
        dlg.BForceShow->setCheckState(Qt::Checked);
        dlg.BMakeDefault->setChecked(c.makeDefault);
        dlg.OKBtn->click();
        EXPECT_EQ(flags, c.wantFlags);
        EXPECT_EQ(raster, c.wantRaster);
        EXPECT_EQ(CrossRefDefaultFlags().Line, c.wantLine);
        EXPECT_EQ(CrossRefDefaultFlags().Page, c.wantPage);
    }
}
