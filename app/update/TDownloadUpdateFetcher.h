#pragma once

#include "app/update/TUpdateFetcher.h"

// The date request through the download window kept invisible and
// without error reports (the worker's Qt Network request, with its
// timeout); only a complete 2xx answer counts.
class TDownloadUpdateFetcher : public TUpdateFetcher {
public:
    bool Fetch(QWidget* owner, const QString& url, QString& answer) override;
};
