/*
 * Fetches text through the download window, emptying answer first so that an earlier reply cannot
 * pass for the new one.
 */
#include "app/update/TDownloadUpdateFetcher.h"

#include "editor/TFrmDownload.h"
#include "resources/StringTable.h"

bool TDownloadUpdateFetcher::Fetch(QWidget* owner, const QString& url, QString& answer)
{
    constexpr int32_t RequestingUpdateCaption = 369;
    answer.clear();
    return DownloadToString(owner, url, answer, LoadStr(RequestingUpdateCaption), false, false);
}
