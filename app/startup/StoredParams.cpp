/*
 * Turns a parameter list into one line of text and back, so that blanks, quotes and empty
 * parameters survive the round trip.
 */
#include "app/startup/StoredParams.h"

namespace {

bool StoredParamsSeparates(QChar c)
{
    return c.unicode() <= u' ' || c.isSpace();
}

}  // namespace

// The doubled quote: without it a parameter holding a quote came back
// split in two.
QString FormatStoredParams(const QStringList& params)
{
    QString text;
    for (const QString& param : params) {
        QString doubled = param;
        doubled.replace(u'"', QStringLiteral("\"\""));
        text += u'"' + doubled + QStringLiteral("\" ");
    }
    // Drops the blank after the last parameter; blanks inside parameters are shielded by their
    // quotes.
    return text.trimmed();
}

QStringList ParseStoredParams(const QString& text)
{
    QStringList params;
    QString item;
    bool inItem = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            // The stored form "a""b" reads back as a"b: the second quote of the pair is skipped
            // and the stretch stays open.
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                item += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            // Set even if no character follows, so "" yields an empty parameter.
            inItem = true;
        } else if (!quoted && StoredParamsSeparates(c)) {
            if (inItem)
                params.append(item);
            item.clear();
            inItem = false;
        } else {
            item += c;
            inItem = true;
        }
    }
    if (inItem)
        params.append(item);
    return params;
}
