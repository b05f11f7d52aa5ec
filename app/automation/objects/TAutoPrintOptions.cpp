/*
 * Turns a client's map of print options into typed optional values, then puts them into the print
 * dialog. FromMap throws at the first bad entry, before a dialog is involved, and ApplyTo settles
 * the page order before its first write, so neither refusal leaves the dialog half changed. An
 * absent option stays an empty optional, which keeps it apart from a given 0 or false.
 */
#include "app/automation/objects/TAutoPrintOptions.h"

#include "platform/Errors.h"
#include "print/printing/TQRXPrintDialog.h"

#include <algorithm>
#include <limits>

namespace {

// Judges the stored type, not whether QVariant could convert it: a text "3" or a double 3.0 is
// refused.
bool IsPrintOptionWhole(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

QString PrintOptionText(const QString& key, const char* what)
{
    return QStringLiteral("The Print option \"%1\" %2.").arg(key, QLatin1String(what));
}

// A long stays a long: anything beyond it counts as its nearest end.
int32_t PrintOptionNumber(const QString& key, const QVariant& value)
{
    if (!IsPrintOptionWhole(value))
        throw EQrxError(PrintOptionText(key, "takes a whole number").toStdString());
    // Taken apart from the signed types because toLongLong would turn the largest unsigned value
    // into -1; here it becomes 2147483647.
    if (value.metaType().id() == QMetaType::ULongLong)
        return int32_t(std::min<qulonglong>(value.toULongLong(), uint64_t(std::numeric_limits<int32_t>::max())));
    const qlonglong n = value.toLongLong();
    // Clamped while still 64 bits wide, since narrowing first would wrap: 3000000000 gives
    // 2147483647, not a negative number.
    return int32_t(std::clamp<qlonglong>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A VARIANT_BOOL's way: any non-zero number is true.
bool PrintOptionTruth(const QString& key, const QVariant& value)
{
    // Bool is handled first because PrintOptionNumber refuses it. Of the numbers, 0 is false while
    // 2 and -1 are true.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    return PrintOptionNumber(key, value) != 0;
}

int32_t PrintOptionPage(int32_t page)
{
    return std::clamp(page, TQRXPrintDialog::MinPage, TQRXPrintDialog::MaxPage);
}

}  // namespace

TAutoPrintOptions TAutoPrintOptions::FromMap(const QVariantMap& map)
{
    TAutoPrintOptions o;
    // The map runs in key order, so of several bad entries the one whose key sorts first is
    // reported. Keys are compared with case, so "range" is unknown.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("Range"))
            o.Range = PrintOptionNumber(key, it.value());
        else if (key == QLatin1String("FromPage"))
            o.FromPage = PrintOptionNumber(key, it.value());
        else if (key == QLatin1String("ToPage"))
            o.ToPage = PrintOptionNumber(key, it.value());
        else if (key == QLatin1String("Pages"))
            o.Pages = PrintOptionNumber(key, it.value());
        else if (key == QLatin1String("Reverse"))
            o.Reverse = PrintOptionTruth(key, it.value());
        else
            throw EQrxError(PrintOptionText(key, "is unknown; Print takes Range, FromPage, ToPage, Pages and Reverse")
                                .toStdString());
    }
    return o;
}

void TAutoPrintOptions::ApplyTo(TQRXPrintDialog& D) const
{
    QPrinter& printer = D.Printer();
    // A missing end is taken from the printer, so one given page is checked against the other
    // already set: with 2 to 5 set and limits that allow it, FromPage 7 alone gives 7 to 5 and is
    // refused.
    const int32_t from = PrintOptionPage(FromPage.value_or(printer.fromPage()));
    const int32_t to = PrintOptionPage(ToPage.value_or(printer.toPage()));
    if ((FromPage || ToPage) && from > to)
        throw EQrxError(QStringLiteral("The first page to print (%1) comes after the last one (%2).")
                            .arg(from)
                            .arg(to)
                            .toStdString());
    if (Range) {
        switch (*Range) {
        case 0: printer.setPrintRange(QPrinter::AllPages); break;
        case 1: printer.setPrintRange(QPrinter::PageRange); break;
        case 2: printer.setPrintRange(QPrinter::Selection); break;
        default: break;
        }
    }
    if (FromPage || ToPage)
        printer.setFromTo(from, to);
    // The test asks whether the option was given, not whether it is true, so a given false
    // switches reverse order off.
    if (Reverse)
        D.Reverse = *Reverse;
    if (Pages) {
        switch (*Pages) {
        case 0: D.Pages = TQRXPrintDialogPages::All; break;
        case 1: D.Pages = TQRXPrintDialogPages::Odd; break;
        case 2: D.Pages = TQRXPrintDialogPages::Even; break;
        default: break;
        }
    }
}
