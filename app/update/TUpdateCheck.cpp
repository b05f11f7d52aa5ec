/*
 * Decides whether the service's build date is later than the installed one and, at start, offers
 * the update. Both questions share FetchUpdateDate and the text comparison but treat doubt in
 * opposite ways: UpdateIsNewer turns a missing or unusable answer into false, UpdateSeemsNewer
 * into true. CheckForUpdateAtStart puts the schedule before the request and the stored day before
 * the offer.
 */
#include "app/update/TUpdateCheck.h"

#include "app/update/TUpdateFetcher.h"
#include "app/update/UpdateAddresses.h"
#include "app/update/UpdateSchedule.h"
#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace update_check_detail {

constexpr int32_t UpdateCaption = 370;
constexpr int32_t UpdateAvailableText = 372;
constexpr int32_t NoInternetText = 70;
constexpr int32_t OfferTimeOutMs = 5000;

const QString UpdateSection = QStringLiteral("Update");
const QString QueryName = QStringLiteral("Query");

}  // namespace update_check_detail

bool TUpdateCheck::HasWellFormedDate() const
{
    // The length is tested first so that index 4 exists. "2024-05-17" passes with 10 characters
    // and a dash at index 4; the digits themselves are not looked at.
    return FLastUpdateDate.size() > 5 && FLastUpdateDate[4] == u'-';
}

bool TUpdateCheck::FetchUpdateDate(QWidget* owner, QString& answer)
{
    return FFetcher.Fetch(owner, UpdateDateRequestUrl(), answer) && !answer.contains(QLatin1String("<html>"));
}

bool TUpdateCheck::UpdateIsNewer()
{
    if (!HasWellFormedDate())
        return false;
    QString answer;
    if (!FetchUpdateDate(nullptr, answer))
        return false;
    const QString date = answer.trimmed();
    // Text order equals date order while both sides are zero-padded: "2024-10-02" is greater than
    // "2024-09-30" because '1' beats '0' in the month.
    return !date.isEmpty() && date.compare(FLastUpdateDate) > 0;
}

bool TUpdateCheck::UpdateSeemsNewer(QWidget* owner)
{
    if (!HasWellFormedDate())
        return true;
    QString answer;
    if (!FetchUpdateDate(owner, answer))
        return true;
    const QString date = answer.trimmed();
    return date.isEmpty() || date.compare(FLastUpdateDate) > 0;
}

bool TUpdateCheck::CheckForUpdateAtStart()
{
    try {
        const int32_t frequency = Preferences().UpdateFrequency;
        if (frequency < 0)
            return false;
        const QDate today = TAppContext::Current().Clock().Now().date();
        // Kept as decimal text; anything else counts as never checked.
        const int32_t lastCheck =
            Settings().ReadString(update_check_detail::UpdateSection, update_check_detail::QueryName, QString()).toInt();
        // The order saves network traffic, as the service is asked only once the check is due.
        // With a last day of 20240228 and a frequency of 7, that is from 6 March 2024 on.
        if (!UpdateCheckDue(today, lastCheck, frequency) || !UpdateIsNewer())
            return false;
        // Stored before the offer, so a declined or timed-out box also waits for the next
        // interval. When nothing newer was found the old day stays, and the next start may ask
        // again.
        Settings().WriteString(update_check_detail::UpdateSection, update_check_detail::QueryName,
                               QString::number(YmdNumber(today)));
        return OfferUpdate();
    } catch (const std::exception&) {
        return false;  // at start a failure only keeps the offer away
    }
}

// The box closes itself after five seconds, taking no update.
bool TUpdateCheck::OfferUpdate()
{
    const int32_t answer = ResFmtTimeOutMessageBox(nullptr, update_check_detail::UpdateAvailableText,
                                                   update_check_detail::UpdateCaption,
                                                   MsgBox::YesNo | MsgBox::IconQuestion, {},
                                                   update_check_detail::OfferTimeOutMs);
    if (answer != MsgBox::IdYes)
        return false;
    return OpenURL(UpdateInstallerUrl(), update_check_detail::NoInternetText);
}
