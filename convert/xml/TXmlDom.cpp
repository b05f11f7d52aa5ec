#include "convert/xml/TXmlDom.h"

#include "document/objects/TImportElement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>

namespace xml_dom_detail {

// No network, no DTD loading or attribute defaults, no XInclude, no
// XML_PARSE_HUGE: libxml2's own depth and size bounds stay. The internal
// entities a document declares are substituted (their references would
// otherwise be lost from the text); external ones are refused before
// anything could read them. Errors are not printed: the caller reports a
// file it cannot read.
constexpr int DomParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

constexpr const char* TeiNamespaceUri = "http://www.tei-c.org/ns/1.0";

// Object elements (figures, SVG) are handed on whole; deeper levels than
// this are no picture we could show.
constexpr int MaxImportElementDepth = 64;

// An edition's entities stand for a name or a phrase: all references of a
// document together bring in no more than this, however the entities
// nest, so an expansion bomb is refused before it grows.
constexpr qint64 MaxEntityExpansionChars = 10000000;
// Entities made of entities made of entities: deeper is no real document.
constexpr int MaxEntityNesting = 16;

struct TParseState {
    QString Refusal;                         // why the parse was stopped; empty while it runs
    QHash<QByteArray, qint64> ExpandedChars;  // entity name -> its length with references expanded
    qint64 ExpansionChars = 0;               // brought in by all references so far
};

// The parse's state; null in a context libxml2 made for an entity's own
// text, where the reference that brought it in has been counted already.
TParseState* StateOf(void* context)
{
    return static_cast<TParseState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void StopParse(void* context, const QString& refusal)
{
    if (TParseState* state = StateOf(context); state && state->Refusal.isEmpty())
        state->Refusal = refusal;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// Only internal general entities are kept: an external one would read a
// file or an address, a parameter entity would rewrite the declarations.
void AcceptInternalEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                          const xmlChar* systemId, xmlChar* content)
{
    const QString entity = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (type == XML_INTERNAL_GENERAL_ENTITY)
        xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
    else if (type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY)
        StopParse(context, QStringLiteral("the document declares the parameter entity \"%1\", which is not read").arg(entity));
    else
        StopParse(context, QStringLiteral("the document declares the external entity \"%1\", which is not read").arg(entity));
}

// The entity's length once every reference in its replacement text is
// expanded; character references count as written, which is more.
qint64 ExpandedLength(void* context, TParseState& state, xmlEntityPtr entity, int depth)
{
    if (entity == nullptr || entity->content == nullptr)
        return 0;
    const QByteArray name = reinterpret_cast<const char*>(entity->name);
    if (const auto known = state.ExpandedChars.constFind(name); known != state.ExpandedChars.constEnd())
        return *known;
    if (depth > MaxEntityNesting)
        return MaxEntityExpansionChars + 1;
    const QByteArray content = reinterpret_cast<const char*>(entity->content);
    qint64 length = content.size();
    for (qsizetype at = content.indexOf('&'); at >= 0 && length <= MaxEntityExpansionChars;
         at = content.indexOf('&', at + 1)) {
        const qsizetype end = content.indexOf(';', at);
        if (end < 0 || content.mid(at + 1, 1) == "#")
            continue;
        const QByteArray inner = content.mid(at + 1, end - at - 1);
        xmlEntityPtr referenced = xmlGetDocEntity(static_cast<xmlParserCtxtPtr>(context)->myDoc, BAD_CAST inner.constData());
        length += ExpandedLength(context, state, referenced, depth + 1);
    }
    state.ExpandedChars.insert(name, length);
    return length;
}

xmlEntityPtr CountedEntity(void* context, const xmlChar* name)
{
    TParseState* state = StateOf(context);
    if (state != nullptr && !state->Refusal.isEmpty())
        return nullptr;
    xmlEntityPtr entity = xmlSAX2GetEntity(context, name);
    if (state != nullptr && entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
        state->ExpansionChars += ExpandedLength(context, *state, entity, 0);
        if (state->ExpansionChars > MaxEntityExpansionChars) {
            StopParse(context, QStringLiteral("the document's entities expand to more than %1 characters")
                                   .arg(MaxEntityExpansionChars));
            return nullptr;
        }
    }
    return entity;
}

QString FromXml(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

QString TakeXml(xmlChar* s)
{
    const QString text = FromXml(s);
    xmlFree(s);
    return text;
}

bool IsOurNamespace(xmlNodePtr node)
{
    return node->ns == nullptr || node->ns->href == nullptr ||
           xmlStrEqual(node->ns->href, BAD_CAST TeiNamespaceUri);
}

xmlDocPtr ParseWith(const QByteArray& data, const char* url, QString& error)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        error = QStringLiteral("out of memory");
        return nullptr;
    }
    TParseState state;
    ctxt->_private = &state;
    ctxt->sax->entityDecl = AcceptInternalEntity;
    ctxt->sax->getEntity = CountedEntity;
    // A repeated xml:id is a validity error only: the document stays readable.
    ctxt->vctxt.error = nullptr;
    ctxt->vctxt.warning = nullptr;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, data.constData(), int(data.size()), url, nullptr, DomParseOptions);
    if (doc != nullptr && (!state.Refusal.isEmpty() || !ctxt->wellFormed)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (doc == nullptr) {
        const xmlError* last = xmlCtxtGetLastError(ctxt);
        error = !state.Refusal.isEmpty() ? state.Refusal
                                         : (last && last->message ? QString::fromUtf8(last->message).trimmed()
                                                                  : QStringLiteral("not well-formed"));
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

}  // namespace xml_dom_detail

TXmlDom::~TXmlDom()
{
    Free();
}

void TXmlDom::Free()
{
    if (FDoc != nullptr)
        xmlFreeDoc(FDoc);
    FDoc = nullptr;
}

bool TXmlDom::Adopt(xmlDocPtr doc)
{
    Free();
    FDoc = doc;
    return FDoc != nullptr && xmlDocGetRootElement(FDoc) != nullptr;
}

bool TXmlDom::ParseFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        FError = file.errorString();
        return false;
    }
    if (file.size() > MaxFileBytes) {
        FError = QStringLiteral("the file is too large");
        return false;
    }
    // Read by us, so that libxml2 opens no file itself; the URL only names
    // the document in messages.
    const QByteArray data = file.readAll();
    return Adopt(xml_dom_detail::ParseWith(data, QFileInfo(fileName).fileName().toUtf8().constData(), FError));
}

bool TXmlDom::ParseMemory(const QByteArray& data)
{
    return Adopt(xml_dom_detail::ParseWith(data, "memory", FError));
}

bool TXmlDom::ParseHtmlMemory(const QByteArray& data)
{
    // The HTML parser reads no DTD and substitutes only HTML's own entities;
    // with NONET it opens nothing outside the data. Without HUGE it stops
    // at 256 nested elements and drops the rest of the page; it nests
    // without recursion, and its callers walk deep trees the same way.
    constexpr int options =
        HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | XML_PARSE_HUGE;
    if (data.isEmpty() || data.size() > MaxFileBytes) {
        FError = QStringLiteral("no HTML to read");
        Free();
        return false;
    }
    const bool ok = Adopt(htmlReadMemory(data.constData(), int(data.size()), "memory", "UTF-8", options));
    if (!ok)
        FError = QStringLiteral("the HTML could not be read");
    return ok;
}

xmlNodePtr TXmlDom::DocumentElement() const
{
    return FDoc ? xmlDocGetRootElement(FDoc) : nullptr;
}

namespace XmlDom {

int NodeType(xmlNodePtr node)
{
    if (node == nullptr)
        return 0;
    if (node->type == XML_CDATA_SECTION_NODE)
        return TextNode;
    return int(node->type);
}

QString Name(xmlNodePtr node)
{
    if (node == nullptr || node->type != XML_ELEMENT_NODE || !xml_dom_detail::IsOurNamespace(node))
        return QString();
    return xml_dom_detail::FromXml(node->name);
}

bool IsElement(xmlNodePtr node, const char* name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE && xml_dom_detail::IsOurNamespace(node) &&
           xmlStrEqual(node->name, BAD_CAST name);
}

namespace {

xmlChar* AttributeRaw(xmlNodePtr node, const char* name)
{
    if (node == nullptr || node->type != XML_ELEMENT_NODE)
        return nullptr;
    if (qstrncmp(name, "xml:", 4) == 0)
        return xmlGetNsProp(node, BAD_CAST(name + 4), XML_XML_NAMESPACE);
    return xmlGetNoNsProp(node, BAD_CAST name);
}

}  // namespace

bool HasAttribute(xmlNodePtr node, const char* name)
{
    xmlChar* value = AttributeRaw(node, name);
    const bool has = value != nullptr;
    xmlFree(value);
    return has;
}

QString Attribute(xmlNodePtr node, const char* name)
{
    return xml_dom_detail::TakeXml(AttributeRaw(node, name));
}

// A comment or a processing instruction holds no character data of the
// document, though libxml2 hands out its text as the node's content.
QString TextContent(xmlNodePtr node)
{
    if (node == nullptr || node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE)
        return QString();
    return xml_dom_detail::TakeXml(xmlNodeGetContent(node));
}

QString CharacterData(xmlNodePtr node)
{
    return node ? xml_dom_detail::FromXml(node->content) : QString();
}

xmlNodePtr FirstChild(xmlNodePtr node)
{
    return node ? node->children : nullptr;
}

xmlNodePtr NextSibling(xmlNodePtr node)
{
    return node ? node->next : nullptr;
}

xmlNodePtr PreviousSibling(xmlNodePtr node)
{
    return node ? node->prev : nullptr;
}

xmlNodePtr Parent(xmlNodePtr node)
{
    xmlNodePtr parent = node ? node->parent : nullptr;
    return parent && parent->type == XML_ELEMENT_NODE ? parent : nullptr;
}

namespace {

bool MatchesElement(xmlNodePtr node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && (name == nullptr || IsElement(node, name));
}

}  // namespace

xmlNodePtr FirstChildElement(xmlNodePtr node, const char* name)
{
    for (xmlNodePtr c = FirstChild(node); c; c = c->next)
        if (MatchesElement(c, name))
            return c;
    return nullptr;
}

xmlNodePtr NextSiblingElement(xmlNodePtr node, const char* name)
{
    for (xmlNodePtr c = NextSibling(node); c; c = c->next)
        if (MatchesElement(c, name))
            return c;
    return nullptr;
}

xmlNodePtr Ancestor(xmlNodePtr node, const char* name)
{
    for (xmlNodePtr p = Parent(node); p; p = Parent(p))
        if (IsElement(p, name))
            return p;
    return nullptr;
}

bool PreservesSpace(xmlNodePtr node)
{
    xmlNodePtr element = node && node->type == XML_ELEMENT_NODE ? node : Parent(node);
    return element != nullptr && xmlNodeGetSpacePreserve(element) == 1;
}

namespace {

QByteArray EscapedAttribute(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray QualifiedName(const xmlChar* name, xmlNsPtr ns)
{
    QByteArray q = reinterpret_cast<const char*>(name);
    if (ns && ns->prefix)
        q = QByteArray(reinterpret_cast<const char*>(ns->prefix)) + ':' + q;
    return q;
}

TImportElement ToImportElementAt(xmlNodePtr node, int depth)
{
    TImportElement e;
    e.Name = QString::fromUtf8(QualifiedName(node->name, IsElement(node, reinterpret_cast<const char*>(node->name))
                                                            ? nullptr
                                                            : node->ns));
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        e.Attributes.insert(QString::fromUtf8(QualifiedName(a->name, a->ns)), xml_dom_detail::TakeXml(value));
    }
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (NodeType(c) == TextNode)
            e.Text += CharacterData(c);
        else if (c->type == XML_ELEMENT_NODE && depth < xml_dom_detail::MaxImportElementDepth)
            e.Children.push_back(ToImportElementAt(c, depth + 1));
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    if (buffer) {
        if (xmlNodeDump(buffer, node->doc, node, 0, 0) >= 0)
            e.Source = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferFree(buffer);
    }
    return e;
}

}  // namespace

QByteArray StartTag(xmlNodePtr node)
{
    if (node == nullptr || node->type != XML_ELEMENT_NODE)
        return QByteArray();
    QByteArray tag = reinterpret_cast<const char*>(node->name);
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        tag += ' ' + QualifiedName(a->name, a->ns) + "=\"" +
               EscapedAttribute(value ? QByteArray(reinterpret_cast<const char*>(value)) : QByteArray()) + '"';
        xmlFree(value);
    }
    return tag;
}

TImportElement ToImportElement(xmlNodePtr node)
{
    return node && node->type == XML_ELEMENT_NODE ? ToImportElementAt(node, 0) : TImportElement();
}

}  // namespace XmlDom
