#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDatei;
class TDocumentTest;

// Installs the program's import converters for the test's context.
void UseProgramConverters();

// A new document made by importing rtf as a file.
TDatei* ImportRtfFile(TDocumentTest& t, const QByteArray& rtf);

// The main-text markup an RTF fragment gives in a whole-document import
// ("{\rtf1\ansi " + fragment + "}"), without the new document's own final
// section tag.
QByteArray FragmentMarkup(TDocumentTest& t, const QByteArray& fragment);

// The main text of a document reduced to plain text: areas that are no
// text go, line ends stay.
QString MainPlainText(TDatei& D);

// The output of an outside program; empty when it cannot be run.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {});
bool HasTool(const QString& program);
