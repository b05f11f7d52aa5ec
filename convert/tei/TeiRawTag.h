#pragma once

#include <QByteArray>
#include <QString>

// A raw start or empty tag as a user wrote it (a "t" command, an XML note):
// the element name, then attributes whose values are quoted and escaped as
// in XML. True when it is a well-formed tag without namespace prefixes
// (but "xml:"): Element then receives the tag text the XML writer takes
// (values unescaped, as the writer escapes them itself) and Name the
// element name. A trailing "/" is not part of the text.
bool ParseTeiRawTag(const QByteArray& Text, QByteArray& Element, QByteArray& Name);

// Whether s is an XML name without a colon.
bool IsTeiNCName(const QString& s);

// s made a valid XML name without colons (MakeXMLName, then ":" as "_"), as
// an "xml:id" must be.
QByteArray TeiNCName(const QString& s);
