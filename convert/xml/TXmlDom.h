#pragma once

#include <QByteArray>
#include <QString>
#include <libxml/tree.h>

struct TImportElement;

// A parsed XML document read through the few operations the importers
// need: parse a file or memory, the document element, node kind, name,
// attributes, text, and navigation among children, siblings and parents.
// Owns the libxml2 document. Parsing never reaches the network, loads no
// DTD and processes no XInclude; the internal entities a document declares
// are substituted within a bound on their whole expansion, and a document
// that declares an external or a parameter entity is refused. Without
// XML_PARSE_HUGE libxml2 keeps its own bounds: 256 levels of nesting and
// 10,000,000 bytes in one text node.
class TXmlDom {
public:
    TXmlDom() = default;
    ~TXmlDom();
    TXmlDom(const TXmlDom&) = delete;
    TXmlDom& operator=(const TXmlDom&) = delete;

    // False (and no document, the reason in Error()) when the data is not
    // well-formed, declares an entity it may not or expands its entities too far.
    bool ParseFile(const QString& fileName);
    bool ParseMemory(const QByteArray& data);
    // HTML as the browsers read it: libxml2's HTML parser repairs what is
    // not well-formed and lowers the element names. data is UTF-8.
    bool ParseHtmlMemory(const QByteArray& data);
    void Free();

    xmlNodePtr DocumentElement() const;
    const QString& Error() const { return FError; }

    // Largest file ParseFile reads, refused before parsing.
    static constexpr qint64 MaxFileBytes = qint64(256) << 20;

private:
    bool Adopt(xmlDocPtr doc);

    xmlDocPtr FDoc = nullptr;  // owned
    QString FError;
};

// Node operations. Element names are local names of elements in the TEI
// namespace or in none; an element of another namespace has the name
// "" for the lookups by name, so it falls under "any other element".
namespace XmlDom {

inline constexpr int ElementNode = 1;
inline constexpr int TextNode = 3;
inline constexpr int CommentNode = 8;

int NodeType(xmlNodePtr node);           // 1 element, 3 text (CDATA too), else libxml2's kind
QString Name(xmlNodePtr node);           // local name; empty for a foreign namespace
bool IsElement(xmlNodePtr node, const char* name);
bool HasAttribute(xmlNodePtr node, const char* name);
// The attribute value; "xml:id" and "xml:lang" name those of the XML namespace.
QString Attribute(xmlNodePtr node, const char* name);
QString TextContent(xmlNodePtr node);    // all character data below the node; none of a comment
QString CharacterData(xmlNodePtr node);  // of a text node

xmlNodePtr FirstChild(xmlNodePtr node);
xmlNodePtr NextSibling(xmlNodePtr node);
xmlNodePtr PreviousSibling(xmlNodePtr node);
xmlNodePtr Parent(xmlNodePtr node);      // the parent element; null at the top
// Elements only; name null for any element.
xmlNodePtr FirstChildElement(xmlNodePtr node, const char* name = nullptr);
xmlNodePtr NextSiblingElement(xmlNodePtr node, const char* name = nullptr);
xmlNodePtr Ancestor(xmlNodePtr node, const char* name);  // nearest, not the node itself
// Whether the nearest xml:space of the node's element or its ancestors is "preserve".
bool PreservesSpace(xmlNodePtr node);

// The start tag "name a=\"v\" ..." as the field readers take it (UTF-8,
// values escaped as XML).
QByteArray StartTag(xmlNodePtr node);
// The element as the object classes read it; children to a bounded depth.
TImportElement ToImportElement(xmlNodePtr node);

}  // namespace XmlDom
