#pragma once

#include <QString>

class QWidget;
class TUpdateFetcher;

// Whether the service has a newer build than the installed one, asked at
// start as often as "UpdateFrequency" allows and on request. The installed
// build is named by its date ("yyyy-mm-dd", compared as text with the
// service's answer); the day of the last positive automatic check is
// "Update"/"Query". Nothing downloaded is ever run: taking an update
// opens the installer's address in the browser.
class TUpdateCheck {
public:
    TUpdateCheck(TUpdateFetcher& fetcher, QString lastUpdateDate)
        : FFetcher(fetcher), FLastUpdateDate(std::move(lastUpdateDate)) {}

    const QString& LastUpdateDate() const { return FLastUpdateDate; }
    // False when the request failed or the service answered a web page.
    bool FetchUpdateDate(QWidget* owner, QString& answer);
    // At start: true only for a usable answer after a well-formed date.
    bool UpdateIsNewer();
    // On request: false only for a usable answer at or before the date.
    bool UpdateSeemsNewer(QWidget* owner);
    // True when the user took an update (the program then ends). Never
    // tells of a failure.
    bool CheckForUpdateAtStart();

private:
    bool HasWellFormedDate() const;
    bool OfferUpdate();

    TUpdateFetcher& FFetcher;
    QString FLastUpdateDate;
};
