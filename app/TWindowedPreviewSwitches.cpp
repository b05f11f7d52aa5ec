/*
 * Asks the current window host; without a host, paragraph areas count as not shown.
 */
#include "app/TWindowedPreviewSwitches.h"

#include "editor/toolwindows/TWindowHost.h"

bool TWindowedPreviewSwitches::ParagraphAreas() const
{
    const TWindowHost* host = TWindowHost::Current();
    return host != nullptr && host->ParagraphAreasShown();
}
