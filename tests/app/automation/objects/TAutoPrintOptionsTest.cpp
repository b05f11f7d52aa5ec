/*
 * Checks how a map of named print options is laid over a print dialog that already holds settings.
 * Each case takes a fresh dialog with known values, turns its map into options with FromMap,
 * writes them with ApplyTo and reads the dialog and its printer back. One table holds maps that
 * are accepted, the other maps that must throw EQrxError and leave the printer's range and pages
 * alone.
 */
#include "app/automation/objects/TAutoPrintOptions.h"
#include "platform/Errors.h"
#include "print/printing/TQRXPrintDialog.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The dialog as a File > Print left it: pages 4 to 6, odd pages, reversed.
std::unique_ptr<TQRXPrintDialog> PrintOptionsDialog()
{
    // Qt needs its application object before a printer or a widget is created.
    EnsureApplication();
    auto D = std::make_unique<TQRXPrintDialog>();
    // These differ from a new QPrinter's all pages and 0 to 0, so an option that resets a value
    // instead of leaving it shows up.
    D->Printer().setPrintRange(QPrinter::PageRange);
    D->Printer().setFromTo(4, 6);
    D->Pages = TQRXPrintDialogPages::Odd;
    D->Reverse = true;
    return D;
}

}  // namespace

TEST(TAutoPrintOptions, EachGivenKeySetsItsValueAndAbsentOrUnlistedOnesLeaveTheDialogs)
{
    // The fields after the options are the state expected afterwards; where a key is absent or its
    // number unlisted, the row repeats the preset 4, 6, Odd or true. Page numbers are clamped
    // instead: -5 becomes 1 and 100000 becomes 9999. The low 32 bits of 1 << 40 are zero, so a
    // value cut to an int would wrongly select all pages.
    struct {
        const char* name;
        QVariantMap options;
        QPrinter::PrintRange range;
        int from, to;
        TQRXPrintDialogPages pages;
        bool reverse;
    } cases[] = {
        {"nothing", {}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Odd, true},
        {"all pages", {{"Range", 0}}, QPrinter::AllPages, 4, 6, TQRXPrintDialogPages::Odd, true},
        {"selection", {{"Range", 2}}, QPrinter::Selection, 4, 6, TQRXPrintDialogPages::Odd, true},
        {"range 7 leaves the range", {{"Range", 7}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Odd, true},
        {"range -1 leaves the range", {{"Range", -1}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Odd, true},
        {"pages 2 to 3", {{"Range", 1}, {"FromPage", 2}, {"ToPage", 3}}, QPrinter::PageRange, 2, 3,
         TQRXPrintDialogPages::Odd, true},
        {"only the last page", {{"ToPage", 9}}, QPrinter::PageRange, 4, 9, TQRXPrintDialogPages::Odd, true},
        {"pages beyond the dialog's limits", {{"FromPage", -5}, {"ToPage", 100000}}, QPrinter::PageRange, 1, 9999,
         TQRXPrintDialogPages::Odd, true},
        {"both faces", {{"Pages", 0}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::All, true},
        {"even pages", {{"Pages", 2}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Even, true},
        {"pages 9 leaves the faces", {{"Pages", 9}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Odd, true},
        {"reverse off", {{"Reverse", false}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Odd, false},
        {"reverse as a number", {{"Reverse", 0}}, QPrinter::PageRange, 4, 6, TQRXPrintDialogPages::Odd, false},
        {"a long beyond 32 bits", {{"Range", qlonglong(1) << 40}}, QPrinter::PageRange, 4, 6,
         TQRXPrintDialogPages::Odd, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto D = PrintOptionsDialog();
        TAutoPrintOptions::FromMap(c.options).ApplyTo(*D);
        EXPECT_EQ(D->Printer().printRange(), c.range);
        EXPECT_EQ(D->Printer().fromPage(), c.from);
        EXPECT_EQ(D->Printer().toPage(), c.to);
        EXPECT_EQ(D->Pages, c.pages);
        EXPECT_EQ(D->Reverse, c.reverse);
    }
}

// Bad options fail with a message that names the key, before anything
// changes.
TEST(TAutoPrintOptions, BadOptionsFailAndChangeNothing)
{
    struct {
        const char* name;
        QVariantMap options;
        const char* wantText;
    } cases[] = {
        {"unknown key", {{"Copies", 2}}, "\"Copies\" is unknown"},
        {"text for a number", {{"FromPage", QStringLiteral("2")}}, "\"FromPage\" takes a whole number"},
        {"fraction", {{"Range", 1.5}}, "\"Range\" takes a whole number"},
        {"text for a truth value", {{"Reverse", QStringLiteral("yes")}}, "\"Reverse\" takes a whole number"},
        {"first page after the last", {{"Range", 0}, {"FromPage", 5}, {"ToPage", 3}}, "(5) comes after the last one (3)"},
        {"first page after the dialog's last", {{"FromPage", 8}}, "(8) comes after the last one (6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto D = PrintOptionsDialog();
        // Both calls stand inside, since either may throw: FromMap sees only the map, while
        // FromPage 8 is wrong only against the dialog's last page, 6, which ApplyTo can read.
        try {
            TAutoPrintOptions::FromMap(c.options).ApplyTo(*D);
            ADD_FAILURE() << "no error";
        } catch (const EQrxError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.wantText))) << e.what();
        }
        // The row with Range 0 and pages 5 to 3 matters here: a range written before the page
        // check would read AllPages.
        EXPECT_EQ(D->Printer().printRange(), QPrinter::PageRange);
        EXPECT_EQ(D->Printer().fromPage(), 4);
        EXPECT_EQ(D->Printer().toPage(), 6);
    }
}
