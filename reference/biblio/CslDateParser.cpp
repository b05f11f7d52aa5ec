/*
 * Turns a free date text into CSL date parts by pattern matching. ParseCslDate strips a leading
 * circa word, splits the rest into one or two sides and hands each to CslDateSide, which tries the
 * ISO form first and otherwise sorts the digits and words it meets into year, month, day and
 * season. The sides share the result's season field, so a season on the second side replaces one
 * from the first. A side without a year ends the reading.
 */
#include "reference/biblio/CslDateParser.h"

#include <QRegularExpression>

namespace {

// Month names and their common abbreviations in English, German and French;
// a word names a month when it is a name or starts one with three letters.
int32_t CslMonthOfWord(const QString& word)
{
    // Rows are the months 1 to 12. Where a prefix fits two months, the earlier row wins: "jui"
    // gives 6 through "juin", while "juil" gives 7.
    static const char* const names[12][3] = {
        {"january", "januar", "janvier"}, {"february", "februar", "février"}, {"march", "märz", "mars"},
        {"april", "april", "avril"},      {"may", "mai", "mai"},              {"june", "juni", "juin"},
        {"july", "juli", "juillet"},      {"august", "august", "août"},       {"september", "september", "septembre"},
        {"october", "oktober", "octobre"}, {"november", "november", "novembre"}, {"december", "dezember", "décembre"},
    };
    const QString w = word.toLower();
    // Shorter words are ambiguous: "ma" begins both March and May.
    if (w.size() < 3)
        return 0;
    for (int32_t m = 0; m < 12; ++m)
        for (const char* name : names[m])
            if (QString::fromUtf8(name).startsWith(w))
                return m + 1;
    return 0;
}

// Seasons need the whole word, unlike months. The result runs from 1 for spring to 4 for winter; 0
// means no season.
int32_t CslSeasonOfWord(const QString& word)
{
    static const char* const seasons[4][3] = {
        {"spring", "frühling", "printemps"}, {"summer", "sommer", "été"},
        {"autumn", "herbst", "automne"}, {"winter", "winter", "hiver"}};
    const QString w = word.toLower();
    if (w == QLatin1String("fall"))
        return 3;
    for (int32_t s = 0; s < 4; ++s)
        for (const char* name : seasons[s])
            if (w == QString::fromUtf8(name))
                return s + 1;
    return 0;
}

// One side of a range: year, month and day as far as they are found.
QList<int32_t> CslDateSide(const QString& text, QString& season)
{
    static const QRegularExpression iso(QStringLiteral("^\\s*(-?\\d{1,4})-(\\d{1,2})(?:-(\\d{1,2}))?\\s*$"));
    // The year needs three characters, sign included, so "05-03" is left to the token scan below.
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch() && m.captured(1).size() >= 3) {
        QList<int32_t> part{m.captured(1).toInt(), m.captured(2).toInt()};
        if (m.hasCaptured(3) && !m.captured(3).isEmpty())
            part << m.captured(3).toInt();
        return part;
    }
    // The Unicode option makes the letter class take accented letters, so "février" stays one
    // word.
    static const QRegularExpression token(QStringLiteral("(\\d+)|([^\\W\\d_]+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    int32_t year = 0;
    int32_t month = 0;
    QList<int32_t> small;  // numbers that may be day or month
    bool haveYear = false;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.hasCaptured(1) && !m.captured(1).isEmpty()) {
            const QString digits = m.captured(1);
            // The first number of three or more digits is the year; a later one of that length
            // fits neither branch and is dropped.
            if (!haveYear && digits.size() >= 3) {
                year = digits.toInt();
                haveYear = true;
            } else if (digits.size() <= 2) {
                small << digits.toInt();
            }
        } else if (const int32_t mo = CslMonthOfWord(m.captured(2)); mo > 0 && month == 0) {
            month = mo;
        } else if (const int32_t s = CslSeasonOfWord(m.captured(2)); s > 0) {
            season = QString::number(s);
        }
    }
    if (!haveYear)
        return {};
    QList<int32_t> part{year};
    if (month > 0) {
        part << month;
        // "May 3, 2001" arrives here as month 5, small {3} and year 2001 and leaves as 2001, 5, 3.
        if (!small.isEmpty() && small[0] >= 1 && small[0] <= 31)
            part << small[0];
    } else if (small.size() >= 2) {
        // "3.5.2001" is day first; "05/03/2001" is month first.
        const bool monthFirst = text.contains(QLatin1Char('/'));
        const int32_t mo = monthFirst ? small[0] : small[1];
        const int32_t day = monthFirst ? small[1] : small[0];
        // "13/05/2001" takes 13 as the month, fails this range test and keeps just the year.
        if (mo >= 1 && mo <= 12 && day >= 1 && day <= 31)
            part << mo << day;
    } else if (small.size() == 1 && small[0] >= 1 && small[0] <= 12) {
        part << small[0];
    }
    return part;
}

}  // namespace

TCSLDate ParseCslDate(const QString& raw)
{
    TCSLDate date;
    date.raw = raw;
    QString text = raw.trimmed();
    static const QRegularExpression circa(
        QStringLiteral("^(ca\\.?|c\\.|circa|um|vers|~)\\s*"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = circa.match(text); m.hasMatch()) {
        date.circa = true;
        text = text.mid(m.capturedLength());
    }
    // A range: two sides with a year each, split at a dash or slash between them.
    static const QRegularExpression range(QStringLiteral("^(.*\\d{3,4}.*?)\\s*(?:--|–|—|\\s-\\s|(?<=\\d{4})-(?=\\d{3,4}\\b)|(?<=\\d{4})/(?=\\d{3,4}\\b))\\s*(.*\\d{3,4}.*)$"));
    QList<QString> sides;
    // "1985-1990" splits at its hyphen; "2001-05-03" stays whole, because the lookahead wants
    // three or four digits after it.
    if (const QRegularExpressionMatch m = range.match(text); m.hasMatch())
        sides = {m.captured(1), m.captured(2)};
    else
        sides = {text};
    for (const QString& side : sides) {
        const QList<int32_t> part = CslDateSide(side, date.season);
        if (part.isEmpty())
            break;
        date.dateParts << part;
    }
    return date;
}
