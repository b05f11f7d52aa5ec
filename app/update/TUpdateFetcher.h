#pragma once

#include <QString>

class QWidget;

// How the update check asks the service: the program downloads over the
// network, tests answer from a table.
class TUpdateFetcher {
public:
    virtual ~TUpdateFetcher() = default;
    // True when the text at url arrived whole; answer then holds it.
    virtual bool Fetch(QWidget* owner, const QString& url, QString& answer) = 0;
};
