#pragma once

#include <QByteArray>
#include <QString>

class TDateiFormat;

// A reading as plain and as marked-up text.
struct TReadingText {
    QString Plain;
    QByteArray Markup;
};

// The keyword joined to a reading the way the format places its keywords:
// keyword + " " + reading when Preceding is set, else reading + " " +
// keyword; the keyword in its formatted markup. An empty reading gives the
// keyword alone.
TReadingText ComposeKeywordReading(const TDateiFormat& format, const QString& keyword, const TReadingText& reading);
