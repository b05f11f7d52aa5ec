#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Builders and readers of XML tag texts. Values are written as given:
// callers escape them with XmlEscape where needed.

QString XmlOpenTag(const QString& name);   // <name>
QString XmlCloseTag(const QString& name);  // </name>
QString XmlEmptyTag(const QString& name);  // <name />
QByteArray XmlEmptyTagA(const QByteArray& name);
// " name="value""; the 8-bit form is empty when name or value is.
QString XmlAttr(const QString& name, const QString& value);
QByteArray XmlAttrA(const QByteArray& name, const QByteArray& value);

// The value of a double-quoted attribute in a tag text (exact case);
// empty when absent, the rest of the tag when the closing quote is missing.
QString GetXmlAttr(const QString& tag, const QString& name);
// Removes the attribute (through the next space) and appends it anew.
void SetXmlAttr(QString& tag, const QString& name, const QString& value);

// "&", "<", ">" as entities; control characters other than TAB, LF, FF and
// CR, DEL and the C1 controls dropped; quotes kept.
QString XmlEscape(const QString& s);

// Text and attribute values of a document that must stay well-formed XML
// 1.0, for the XML writer: "&", "<", ">" as entities; in attribute values
// also the double quote and TAB, LF, CR as references, since a parser would
// turn those controls into spaces. What XML cannot hold even as a reference
// (the other C0 controls, a lone surrogate, U+FFFE, U+FFFF) becomes U+FFFD:
// unlike XmlEscape, which keeps its own older rules, nothing is dropped and a
// form feed does not pass.
QString XmlEscapeText(QStringView s);
QString XmlEscapeAttribute(QStringView s);
