#pragma once

#include <QString>
#include <QStringList>

// The command line kept for the start after an update, as
// "Update"/"Params": each parameter in double quotes, separated by blanks,
// a quote inside a parameter doubled. Reading splits at blanks and control
// characters outside quotes; a quote opens and closes a stretch that may
// hold blanks, and a doubled quote inside one stands for the quote itself.
QString FormatStoredParams(const QStringList& params);
QStringList ParseStoredParams(const QString& text);
