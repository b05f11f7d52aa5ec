#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// CSS declarations and lengths for the HTML/CSS converters. Lengths are
// read into tenths of a point or tenths of a millimetre; 0x80000001 is the
// undefined value of the format records.

// Splits the first declaration off style (left-trimmed; through its ";").
// True when both name and value are non-empty.
bool NextCssDeclaration(QString& style, QString& name, QString& value);
QByteArray CssDeclaration(const QByteArray& name, const QByteArray& value);  // "name:value;"

// "12.5pt" for 125; empty for the undefined value.
QByteArray DeciPtToCss(int32_t v);
QByteArray TmmToCss(int32_t v);

// A CSS length ("12pt", "1.5em", "150%", "2" ...) in tenths of a point. ref
// (tenths of a point or undefined) is what "%" and bare factors refer to,
// and the result when the text cannot be read. A text that is only a number
// takes defaultUnit. Units keep their case ("PT" is no unit).
int32_t CssLengthToDeciPt(const QString& text, int32_t ref, const QString& defaultUnit);
// The same in tenths of a millimetre; ref in tenths of a millimetre.
int32_t CssLengthToTmm(const QString& text, int32_t ref, const QString& defaultUnit);
