/*
 * Supplies the base converters that answer until others are set: file imports fail, while
 * clipboard RTF and HTML go in as escaped plain text. Callers reach the current set through
 * ImportConverters(), which reads a slot in the application context that SetImportConverters
 * refills.
 */
#include "document/transfer/TImportConverters.h"

#include "core/markup/MarkupEscapes.h"
#include "core/markup/PastedText.h"
#include "document/text/part/TDCFile.h"
#include "document/transfer/ClipboardText.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/NotAvailable.h"

namespace {

struct TImportConvertersSlot {
    std::unique_ptr<TImportConverters> Converters = std::make_unique<TImportConverters>();
};

// The text as marked-up text after byte A of F.
bool InsertPlainContent(TDCFile& F, int32_t A, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    CleanPastedText(bytes);
    // Text that is empty after cleaning counts as inserted: the paste succeeds and the part is
    // left alone.
    if (bytes.isEmpty())
        return true;
    F.ExpAndInsString(A, -1, EscapeMarkupA(bytes, false), 0, true);
    return true;
}

}  // namespace

bool TImportConverters::ReportMissing()
{
    SayNotAvailable();
    return false;
}

bool TImportConverters::ImportVRNA(const QString&, TQRXMainFile&)
{
    return ReportMissing();
}

bool TImportConverters::ImportRTF(const QString&, TDatei&, TDCFile&, int32_t)
{
    return ReportMissing();
}

bool TImportConverters::ImportTEI(const QString&, TDatei&)
{
    return false;  // the road reports 663
}

QString TImportConverters::WordToRtf(const QString&)
{
    return QString();  // the road reports 662
}

bool TImportConverters::ImportRTF(const QByteArray& text, TDatei&, int32_t A, int32_t, TDCFile& F)
{
    return InsertPlainContent(F, A, RtfToPlainText(text));
}

bool TImportConverters::ImportHTML(const QByteArray& text, TDCFile& F, int32_t N)
{
    // N = 5 becomes A = 4, as the helper inserts after a byte and HTML goes before one.
    return InsertPlainContent(F, N - 1, HtmlToPlainText(text));
}

void TImportConverters::ReportRtfFailure() const
{
    if (!FRtfFailure.isEmpty())
        ResFmtMessageBox(607, 601, {FRtfFailure}, MsgBox::Ok | MsgBox::IconError);
}

TImportConverters& ImportConverters()
{
    return *TAppContext::Current().Global<TImportConvertersSlot>().Converters;
}

void SetImportConverters(std::unique_ptr<TImportConverters> converters)
{
    // This destroys the converters held before, so no reference from ImportConverters() may
    // outlive it. The new pointer must not be null, since ImportConverters() dereferences it
    // unchecked.
    TAppContext::Current().Global<TImportConvertersSlot>().Converters = std::move(converters);
}
