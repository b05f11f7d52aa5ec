#include "document/transfer/TImportConverters.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

struct TImportConvertersSlot {
    std::unique_ptr<TImportConverters> Converters = std::make_unique<TImportConverters>();
};

}  // namespace

bool TImportConverters::ReportMissing()
{
    ResMessageBox(30, 19, MsgBox::Ok | MsgBox::IconError);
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

TImportConverters& ImportConverters()
{
    return *TAppContext::Current().Global<TImportConvertersSlot>().Converters;
}

void SetImportConverters(std::unique_ptr<TImportConverters> converters)
{
    TAppContext::Current().Global<TImportConvertersSlot>().Converters = std::move(converters);
}
