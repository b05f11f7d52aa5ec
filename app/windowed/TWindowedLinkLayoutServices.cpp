/*
 * Looks up a document's layout, giving null when the manager or the layout is absent, and reads
 * the default printer's paper.
 */
#include "app/windowed/TWindowedLinkLayoutServices.h"

#include "print/manager/TPOManager.h"
#include "print/pages/TDateiPrint.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

TTxtFile* TWindowedLinkLayoutServices::CatTxtFile(TDatei& D)
{
    TPOManager* manager = TPOManager::Installed();
    TDateiPrint* layout = manager != nullptr ? manager->GetExistingDateiPrint(&D) : nullptr;
    return layout != nullptr ? layout->TxtFile() : nullptr;
}

bool TWindowedLinkLayoutServices::GetPrinterPaperSize(int32_t& Width, int32_t& Height)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Width and Height stay untouched in this case.
    if (info.isNull())
        return false;
    QPrinter printer(info);
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // The unit is a tenth of a millimetre: A4, 210 by 297 mm, gives 2100 by 2970.
    Width = int32_t(std::lround(paper.width() * 10));
    Height = int32_t(std::lround(paper.height() * 10));
    return true;
}
