/*
 * Checks the figures of the statistics dialog on a small document built in memory. The edited page
 * is counted on construction and again at each click on a box, while the printed page waits until
 * it is first shown and then keeps its result. Both fill a table with a row per part and a total,
 * which StatisticsGridText turns into one string for comparison. The last test copies figures to a
 * recording clipboard.
 */
#include "dialogs/statistics/TStatisticsDlg.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/manager/TPOManager.h"
#include "witnesses/statistics/TStatisticsCounter.h"
#include "support/TestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A document in memory: the main text Text, one notes and one apparatus
// part.
TDatei* StatisticsDlgDocument(const QByteArray& text)
{
    // Each part becomes "{name\content\name}" with a line end. The apparatus text is split into
    // two literals because a hex escape takes every hex digit that follows, so the "0" would
    // otherwise become part of it.
    const QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", ""},
        {"Apparatus1", "{W\xC2\x80" "0-0\\Hello\\W} om. A\r\n"},
    };
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    bytes += '\x01';
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

// Row labels, then each row's cells, rows joined by "|".
QString StatisticsGridText(const QTableWidget& grid)
{
    // Headers and cells that were never set are null items in a QTableWidget; they are written as
    // empty texts, so the columns stay in place.
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells{grid.verticalHeaderItem(r) ? grid.verticalHeaderItem(r)->text() : QString()};
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
        rows << cells.join(u',');
    }
    return rows.join(u'|');
}

// Installs the real print manager for each test and puts the basic one back afterwards, because
// the manager is global and would otherwise carry over into other tests.
class StatisticsDlg : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        TPOManagerBasic::Install(std::make_unique<TPOManager>());
    }
    void TearDown() override { TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>()); }
    TDialogTest Dialog;
};

}  // namespace

// The "Edited" page is counted at once: a row per part and the total.
TEST_F(StatisticsDlg, EditedPageAtCreation)
{
    TDatei* D = StatisticsDlgDocument("Hello, world {Fv+\\tota\\F}{Q\\cmd\\Q}\r\n");
    TStatisticsDlg dlg(nullptr, *D);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(dlg.property("HelpContext").toInt(), 5058);
    EXPECT_EQ(dlg.PCStat->currentWidget(), dlg.TSEdited);
    QStringList headers;
    for (int c = 0; c < dlg.SGStatEdited->columnCount(); ++c)
        headers << dlg.SGStatEdited->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers.join(u','), QStringLiteral("Characters,without spaces,Words,Paragraphs,Entries"));
    // "Hello, world " has 13 characters and the paragraph end counts as one more, which gives 14,
    // or 11 without spaces. The hidden "tota" and the command "cmd" are left out. In the apparatus
    // "Hello om. A" gives 11 + 1 = 12.
    EXPECT_EQ(StatisticsGridText(*dlg.SGStatEdited),
              QStringLiteral("Text,14,11,2,1,0|Notes 1,0,0,0,0,0|Apparatus 1,12,9,3,1,1|Total,26,20,5,2,1"));
    EXPECT_EQ(dlg.SGStatPrinted->rowCount(), 0);
}

// Each box counts the "Edited" page again with what it includes.
TEST_F(StatisticsDlg, CheckBoxesCountAgain)
{
    TDatei* D = StatisticsDlgDocument("Hello, world {Fv+\\tota\\F}{Q\\cmd\\Q}\r\n");
    TStatisticsDlg dlg(nullptr, *D);
    // The clicks add up, since each one toggles a box of the same dialog. Hidden text adds the 4
    // characters of "tota" (14 to 18), commands the 3 of "cmd" (21), and the second click on
    // BHidden takes "tota" away again (17). "tota" and "cmd" touch, so together they are still one
    // word. Without references the apparatus loses "Hello": 12 - 5 = 7.
    const struct {
        QCheckBox* box;
        const char* text;
    } steps[] = {
        {dlg.BHidden, "Text,18,15,3,1,0"},
        {dlg.BCommands, "Text,21,18,3,1,0"},
        {dlg.BHidden, "Text,17,14,3,1,0"},
        {dlg.BNoReferences, "Text,17,14,3,1,0|Notes 1,0,0,0,0,0|Apparatus 1,7,4,2,1,1"},
    };
    for (const auto& step : steps) {
        step.box->click();
        EXPECT_TRUE(StatisticsGridText(*dlg.SGStatEdited).startsWith(QString::fromLatin1(step.text)))
            << StatisticsGridText(*dlg.SGStatEdited).toStdString();
    }
    EXPECT_EQ(dlg.HiddenState(), TStatisticsCounter::IncludeCommands | TStatisticsCounter::ExcludeReferences);
}

// The "Printed" page is counted when first shown and keeps its figures.
TEST_F(StatisticsDlg, PrintedPageCountedOnce)
{
    TDatei* D = StatisticsDlgDocument("Hello, world {Fv+\\tota\\F}\r\n");
    TStatisticsDlg dlg(nullptr, *D);
    dlg.PCStat->setCurrentWidget(dlg.TSPrinted);
    const QString printed = StatisticsGridText(*dlg.SGStatPrinted);
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Text,14,11,2,1,0|"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("|Total,"))) << printed.toStdString();
    // Changes the text behind the dialog's back. A new count would now differ from the remembered
    // one.
    D->Format->TxtFile->Insert(0, 1, "More words here ");
    // The detour over the other page is needed because selecting the page that is already current
    // changes nothing and would not show whether a return counts again.
    dlg.PCStat->setCurrentWidget(dlg.TSEdited);
    dlg.PCStat->setCurrentWidget(dlg.TSPrinted);
    EXPECT_EQ(StatisticsGridText(*dlg.SGStatPrinted), printed);
    EXPECT_TRUE(StatisticsGridText(*dlg.SGStatEdited).startsWith(QStringLiteral("Text,14,")));
}

// An aborted layout leaves the lone total row with zeros.
TEST_F(StatisticsDlg, AbortedLayoutLeavesZeroTotal)
{
    TDatei* D = StatisticsDlgDocument("Hello, world\r\n");
    TStatisticsDlg dlg(nullptr, *D);
    // Set after construction, so that the abort meets the layout for the printed page, which
    // starts when that page is selected.
    Dialog.Test().UI().FAbortProgress = true;
    dlg.PCStat->setCurrentWidget(dlg.TSPrinted);
    EXPECT_EQ(StatisticsGridText(*dlg.SGStatPrinted), QStringLiteral("Total,0,0,0,0,0"));
}

// A selection is copied as it stands; without one every figure.
TEST_F(StatisticsDlg, CopyPutsTabSeparatedFiguresOnTheClipboard)
{
    TRecordingClipboard& clipboard = Dialog.Test().UseClipboard();
    TDatei* D = StatisticsDlgDocument("Hello,world\r\n");
    TStatisticsDlg dlg(nullptr, *D);
    // Selects the first two cells of the first row. The copied text has a tab after each cell, the
    // last one included, and CR LF after the row.
    dlg.SGStatEdited->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    dlg.MICopy->trigger();
    EXPECT_EQ(clipboard.FData.value(QStringLiteral("text/plain")), QByteArray("12\t11\t\r\n"));
    dlg.SGStatEdited->clearSelection();
    dlg.MICopyClick();
    // The rows are the text, the notes, the apparatus and the total, without headers or labels.
    // The total adds up by column: 12 + 0 + 12 = 24 characters.
    EXPECT_EQ(clipboard.FData.value(QStringLiteral("text/plain")),
              QByteArray("12\t11\t2\t1\t0\t\r\n0\t0\t0\t0\t0\t\r\n12\t9\t3\t1\t1\t\r\n24\t20\t5\t2\t1\t\r\n"));
}
