#pragma once

#include <QString>
#include <QVariantList>

// Fills a message format from an argument list the way the string table's
// formats were written: "%" [index ":"] ["-"] [width] ["." precision] type,
// with the types d, u, x (integers), s (text), f, e, g, n (floating point)
// and "%%". A placeholder without a fitting argument throws EConvertError
// (core/numbers/NumberParsing.h), naming the format.
QString FormatText(const QString& format, const QVariantList& args);
