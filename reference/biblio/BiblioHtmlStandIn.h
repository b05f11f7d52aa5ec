#pragma once

#include <QByteArray>
#include <QString>

// The processor's HTML made marked-up text, for as long as the program's
// HTML import does not take it over: entries ("csl-entry" blocks) become
// paragraphs, italic and bold become font spans, entities become their
// characters, every other tag is dropped and the text escaped.
namespace BiblioHtmlStandIn {

QByteArray ToMarkup(const QString& html);

}  // namespace BiblioHtmlStandIn
