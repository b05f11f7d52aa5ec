#pragma once

#include <QByteArray>

// Repairs 8-bit HTML in place so that an XML parser accepts it: unquoted
// attribute values get double quotes, elements that are never closed
// become empty elements when an enclosing element ends, "<![...]>"
// sections are removed, and comments pass untouched.
void HtmlToWellFormedXml(QByteArray& s);
