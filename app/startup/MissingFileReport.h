#pragma once

#include <QString>

class QObject;

// A file named at start or handed over by a second start that is not
// there: the user hears of it once the event that named it is over, so
// that a second start waiting for its answer is not kept waiting for the
// box. Nothing is shown once owner has gone.
void ReportMissingFileLater(QObject* owner, const QString& fileName);
