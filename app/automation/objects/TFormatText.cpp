/*
 * Renders the held clipboard block anew on each Text call and takes Handle from the object's path,
 * so neither result is stored.
 */
#include "app/automation/objects/TFormatText.h"

#include "app/RenderFormats.h"

TFormatText::TFormatText(TClipboardHandle block, double dateiID)
    : TAutoObject("FormatText", nullptr), FBlock(std::move(block)), FDateiID(dateiID)
{
    Q_ASSERT(FBlock != nullptr);
    Serve("Text", [this](const TAutoArgs&) { return TAutoValue(Text()); });
    Serve("Handle", [this](const TAutoArgs&) { return TAutoValue(Handle()); });
}

// The rendering ends its text with a zero, as the clipboard carries it.
QString TFormatText::Text() const
{
    QByteArray plain = RenderFormat(*FBlock, PlainTextFormat);
    if (const qsizetype zero = plain.indexOf('\0'); zero >= 0)
        plain.truncate(zero);
    return QString::fromUtf8(plain);
}

int32_t TFormatText::Handle() const
{
    // A path ending in /12 gives 12; a last section that is no number gives 0.
    return Path().section(u'/', -1).toInt();
}
