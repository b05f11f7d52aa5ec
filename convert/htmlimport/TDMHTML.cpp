#include "convert/htmlimport/TDMHTML.h"

#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "convert/htmlimport/HtmlClipboardText.h"
#include "convert/xml/ImportedText.h"
#include "core/GeneralProcs.h"
#include "core/format/TParaVorl.h"
#include "core/markup/MarkupConversion.h"
#include "core/tables/TLanguageArray.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/objects/TImportElement.h"
#include "document/objects/TQRXObjects.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/TQRXObjRef.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

namespace html_import_detail {

// The conversion recurses once per element level down to this depth;
// pages made by people and programs nest far less deeply. What lies
// deeper is walked without recursion, so no page reaches the stack's end.
constexpr int32_t MaxHtmlNesting = 200;
// libxml2 keeps text nodes of HTML unbounded; no pasted paragraph comes
// near this.
constexpr qsizetype MaxHtmlTextNodeChars = 10000000;

// Their content is program text, rules or another page: never document text.
bool IsDroppedElement(const QString& name)
{
    return name == u"script" || name == u"style" || name == u"template" || name == u"iframe" ||
           name == u"object" || name == u"embed" || name == u"head" || name == u"title" || name == u"noembed" ||
           name == u"noframes";
}

// "h" + a number above 0; 0 for any other name.
int32_t HeadingLevel(const QString& name)
{
    if (name.size() < 2 || name[0] != u'h')
        return 0;
    bool ok = false;
    const int32_t level = name.mid(1).toInt(&ok);
    return ok && level > 0 ? level : 0;
}

bool IsParagraphElement(const QString& name)
{
    return name == u"div" || name == u"p" || name == u"li" || name == u"tr" || name == u"dd" ||
           HeadingLevel(name) > 0;
}

// Elements that start a line of their own: white space beside them is
// layout of the source, not text.
bool IsBlockElement(xmlNodePtr node)
{
    static const QStringList blocks{"div", "p", "li", "tr", "td", "th", "dd", "dt", "dl", "ul", "ol", "table",
                                    "tbody", "thead", "tfoot", "blockquote", "pre", "hr", "br", "center",
                                    "section", "article", "header", "footer", "nav", "aside", "figure"};
    const QString name = XmlDom::Name(node);
    return !name.isEmpty() && (blocks.contains(name) || HeadingLevel(name) > 0);
}

// A text of white space only is kept between two inline neighbours inside
// an element: the blank between two words in different formats.
bool KeepsBlankText(xmlNodePtr node)
{
    xmlNodePtr parent = XmlDom::Parent(node);
    xmlNodePtr previous = node->prev;
    xmlNodePtr next = node->next;
    return parent != nullptr && !XmlDom::IsElement(parent, "body") && previous != nullptr && next != nullptr &&
           !XmlDom::IsElement(next, "div") && !IsBlockElement(previous) && !IsBlockElement(next);
}

// HTML's parser keeps "xml:lang" as a plain attribute name; pages write
// the same as "lang".
QString Language(xmlNodePtr node)
{
    for (const char* name : {"xml:lang", "lang"}) {
        xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
        const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)).trimmed() : QString();
        xmlFree(value);
        if (!text.isEmpty())
            return text;
    }
    return XmlDom::Attribute(node, "xml:lang");
}

bool InPreformatted(xmlNodePtr node)
{
    return XmlDom::Ancestor(node, "pre") != nullptr;
}

// Runs of white space read as one blank, as a browser shows them.
QString CollapseWhiteSpace(const QString& s)
{
    QString out;
    out.reserve(s.size());
    bool blank = false;
    for (const QChar c : s) {
        const bool white = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
        if (!white)
            out += c;
        else if (!blank)
            out += u' ';
        blank = white;
    }
    return out;
}

bool IsEmbeddedSource(const QString& value)
{
    const QString v = value.trimmed();
    return v.isEmpty() || v.startsWith(u'#') || v.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// A picture the data carry itself; any other address would make a paste
// fetch from the network or read a local file that the page names.
bool IsSelfContained(const TImportElement& element)
{
    for (auto it = element.Attributes.cbegin(); it != element.Attributes.cend(); ++it) {
        const QString key = it.key().toLower();
        if ((key == u"src" || key == u"href" || key.endsWith(QLatin1String(":href"))) && !IsEmbeddedSource(it.value()))
            return false;
    }
    for (const TImportElement& child : element.Children)
        if (!IsSelfContained(child))
            return false;
    return true;
}

// A fragment without a body gets one around all of it: the parser would
// otherwise put text that comes before any element, or after a "meta", in
// a paragraph of its own.
QByteArray WithBody(const QByteArray& html)
{
    for (qsizetype at = html.indexOf('<'); at >= 0; at = html.indexOf('<', at + 1)) {
        if (qstrnicmp(html.constData() + at, "<body", 5) == 0 && at + 5 < html.size() &&
            QByteArrayView(" \t\r\n>/").contains(html[at + 5]))
            return html;
    }
    return "<html><body>" + html + "</body></html>";
}

// Window updates of the document held for the conversion, released
// however it ends.
class THtmlWindowUpdateHold {
public:
    explicit THtmlWindowUpdateHold(TDatei* D) : FDatei(D)
    {
        if (FDatei)
            FDatei->IncWindowUpdates(1);
    }
    ~THtmlWindowUpdateHold()
    {
        if (!FDatei)
            return;
        FDatei->IncWindowUpdates(-1);
        try {
            FDatei->Update();
        } catch (const std::exception&) {
            // Redrawing is a courtesy; the text is in place.
        }
    }
    THtmlWindowUpdateHold(const THtmlWindowUpdateHold&) = delete;
    THtmlWindowUpdateHold& operator=(const THtmlWindowUpdateHold&) = delete;

private:
    TDatei* FDatei;
};

// Depth of the element being converted, restored when it is done.
class THtmlDepth {
public:
    explicit THtmlDepth(int32_t& depth) : FDepth(depth) { ++FDepth; }
    ~THtmlDepth() { --FDepth; }
    THtmlDepth(const THtmlDepth&) = delete;
    THtmlDepth& operator=(const THtmlDepth&) = delete;

private:
    int32_t& FDepth;
};

}  // namespace html_import_detail

bool TDMHTML::Import(const QByteArray& Src, TDCFile& AFl, int32_t NIns)
{
    THtmlClipboardText source;
    if (!source.Read(Src))
        return false;
    auto* D = dynamic_cast<TDatei*>(AFl.Datei());
    if (D == nullptr || !D->Format || NIns < 1 || NIns > AFl.PosLast())
        return false;
    if (!Dom.ParseHtmlMemory(html_import_detail::WithBody(source.Html)))
        return false;
    Fl = &AFl;
    FFormat = D->Format.get();
    WithinFragment = source.WithinFragment;
    ActSch.Undefine();
    ActFontTemplate.clear();
    bool converted = false;
    {
        const html_import_detail::THtmlWindowUpdateHold hold(D);
        try {
            converted = ConvertHTMLDocument(NIns);
        } catch (const std::exception&) {
            converted = false;
        }
    }
    Dom.Free();
    return converted;
}

bool TDMHTML::ConvertHTMLDocument(int32_t NIns)
{
    xmlNodePtr root = Dom.DocumentElement();
    if (!XmlDom::IsElement(root, "html"))
        return false;
    bool converted = false;
    for (xmlNodePtr child = XmlDom::FirstChildElement(root); child; child = XmlDom::NextSiblingElement(child)) {
        if (!XmlDom::IsElement(child, "body"))
            continue;
        ConvertHTMLBody(child, NIns);
        Frm().TxtFile->SetMonitorWords(true);
        converted = true;
    }
    return converted;
}

// The converted markup is collected and goes into the part in one insert:
// what the conversion asks of the text at the position (a span in force,
// the character before) it knows from what it wrote itself.
void TDMHTML::ConvertHTMLBody(xmlNodePtr body, int32_t NIns)
{
    const TSchrift savedSch = ActSch;
    const QString savedTemplate = ActFontTemplate;
    TFontVorl fontVorlage;
    Fl->Pos2Schrift(NIns, ActSch, &fontVorlage);
    ActFontTemplate = fontVorlage.ID >= 0 ? fontVorlage.Name : QString();
    FBodyStart = NIns;
    FPending.clear();
    FLineOpen = false;
    FCarried.reset();
    FSpanInForce = Fl->Pos2PosSchrift(NIns) >= 0;
    FOwnSpanInForce = false;
    TAbsatz paragraph;
    Fl->Pos2AbsatzFormat(NIns, paragraph);
    Fl->GetMarginSchrift(NIns, Fl->Pos2BerFlag(NIns), &paragraph, FUnspannedSch);
    const int32_t left = Fl->LeftChar(NIns);
    FCharBefore = left >= 0 ? char(Fl->GetChar(left)) : '\n';
    QByteArray startSpan;
    Fl->Pos2SchriftString(NIns, startSpan);

    TDMHTMLStat St;
    St.S = ActSch;
    St.A = Fl->Ab;
    St.Own.Undefine();
    St.L = ActSch.Lang;
    St.FontTemplate = ActFontTemplate;

    int32_t pos = NIns;
    ConvertHTMLChildren(body, St, pos);
    if (!FPending.isEmpty())
        Fl->Insert(NIns - 1, NIns, FPending.constData());
    FPending.clear();
    ActSch = savedSch;
    ActFontTemplate = savedTemplate;
    ReopenInsertionSpan(startSpan, pos);
}

// The text after the insertion point keeps the format it had: a span
// opened here is closed, and when the span that governed the insertion
// point was closed on the way, it is opened again. So no span is ever
// nested or left open.
void TDMHTML::ReopenInsertionSpan(const QByteArray& startSpan, int32_t end)
{
    const int32_t opening = Fl->Pos2PosSchrift(end);
    const bool ours = opening >= FBodyStart;
    if (opening >= 0 && !ours)
        return;  // the insertion point's span still governs
    QByteArray markup = ours ? QByteArray("\\F}") : QByteArray();
    if (!startSpan.isEmpty())
        markup += startSpan.endsWith('\\') ? startSpan : startSpan + '\\';
    if (!markup.isEmpty())
        Fl->Insert(end - 1, end, markup.constData());
}

// A span of this conversion is closed: the format in force is then the
// paragraph's own.
void TDMHTML::CloseOwnSpan(int32_t& pos)
{
    if (FOwnSpanInForce)
        CloseSpan(pos);
}

void TDMHTML::CloseSpan(int32_t& pos)
{
    InsertMarkup("\\F}", pos);
    FSpanInForce = FOwnSpanInForce = false;
    ActSch = FUnspannedSch;
    ActFontTemplate.clear();
}

void TDMHTML::ConvertHTMLChildren(xmlNodePtr node, const TDMHTMLStat& St, int32_t& pos)
{
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child))
        ConvertHTMLNode(child, St, pos);
}

void TDMHTML::ConvertHTMLNode(xmlNodePtr node, TDMHTMLStat St, int32_t& pos)
{
    switch (XmlDom::NodeType(node)) {
    case XmlDom::ElementNode: {
        if (FDepth >= html_import_detail::MaxHtmlNesting) {
            ConvertDeepHTML(node, St, pos);
            return;
        }
        const html_import_detail::THtmlDepth depth(FDepth);
        // A language the table does not know leaves the one in force.
        if (const QString lang = html_import_detail::Language(node); !lang.isEmpty())
            if (const int32_t id = TLanguageArray::FromISO639(lang.toUtf8()); id > 0)
                St.L = id;
        const QString style = XmlDom::Attribute(node, "style");
        if (!style.isEmpty()) {
            CssToSchrift(style, St.S);
            CssToAbsatzTeil(style, St.A.A[0], false);
            CssToAbsatzTeil(style, St.Own.A[0], false);
        }
        St.S.Lang = St.L;
        ConvertHTMLElement(node, XmlDom::Name(node), St, pos);
        break;
    }
    case XmlDom::TextNode:
        ConvertHTMLTextNode(node, St, pos, html_import_detail::InPreformatted(node));
        break;
    default:
        break;
    }
}

void TDMHTML::ConvertHTMLElement(xmlNodePtr node, const QString& name, TDMHTMLStat& St, int32_t& pos)
{
    using namespace html_import_detail;
    if (IsDroppedElement(name))
        return;
    if (name == u"startfragment") {
        WithinFragment = true;
    } else if (name == u"endfragment") {
        WithinFragment = false;
    } else if (name == u"span") {
        St.FontTemplate = UnderscoreToSpace(XmlDom::Attribute(node, "class"));
        ConvertHTMLChildren(node, St, pos);
    } else if (name == u"i" || name == u"em" || name == u"b" || name == u"strong" || name == u"strike" ||
               name == u"s" || name == u"sup" || name == u"sub") {
        const uint32_t attribute = name == u"i" || name == u"em"       ? TSchrift::fsItalic
                                   : name == u"b" || name == u"strong" ? TSchrift::fsBold
                                   : name == u"sup"                    ? TSchrift::fsSuperscript
                                   : name == u"sub"                    ? TSchrift::fsSubscript
                                                                       : TSchrift::fsStrikeOut;
        St.S.SetFontStyle(attribute, true);
        ConvertHTMLChildren(node, St, pos);
    } else if (name == u"u") {
        St.S.Underline = 0;  // the single line
        ConvertHTMLChildren(node, St, pos);
    } else if (name == u"big" || name == u"small") {
        if (St.S.Size != FormatAlgebra::NotSetInt)
            St.S.Size = name == u"big" ? int32_t(std::nearbyint(St.S.Size * 1.1))
                                       : std::max(3, int32_t(std::nearbyint(St.S.Size / 1.1)));
        ConvertHTMLChildren(node, St, pos);
    } else if (name == u"center") {
        St.A.A[0].Align = 'C';
        St.Own.A[0].Align = 'C';
        ConvertHTMLChildren(node, St, pos);
    } else if (name == u"br") {
        AppendHTMLText("\r", St, pos);
    } else if (name == u"wbr") {
        // libxml2 does not know it as empty and gives it the text that follows.
        AppendHTMLText("^!", St, pos);
        ConvertHTMLChildren(node, St, pos);
    } else if (IsParagraphElement(name)) {
        ConvertParagraphElement(node, name, St, pos);
    } else if (name == u"td" || name == u"dt") {
        St.WithinP = false;
        ConvertHTMLChildren(node, St, pos);
        CellEnd(node, name, St, pos);
    } else if (name == u"img" || name == u"svg") {
        Picture(node, St, pos);
    } else {
        ConvertHTMLChildren(node, St, pos);
    }
}

// A block starts on a line of its own, as a browser shows it: the text
// before it on the line ends its paragraph first. A "p", "div", list item
// or heading inside a "p" (libxml2 nests it there when inline elements lie
// between) ends the "p" in a browser, and the rest of the "p"'s text runs
// on in the new paragraph: its paragraph end comes at the line's end.
void TDMHTML::ConvertParagraphElement(xmlNodePtr node, const QString& name, TDMHTMLStat& St, int32_t& pos)
{
    const bool endsEnclosingP = St.WithinP && name != u"tr";
    EndOpenLine(pos);
    const QString style = XmlDom::Attribute(node, "style");
    CssToAbsatzTeil(style, St.A.A[0], true);
    CssToAbsatzTeil(style, St.Own.A[0], true);
    St.WithinP = name == u"p";
    const TOpenBlock block{node, name, St};
    const TOpenBlock* enclosing = FOpenBlock;
    FOpenBlock = &block;
    const int32_t start = pos;
    try {
        ConvertHTMLChildren(node, St, pos);
    } catch (...) {
        FOpenBlock = enclosing;
        throw;
    }
    FOpenBlock = enclosing;
    if (endsEnclosingP && FLineOpen) {
        FCarried = block;
        return;
    }
    // A block whose content ended with a paragraph of its own adds no
    // empty one: nested blocks make one paragraph, as a browser shows.
    if (pos == start || pos != FParagraphEndAt) {
        const TOpenBlock ending = FCarried ? *FCarried : block;
        ParagraphEnd(ending.Node, ending.Name, ending.St, pos);
    }
}

// The text this conversion put on the current line ends its paragraph, in
// the format of the paragraph element it belongs to.
void TDMHTML::EndOpenLine(int32_t& pos)
{
    if (!FLineOpen)
        return;
    if (FCarried || FOpenBlock) {
        const TOpenBlock ending = FCarried ? *FCarried : *FOpenBlock;
        ParagraphEnd(ending.Node, ending.Name, ending.St, pos);
    } else {
        AppendParagraphEnd(QByteArray(), pos);
    }
}

// Below the depth the conversion recurses to, the elements are walked
// without recursion: their text, line and paragraph breaks, cells and
// pictures keep their places, in the format in force where the walk began.
void TDMHTML::ConvertDeepHTML(xmlNodePtr top, const TDMHTMLStat& St, int32_t& pos)
{
    using namespace html_import_detail;
    struct TDeepBlock {
        xmlNodePtr Node;
        int32_t Start;
    };
    std::vector<TDeepBlock> blocks;  // the paragraph elements open, innermost last
    int32_t preformatted = InPreformatted(top) ? 1 : 0;
    // True when the walk goes on into the element's children.
    const auto enter = [&](xmlNodePtr node) {
        if (XmlDom::NodeType(node) == XmlDom::TextNode)
            ConvertHTMLTextNode(node, St, pos, preformatted > 0);
        if (XmlDom::NodeType(node) != XmlDom::ElementNode)
            return false;
        const QString name = XmlDom::Name(node);
        if (name == u"startfragment" || name == u"endfragment") {
            WithinFragment = name == u"startfragment";
            return false;
        }
        if (IsDroppedElement(name))
            return false;
        if (name == u"br") {
            AppendHTMLText("\r", St, pos);
            return false;
        }
        if (name == u"img" || name == u"svg") {
            Picture(node, St, pos);
            return false;
        }
        if (name == u"wbr") {
            AppendHTMLText("^!", St, pos);
        } else if (IsParagraphElement(name)) {
            if (FLineOpen && !blocks.empty())
                ParagraphEnd(blocks.back().Node, XmlDom::Name(blocks.back().Node), St, pos);
            else
                EndOpenLine(pos);
            blocks.push_back({node, pos});
        } else if (name == u"pre") {
            ++preformatted;
        }
        return true;
    };
    const auto leave = [&](xmlNodePtr node) {
        const QString name = XmlDom::Name(node);
        if (IsParagraphElement(name)) {
            const int32_t start = blocks.back().Start;
            blocks.pop_back();
            if (pos == start || pos != FParagraphEndAt)
                ParagraphEnd(node, name, St, pos);
        } else if (name == u"td" || name == u"dt") {
            CellEnd(node, name, St, pos);
        } else if (name == u"pre") {
            --preformatted;
        }
    };
    for (xmlNodePtr node = top;;) {
        if (enter(node)) {
            if (node->children != nullptr) {
                node = node->children;
                continue;
            }
            leave(node);
        }
        while (node != top && node->next == nullptr) {
            node = node->parent;
            leave(node);
        }
        if (node == top)
            return;
        node = node->next;
    }
}

// A cell, or a term before its definition, shares its line with the next
// one, a tab between them: a block inside the next breaks only its text.
void TDMHTML::CellEnd(xmlNodePtr node, const QString& name, const TDMHTMLStat& St, int32_t& pos)
{
    if (!XmlDom::IsElement(XmlDom::NextSiblingElement(node), name == u"td" ? "td" : "dd"))
        return;
    AppendHTMLText("\t", St, pos);
    FLineOpen = false;
}

void TDMHTML::ParagraphEnd(xmlNodePtr node, const QString& name, const TDMHTMLStat& St, int32_t& pos)
{
    QString templateName = XmlDom::Attribute(node, "class").trimmed();
    if (templateName.isEmpty() && html_import_detail::HeadingLevel(name) > 0)
        templateName = QStringLiteral("heading%1").arg(html_import_detail::HeadingLevel(name));
    templateName = UnderscoreToSpace(templateName);
    // Only what the page sets is written, measured against the template or,
    // without one, the part's default format: the paragraph follows them
    // where the page says nothing.
    TAbsatz reference = Fl->Ab;
    int32_t id = -1;
    if (!templateName.isEmpty()) {
        id = Frm().ParaVorlageToID(templateName);
        if (id < 1) {
            const int32_t nr = Frm().NeueParaVorlage(templateName, 0, 0, Fl->Ab, false);
            id = nr > 0 ? Frm().ParaVorlageNrToID(nr) : -1;
        }
        TParaVorl vorlage;
        if (id > 0 && Frm().GetParaVorlage(id, &vorlage))
            reference = vorlage.A;
    }
    TAbsatz paragraph = St.Own;
    if (St.L != FormatAlgebra::NotSetInt && St.L != St.A.A[0].Schrift.Lang)
        paragraph.A[0].Schrift.Lang = St.L;
    QByteArray letters;
    paragraph.ToString(FFormat, &reference, id, letters, false, false);
    AppendParagraphEnd(letters.isEmpty() ? QByteArray() : "{P\\" + letters + "\\P}", pos);
}

// A span never runs on into the next paragraph.
void TDMHTML::AppendParagraphEnd(const QByteArray& tag, int32_t& pos)
{
    if (!WithinFragment)
        return;
    // A blank at the end of a line is not shown either, nor a line break.
    if ((FCharBefore == ' ' && FPending.endsWith(' ')) || (FCharBefore == '\r' && FPending.endsWith('\r'))) {
        FPending.chop(1);
        --pos;
    }
    CloseOwnSpan(pos);
    InsertMarkup(tag + "\r\n", pos);
    FParagraphEndAt = pos;
    FCharBefore = '\n';
    FLineOpen = false;
    FCarried.reset();
}

void TDMHTML::ConvertHTMLTextNode(xmlNodePtr node, const TDMHTMLStat& St, int32_t& pos, bool preformatted)
{
    QString s = XmlDom::CharacterData(node);
    if (s.size() > html_import_detail::MaxHtmlTextNodeChars)
        throw std::length_error("a text of the HTML is too long");
    if (s.trimmed().isEmpty() && !html_import_detail::KeepsBlankText(node))
        return;
    if (!preformatted)
        s = html_import_detail::CollapseWhiteSpace(s);
    AppendPlainText(s, St, pos);
}

void TDMHTML::AppendPlainText(QString s, const TDMHTMLStat& St, int32_t& pos)
{
    if (!WithinFragment)
        return;
    s = ImportedText::SpecialsToCodes(ImportedText::CleanControls(s));
    // A blank after a blank, or at the start of a line, is not shown.
    if (FCharBefore == ' ' || FCharBefore == '\n' || FCharBefore == '\r') {
        qsizetype i = 0;
        while (i < s.size() && s[i] == u' ')
            ++i;
        s.remove(0, i);
    }
    if (s.isEmpty())
        return;
    QByteArray markup = StrToMarkup(s, false);
    if (IsApparatusPart())
        markup = ImportedText::DigitsAsSigla(markup);
    AppendHTMLText(markup, St, pos);
    FCharBefore = s.back() == u' ' ? ' ' : 'x';
}

// Only pictures the data carry themselves become objects; any other
// picture gives its "alt" text, and nothing is fetched or read.
void TDMHTML::Picture(xmlNodePtr node, const TDMHTMLStat& St, int32_t& pos)
{
    auto* D = dynamic_cast<TDatei*>(Fl->Datei());
    TQRXObjects* objects = D ? dynamic_cast<TQRXObjects*>(D->Objects()) : nullptr;
    const TImportElement element = XmlDom::ToImportElement(node);
    const bool img = element.Name == u"img";
    const bool embedded = img ? element.Attribute(QStringLiteral("src")).trimmed().startsWith(
                                    QLatin1String("data:"), Qt::CaseInsensitive)
                              : html_import_detail::IsSelfContained(element);
    TQRXObjRef ref;
    TRemotePictures remote;
    remote.Asked = true;  // never downloaded
    if (WithinFragment && embedded && objects != nullptr && objects->FromHTML(element, QString(), ref, remote)) {
        AppendHTMLText("{L" + ObjRefToString(ref) + "\\x\\L}", St, pos);
        return;
    }
    if (img)
        AppendPlainText(element.Attribute(QStringLiteral("alt")), St, pos);
}

void TDMHTML::AppendHTMLText(const QByteArray& text, const TDMHTMLStat& St, int32_t& pos)
{
    if (text.isEmpty() || !WithinFragment)
        return;
    if (!St.S.IsEqual(ActSch) || St.FontTemplate != ActFontTemplate)
        ChangeFontSpan(St, pos);
    InsertMarkup(text, pos);
    FCharBefore = text.back() == '\r' ? '\r' : 'x';
    FLineOpen = true;
}

// The span in force is closed, and a new one opened unless the text takes
// the format in force without a span.
void TDMHTML::ChangeFontSpan(const TDMHTMLStat& St, int32_t& pos)
{
    if (FSpanInForce) {
        CloseSpan(pos);
        if (St.S.IsEqual(ActSch) && St.FontTemplate.isEmpty())
            return;
    }
    QByteArray letters;
    St.S.ToString(FFormat, &St.A.A[0].Schrift, FontTemplateID(St.FontTemplate), letters);
    InsertMarkup("{F" + letters + '\\', pos);
    FSpanInForce = FOwnSpanInForce = true;
    ActSch = St.S;
    ActFontTemplate = St.FontTemplate;
}

int32_t TDMHTML::FontTemplateID(const QString& name)
{
    if (name.isEmpty())
        return -1;
    int32_t id = Frm().FontVorlageToID(name);
    if (id < 0) {
        const int32_t nr = Frm().NeueFontVorlage(name, 0, 0, Fl->Ab.A[0].Schrift, false);
        id = nr > 0 ? Frm().FontVorlageNrToID(nr) : -1;
    }
    return id;
}

void TDMHTML::InsertMarkup(const QByteArray& markup, int32_t& pos)
{
    FPending += markup;
    pos += int32_t(markup.size());
}

bool TDMHTML::IsApparatusPart() const
{
    return dynamic_cast<TAppFile*>(Fl) != nullptr;
}

bool ImportHTML(const QByteArray& Src, TDCFile& AFl, int32_t NIns)
{
    TDMHTML importer;
    return importer.Import(Src, AFl, NIns);
}
