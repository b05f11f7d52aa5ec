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
        InsertVisibleText(T, StrToMarkup(Lacuna, false));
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
