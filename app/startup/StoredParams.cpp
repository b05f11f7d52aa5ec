#include "app/startup/StoredParams.h"

QString FormatStoredParams(const QStringList& params)
{
    QString text;
    for (const QString& param : params)
        text += u'"' + param + QStringLiteral("\" ");
    return text.trimmed();
}

QStringList ParseStoredParams(const QString& text)
{
    QStringList params;
    const QStringList pieces = text.split(u'"');
    for (int i = 1; i < pieces.size(); i += 2)  // the odd pieces lie inside quotes
        params.append(pieces[i]);
    return params;
}
