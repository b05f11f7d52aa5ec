/*
 * Holds the print settings of the program run and turns what the user chose into a print range.
 * Execute lets the installed shell edit the settings and then moves the printer's own order and
 * page-set options into Reverse and Pages. The single dialog object lives in the application
 * context and is made by MakeQRXPrintDialog once a printer exists.
 */
#include "print/printing/TQRXPrintDialog.h"

#include "platform/TAppContext.h"
#include "print/printing/TPrintDialogShell.h"

#include <QPrintEngine>

namespace {

// The key under which Qt's print dialog leaves its CUPS options (page set
// and the like) in the print engine; Qt keeps it out of its public enum.
constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

struct TPrintDialogHolder {
    std::unique_ptr<TQRXPrintDialog> FDialog;
};

TPrintDialogHolder& Holder()
{
    return TAppContext::Current().Global<TPrintDialogHolder>();
}

// The printer's own odd/even choice, as its options name it.
TQRXPrintDialogPages PageSetOf(const QString& value)
{
    if (value == QLatin1String("odd"))
        return TQRXPrintDialogPages::Odd;
    if (value == QLatin1String("even"))
        return TQRXPrintDialogPages::Even;
    return TQRXPrintDialogPages::All;
}

}  // namespace

TQRXPrintDialog::TQRXPrintDialog() : FPrinter(QPrinter::HighResolution)
{
    FPrinter.setCopyCount(1);
    FPrinter.setFromTo(1, 1);
    FPrinter.setPrintRange(QPrinter::AllPages);
}

TPrintRange TQRXPrintDialog::Range(int32_t SelStart, int32_t SelEnd) const
{
    TPrintRange r;
    r.SelStart = SelStart;
    r.SelEnd = SelEnd;
    r.FromPage = FPrinter.fromPage();
    r.ToPage = FPrinter.toPage();
    // Any other range Qt knows, such as the current page, is printed as all pages.
    switch (FPrinter.printRange()) {
    case QPrinter::Selection: r.Kind = TPrintRangeKind::Selection; break;
    case QPrinter::PageRange: r.Kind = TPrintRangeKind::PageNums; break;
    default: r.Kind = TPrintRangeKind::AllPages; break;
    }
    return r;
}

bool TQRXPrintDialog::Execute()
{
    // On Cancel the printer's options are not taken over.
    if (!TPrintDialogShell::Current().Execute(*this))
        return false;
    TakePrinterOptions();
    return true;
}

void TQRXPrintDialog::TakePrinterOptions()
{
    // If both the printer and the program reversed the pages, they would come out first page first
    // again.
    if (FPrinter.pageOrder() == QPrinter::LastPageFirst) {
        Reverse = true;
        FPrinter.setPageOrder(QPrinter::FirstPageFirst);
    }
    QPrintEngine* engine = FPrinter.printEngine();
    if (engine == nullptr)
        return;
    // Key and value alternate in the printer's option list.
    QStringList options = engine->property(CupsOptions).toStringList();
    bool changed = false;
    // Removing a pair moves the next one to i, so i advances only past pairs that stay. The bound
    // i + 1 leaves a last key without a value alone.
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == QLatin1String("page-set")) {
            // A side already chosen in Pages wins over the printer's page set, which is removed
            // either way.
            if (Pages == TQRXPrintDialogPages::All)
                Pages = PageSetOf(options[i + 1]);
            options.remove(i, 2);
            changed = true;
        } else {
            i += 2;
        }
    }
    if (changed)
        engine->setProperty(CupsOptions, options);
}

TQRXPrintDialog* QRXPrintDialog()
{
    return Holder().FDialog.get();
}

TQRXPrintDialog* MakeQRXPrintDialog()
{
    TPrintDialogHolder& holder = Holder();
    // Without a printer nothing is stored, so a later call tries again.
    if (holder.FDialog == nullptr && TPrintDialogShell::Current().HasPrinter())
        holder.FDialog = std::make_unique<TQRXPrintDialog>();
    return holder.FDialog.get();
}

void SetQRXPrintDialog(std::unique_ptr<TQRXPrintDialog> dialog)
{
    Holder().FDialog = std::move(dialog);
}
