/*
 * Checks the paragraph sorting dialog, whose choices are kept in the settings as one text of
 * items, each ended by "|". The D item holds the direction and the rest belongs to FrameSorting.
 * The dialog reads the text when it is constructed and writes it on OK. The tests also compare its
 * sort keys with those of the frame and check who holds the dialog after the launcher returns.
 */
#include "dialogs/sortparagraphs/TSortParagraphsDlg.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/DialogTestSupport.h"
#include "document/TDatei.h"
#include "reference/TFrameSorting.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString SortTestSection = QStringLiteral("Preferences");
const QString SortTestKey = QStringLiteral("SortParagraphs");

// Reads the text straight from the settings, so a test sees what was really written and not what
// the dialog holds. A missing entry gives an empty text.
QByteArray StoredSortOptions()
{
    return Settings().ReadString(SortTestSection, SortTestKey, QString()).toLatin1();
}

}  // namespace

TEST(TSortParagraphsDlg, DirectionOfTheOptionsText)
{
    // The D item may stand anywhere and in either letter case. The last one counts, so "D1|D0|"
    // gives 0. Its leading digits are taken, so "D12x|" gives 12, and an item without digits or a
    // missing item gives 0.
    struct {
        const char* options;
        int32_t direction;
    } cases[] = {
        {"D1|ST2|", 1}, {"d1|", 1}, {"D0|SS60|", 0}, {"", 0}, {"ST2|SN3|", 0},
        {"ST1|D1|", 1}, {"D1|D0|", 0}, {"D|", 0},    {"D12x|", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(TSortParagraphsDlg::DirectionOf(c.options), c.direction);
    }
}

// The stored text opens the dialog with its direction and the frame's
// options; OK writes the text back, Cancel leaves it.
TEST(TSortParagraphsDlg, OptionsTextRoundTripsThroughTheSettings)
{
    EnsureApplication();
    TDialogTest dialog;
    // The data folder is moved to the test's temporary folder before the settings are used, so
    // that the test works on its own folder.
    dialog.Test().Context().SetDataFolder(dialog.Test().TempFolder());
    TDatei* D = TDatei::M_New(false);
    struct {
        const char* stored;
        bool descending;
        int32_t mechanism, keySize;
    } cases[] = {
        {"D1|ST2|SS100|SN1|", true, 2, 100},
        {"D0|ST0|SS80|SN1|", false, 0, 80},
        {"", false, 0, 60},
        {"D7|ST2|", true, 2, 60},  // beyond the items: the last one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings().WriteString(SortTestSection, SortTestKey, QString::fromLatin1(c.stored));
        TSortParagraphsDlg dlg(nullptr, D);
        EXPECT_EQ(dlg.windowTitle(), "Sort Paragraphs");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5065);
        EXPECT_EQ(dlg.Descending(), c.descending);
        EXPECT_EQ(dlg.FrameSorting->BSortingType->currentIndex(), c.mechanism);
        EXPECT_EQ(dlg.FrameSorting->SEMaxSort->value(), c.keySize);

        // The direction is changed before Cancel, because a cancelled dialog without changes would
        // not show whether it writes.
        dlg.RBAscending->click();
        dlg.CancelBtn->click();
        EXPECT_EQ(StoredSortOptions(), c.stored);

        // The same dialog object is used again after Cancel, which only closes it; its controls
        // still work.
        dlg.RBDescending->click();
        dlg.FrameSorting->SEMaxSort->setValue(120);
        dlg.OKBtn->click();
        const QByteArray written = StoredSortOptions();
        // The dialog puts its own D item in front of the frame's text and adds nothing else.
        EXPECT_EQ(written, "D1|" + dlg.FrameSorting->SaveToString());
        EXPECT_TRUE(written.contains("|SS120|"));
        TSortParagraphsDlg again(nullptr, D);
        EXPECT_TRUE(again.Descending());
        EXPECT_EQ(again.FrameSorting->SEMaxSort->value(), 120);
    }
    D->CloseWithoutSaving();
}

// The keys the dialog gives order paragraphs as the frame's keys do: the
// ordinary keys put capitals first, then by letter case.
TEST(TSortParagraphsDlg, SortKeysAreTheFramesKeys)
{
    EnsureApplication();
    TDialogTest dialog;
    dialog.Test().Context().SetDataFolder(dialog.Test().TempFolder());
    Settings().WriteString(SortTestSection, SortTestKey, QStringLiteral("D0|ST2|SN3|"));
    TSortParagraphsDlg dlg(nullptr, nullptr);
    TSortChoice& choice = dlg;
    // The keys are asked for between InitSorting and DoneSorting, in the order a sort has to call
    // them. The calls go through TSortChoice, the interface the dialog offers for sorting.
    choice.Sorting().InitSorting();
    QStringList paragraphs = {"beta 10", "Beta 9", "alpha:b", "alpha:a", "beta 9", "Alpha"};
    std::stable_sort(paragraphs.begin(), paragraphs.end(),
                     [&](const QString& a, const QString& b) { return choice.SortKey(a) < choice.SortKey(b); });
    EXPECT_EQ(choice.SortKey("Ab"), dlg.FrameSorting->SortKey("Ab", false));
    choice.Sorting().DoneSorting();
    // numbers expanded to three digits: 9 before 10
    EXPECT_EQ(paragraphs, QStringList({"Alpha", "Beta 9", "alpha:a", "alpha:b", "beta 9", "beta 10"}));
}

TEST(TSortParagraphsDlg, LauncherKeepsTheDialogAfterOkOnly)
{
    EnsureApplication();
    TDialogTest dialog;
    dialog.Test().Context().SetDataFolder(dialog.Test().TempFolder());
    WhenOpen<TSortParagraphsDlg>([](TSortParagraphsDlg& dlg) {
        dlg.RBDescending->click();
        dlg.OKBtn->click();
    });
    // After OK the caller owns the dialog, hidden but still alive, and can read the choices from
    // it. After Cancel there is nothing to read and the result is null.
    std::unique_ptr<TSortParagraphsDlg> chosen = ExecuteSortParagraphsDlg(nullptr, nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->Descending());
    EXPECT_TRUE(chosen->isHidden());

    WhenOpen<TSortParagraphsDlg>([](TSortParagraphsDlg& dlg) { dlg.CancelBtn->click(); });
    EXPECT_EQ(ExecuteSortParagraphsDlg(nullptr, nullptr), nullptr);
}
