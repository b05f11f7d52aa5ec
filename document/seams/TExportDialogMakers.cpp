// The export dialogs of the witness matrices, made by the makers the
// application shell installs; without one, a dialog that says the export
// is not available and is cancelled.
#include "document/seams/TExportPhylipDlg.h"
#include "document/seams/TExportSalemansDlg.h"

#include "platform/TAppContext.h"
#include "resources/NotAvailable.h"

namespace {

template <class TDlg>
struct TCancelledDlg : TDlg {
    bool Execute() override
    {
        SayNotAvailable();
        return false;
    }
};

template <class TDlg>
struct TInstalledMaker {
    typename TDlg::TMaker FMaker;
};

template <class TDlg>
std::unique_ptr<TDlg> MakeDialog(TDatei& ADatei)
{
    const auto& maker = TAppContext::Current().Global<TInstalledMaker<TDlg>>().FMaker;
    if (!maker)
        return std::make_unique<TCancelledDlg<TDlg>>();
    return maker(ADatei);
}

}  // namespace

std::unique_ptr<TExportPhylipDlg> TExportPhylipDlg::Create(TDatei& ADatei)
{
    return MakeDialog<TExportPhylipDlg>(ADatei);
}

void TExportPhylipDlg::Install(TMaker maker)
{
    TAppContext::Current().Global<TInstalledMaker<TExportPhylipDlg>>().FMaker = std::move(maker);
}

std::unique_ptr<TExportSalemansDlg> TExportSalemansDlg::Create(TDatei& ADatei)
{
    return MakeDialog<TExportSalemansDlg>(ADatei);
}

void TExportSalemansDlg::Install(TMaker maker)
{
    TAppContext::Current().Global<TInstalledMaker<TExportSalemansDlg>>().FMaker = std::move(maker);
}

bool TExportPhylipDlg::HasMaker()
{
    return bool(TAppContext::Current().Global<TInstalledMaker<TExportPhylipDlg>>().FMaker);
}

bool TExportSalemansDlg::HasMaker()
{
    return bool(TAppContext::Current().Global<TInstalledMaker<TExportSalemansDlg>>().FMaker);
}
