// The editor's interventions an imported edition marks in its text, read
// as an edition prints them: supplied text in angle brackets, text to be
// deleted in square brackets, a lacuna as asterisks, one branch of a
// choice; text the scribe deleted is no part of the text, but struck out
// where a reading or a note tells of it.
#include "convert/teiimport/TDMTEI.h"

#include "core/format/TSchrift.h"
#include "document/format/TDateiFormat.h"
#include "core/markup/MarkupConversion.h"

namespace tei_editorial_signs_detail {

const QString SuppliedOpen = QStringLiteral("\u27E8");
const QString SuppliedClose = QStringLiteral("\u27E9");
const QString Lacuna = QStringLiteral("***");
const QString UnmappedSign = QStringLiteral("\u2026");

// The branch of a choice the edited text reads: the correction, the
// regularised and the expanded form before what they stand for; else the
// first branch.
xmlNodePtr EditorialChosenBranch(xmlNodePtr choice)
{
    for (const char* name : {"corr", "reg", "expan"})
        if (xmlNodePtr branch = XmlDom::FirstChildElement(choice, name))
            return branch;
    return XmlDom::FirstChildElement(choice);
}

// Characters a gap of a known size stands for: one sign each. Larger ones
// show as a lacuna of unknown size.
constexpr int32_t MaxGapSigns = 20;

QString GapText(xmlNodePtr gap)
{
    const QString unit = XmlDom::Attribute(gap, "unit").trimmed();
    bool ok = false;
    const int32_t quantity = XmlDom::Attribute(gap, "quantity").trimmed().toInt(&ok);
    const bool characters = unit == u"character" || unit == u"characters" || unit == u"char" ||
                            unit == u"chars" || unit == u"letter" || unit == u"letters";
    if (!characters || !ok || quantity < 1 || quantity > MaxGapSigns)
        return Lacuna;
    return QString(quantity, u'*');
}

// The declaration of the glyph or character a "g" points to.
xmlNodePtr DeclaredSign(xmlNodePtr node, const QString& id)
{
    for (xmlNodePtr e = XmlDom::FirstChildElement(node); e; e = XmlDom::NextSiblingElement(e)) {
        if ((XmlDom::IsElement(e, "glyph") || XmlDom::IsElement(e, "char")) && XmlDom::Attribute(e, "xml:id") == id)
            return e;
        if (xmlNodePtr found = DeclaredSign(e, id))
            return found;
    }
    return nullptr;
}

// An empty sign of a reading (a "g"): the character its declaration maps
// it to; an ellipsis where it has none (a picture of a sign): the reading
// has a sign there and omits nothing. (A sign with content is its content;
// in the main text an empty one stays empty.)
QString SignText(xmlNodePtr g, xmlNodePtr root)
{
    QString id = XmlDom::Attribute(g, "ref").trimmed();
    if (id.startsWith(u'#'))
        id.remove(0, 1);
    if (xmlNodePtr declared = id.isEmpty() ? nullptr : DeclaredSign(root, id))
        for (xmlNodePtr m = XmlDom::FirstChildElement(declared, "mapping"); m;
             m = XmlDom::NextSiblingElement(m, "mapping"))
            if (const QString text = XmlDom::TextContent(m).trimmed(); !text.isEmpty())
                return text;
    return UnmappedSign;
}

}  // namespace tei_editorial_signs_detail

bool TDMTEI::EditorialSign(xmlNodePtr node, const QString& name, TTarget& T)
{
    using namespace tei_editorial_signs_detail;
    if (name == u"choice")
        Choice(node, T);
    else if (name == u"supplied")
        Bracketed(node, T, SuppliedOpen, SuppliedClose);
    else if (name == u"surplus")
        Bracketed(node, T, QStringLiteral("["), QStringLiteral("]"));
    else if (name == u"gap")
        InsertVisibleText(T, StrToMarkup(GapText(node), false));
    else if (name == u"g" && IsApparatus(T) && XmlDom::TextContent(node).trimmed().isEmpty())
        InsertVisibleText(T, StrToMarkup(SignText(node, Dom.DocumentElement()), false));
    else if (name == u"del") {
        if (!IsMainText(T) && ShowsDeletedText(node))
            Deleted(node, T);
    } else
        return false;
    return true;
}

void TDMTEI::Deleted(xmlNodePtr node, TTarget& T)
{
    TSchrift S;
    S.Undefine();
    S.SetFontStyle(TSchrift::fsStrikeOut, true);
    QByteArray letters;
    S.ToString(Frm, nullptr, -1, letters);
    InsertTEIMarkup(T, "{F" + letters + '\\');
    ConvertTEIChildren(node, T);
    InsertTEIMarkup(T, "\\F}");
}

void TDMTEI::Choice(xmlNodePtr node, TTarget& T)
{
    if (xmlNodePtr branch = tei_editorial_signs_detail::EditorialChosenBranch(node))
        ConvertTEINode(branch, T);
}

void TDMTEI::Bracketed(xmlNodePtr node, TTarget& T, const QString& open, const QString& close)
{
    InsertVisibleText(T, StrToMarkup(open, false));
    ConvertTEIChildren(node, T);
    InsertVisibleText(T, StrToMarkup(close, false));
}
