#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <cstdint>

// The star field's status line: "Y " + the days since 10 December 2009
// (Julian day numbers) plus the fraction of the current day, less 0.92,
// with 5 decimals, + " G".
QString StarFieldStatusText(const QDateTime& now);

// The colour of a status character at phase p (nominally 0..255): red
// rises with p, blue falls, green dips to nothing in the middle.
QColor StarFieldPhaseColour(int32_t p);
