#pragma once

#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "print/TPrintDevice.h"

#include <QStringList>
#include <memory>
#include <vector>

// A print target for tests: logs every call ("begin", "new page",
// "empty page", "end", "abort") and gives each page its own recording
// device, so that what was drawn on page k can be read back.
class TRecordingPrintDevice : public TPrintDevice {
public:
    TDeviceContext* PrinterCreateNewPage() override;
    void PrinterBeginDoc() override { FLog << QStringLiteral("begin"); }
    TDeviceContext* PrinterNewPage() override;
    void PrinterEnddoc() override { FLog << QStringLiteral("end"); }
    void PrinterAbort() override { FLog << QStringLiteral("abort"); }
    void PrintEmptyPage() override;

    const QStringList& Log() const { return FLog; }
    // The primitives drawn on page k (0-based), empty pages included.
    const QStringList& Page(size_t k) const { return FPages.at(k)->Target.Log(); }
    size_t PageCount() const { return FPages.size(); }

private:
    struct TPage {
        TRecordingTarget Target;
        TDeviceContext DC;
        explicit TPage(TFontStore& fonts) : DC(Target, fonts) {}
    };
    TDeviceContext* AddPage();

    TFontStore FFonts;
    std::vector<std::unique_ptr<TPage>> FPages;
    QStringList FLog;
};
