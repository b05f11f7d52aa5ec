#pragma once

#include <QString>

// LaTeX text of BibTeX fields made plain Unicode: accent commands (\'e,
// {\"o}, \c{c}, \v s ...), special letters (\ss, \o, \ae, \l ...), escaped
// characters (\&, \%, \$ ...), dashes ("--", "---"), "~" as a no-break
// space, font commands keeping their argument; braces are dropped.
namespace LatexText {

QString ToUnicode(const QString& latex);

}  // namespace LatexText
