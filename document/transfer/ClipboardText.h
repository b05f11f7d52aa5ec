#pragma once

#include <QByteArray>
#include <QString>

// The plain content of rich clipboard data, for the converters' stand-ins
// until the RTF and HTML readers take it over: paragraphs end with CR LF,
// markup, pictures and hidden parts (font tables, styles, scripts) go.
QString RtfToPlainText(const QByteArray& rtf);
QString HtmlToPlainText(const QByteArray& html);
