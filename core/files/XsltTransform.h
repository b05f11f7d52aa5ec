#pragma once

#include <QString>

// Applies an XSL stylesheet (given as its text) to the XML document in the
// file `docFileName` and hands back the result as text (UTF-16, whatever
// output encoding the stylesheet names). Sandboxed: no extension scripts,
// no network, no writing of files, no DTD loading or external entities;
// document() and xsl:import read only files inside the document's own
// folder (relative names resolve against it). False with the processor's
// or parser's error text when the document or the stylesheet does not
// load, the transform fails, it tried to read where it may not, or a
// document it reads is missing or no XML (all such are named).
bool TransformXML(const QString& docFileName, const QString& styleSheet, QString& resultText,
                  QString& errorText);
