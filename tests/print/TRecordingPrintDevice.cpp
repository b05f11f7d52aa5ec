/*
 * Logs each request for a page, then appends a recorded page, blank ones included, so page indexes
 * follow the order of output.
 */
#include "TRecordingPrintDevice.h"

TDeviceContext* TRecordingPrintDevice::AddPage()
{
    // Pages are allocated singly, so the returned pointer stays valid when the vector grows.
    FPages.push_back(std::make_unique<TPage>(FFonts));
    return &FPages.back()->DC;
}

TDeviceContext* TRecordingPrintDevice::PrinterCreateNewPage()
{
    FLog << QStringLiteral("create page");
    return AddPage();
}

TDeviceContext* TRecordingPrintDevice::PrinterNewPage()
{
    FLog << QStringLiteral("new page");
    return AddPage();
}

void TRecordingPrintDevice::PrintEmptyPage()
{
    FLog << QStringLiteral("empty page");
    AddPage();
}
