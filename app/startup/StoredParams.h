#pragma once

#include <QString>
#include <QStringList>

// The command line kept for the start after an update, as
// "Update"/"Params": each parameter in double quotes, separated by blanks.
// Quotes inside a parameter are not escaped, so such a parameter does not
// come back whole.
QString FormatStoredParams(const QStringList& params);
QStringList ParseStoredParams(const QString& text);
