/*
 * Keeps a progress window open for the object's lifetime to show status and poll for an abort; if
 * none was opened, status text is dropped and no stop is reported.
 */
#include "witnesses/collation/TCollationProgressBox.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t StrCollationCaption = 403;
constexpr int32_t StrCollating = 408;

}  // namespace

TCollationProgressBox::TCollationProgressBox()
    : FProgress(TAppContext::Current().UI().OpenProgress(LoadStr(StrCollating), LoadStr(StrCollationCaption), true))
{
}

// Defaulted here because unique_ptr needs the complete TProgress to delete it, and the header only
// forward-declares it.
TCollationProgressBox::~TCollationProgressBox() = default;

void TCollationProgressBox::SetStatus(const QString& text)
{
    if (FProgress)
        FProgress->SetText(text);
}

bool TCollationProgressBox::StopRequested()
{
    if (!FProgress)
        return false;
    FProgress->Check();
    return FProgress->Aborted();
}
