/*
 * Joins a keyword to a reading in plain text and in markup alike, both in the same order.
 */
#include "witnesses/collation/KeywordReading.h"

#include "document/format/TDateiFormat.h"

TReadingText ComposeKeywordReading(const TDateiFormat& format, const QString& keyword, const TReadingText& reading)
{
    const QByteArray word = format.FormatAppComm(keyword);
    // Returned early so that no stray blank stands beside the keyword.
    if (reading.Plain.isEmpty())
        return {keyword, word};
    if (!format.AppComm.Preceding.isEmpty())
        return {keyword + u' ' + reading.Plain, word + ' ' + reading.Markup};
    return {reading.Plain + u' ' + keyword, reading.Markup + ' ' + word};
}
