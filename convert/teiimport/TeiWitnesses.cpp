// The witnesses of a TEI import: the witness lists with their sigla, and
// the witness tokens of "wit", "xml:id" and "sameAs" values.
#include "convert/teiimport/TDMTEI.h"

#include "convert/css/CssSchrift.h"
#include "core/format/TSchrift.h"
#include "core/tables/DefinitionTables.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"

#include <algorithm>

namespace tei_witnesses_detail {

// -1 when the element refers to a siglum (sameAs "sig...") or is none.
int32_t SiglumIDOf(xmlNodePtr element)
{
    if (XmlDom::Attribute(element, "sameAs").startsWith(QLatin1String("sig")))
        return -1;
    const QString id = XmlDom::Attribute(element, "xml:id");
    if (!id.startsWith(QLatin1String("sig")))
        return -1;
    bool ok = false;
    const int32_t n = id.mid(3).toInt(&ok);
    return ok ? n : -1;
}

}  // namespace tei_witnesses_detail

void TDMTEI::ParseWitToken(QString& Value, QString* Token, TMs& Ms)
{
    Ms.Ms = 0;
    const qsizetype blank = Value.indexOf(u' ');
    const QString token = (blank < 0 ? Value : Value.left(blank)).trimmed();
    Value = blank < 0 ? QString() : Value.mid(blank + 1);
    if (Token)
        *Token = token;
    if (FWitPrefix.isEmpty()) {
        qsizetype i = 1;
        while (i < token.size() && !token[i].isDigit())
            ++i;
        FWitPrefix = token.left(i);
        if (FWitPrefix == u"sig")
            FWitPrefix.clear();
    }
    if (FWitPrefix.isEmpty() || !token.startsWith(FWitPrefix))
        return;
    qsizetype i = FWitPrefix.size();
    uint32_t number = 0;
    while (i < token.size() && token[i].isDigit() && number < 100000000)
        number = number * 10 + uint32_t(token[i++].digitValue());
    Ms.Ms = number;
    Ms.Attr = 1;
    const QString rest = token.mid(i);
    for (size_t k = 1; k < WitnessAttributes.size(); ++k)
        if (rest == QString::fromUtf8(WitnessAttributes[k].Abbreviation.data(),
                                      qsizetype(WitnessAttributes[k].Abbreviation.size())))
            Ms.Attr = uint8_t(1u << k);
}

// The 0-based index of the siglum S. A repeated "sig" id is the same
// siglum: its witnesses join the first one.
int32_t TDMTEI::SiglumForId(int32_t S)
{
    const int32_t existing = Frm->SiglumIDToIndex(uint32_t(S));
    if (existing >= 1) {
        ++FReport.MergedSigla;
        return existing - 1;
    }
    Frm->NeuesSiglum(Frm->nSigla() + 1);
    Frm->Sigla.back().ID = uint32_t(S);
    return Frm->nSigla() - 1;
}

void TDMTEI::ReadListWit(xmlNodePtr listWit, std::vector<TMs>* enclosing)
{
    const int32_t S = tei_witnesses_detail::SiglumIDOf(listWit);
    std::vector<TMs> members;
    int32_t index = -1;
    if (S >= 1) {
        index = SiglumForId(S);
        if (index >= 0)
            ReadSiglumHead(index, XmlDom::FirstChildElement(listWit, "head"));
    }
    QString sameAs = XmlDom::Attribute(listWit, "sameAs");
    if (!sameAs.isEmpty()) {
        TMs ms;
        ParseWitToken(sameAs, nullptr, ms);
        if (ms.Ms > 0 && enclosing)
            UniteMss(*enclosing, std::span<const TMs>(&ms, 1));
    }
    for (xmlNodePtr e = XmlDom::FirstChildElement(listWit); e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "witness"))
            ReadWitness(e, &members);
        else if (XmlDom::IsElement(e, "listWit"))
            ReadListWit(e, &members);
    }
    if (index >= 0)
        UniteMss(Frm->Sigla[size_t(index)].Mss, members);
    if (enclosing)
        UniteMss(*enclosing, members);
}

void TDMTEI::ReadWitness(xmlNodePtr witness, std::vector<TMs>* enclosing)
{
    const int32_t S = tei_witnesses_detail::SiglumIDOf(witness);
    TMs last;
    if (S < 1) {
        QString id = XmlDom::Attribute(witness, "xml:id");
        ParseWitToken(id, nullptr, last);
        if (last.Ms == 0) {
            QString sameAs = XmlDom::Attribute(witness, "sameAs");
            if (sameAs.startsWith(QLatin1String("sig"))) {
                bool ok = false;
                const int32_t sig = sameAs.mid(3).toInt(&ok);
                const int32_t index = ok && sig > 0 ? Frm->SiglumIDToIndex(uint32_t(sig)) : -1;
                if (index >= 1 && enclosing)
                    UniteMss(*enclosing, Frm->Sigla[size_t(index - 1)].Mss);
            } else {
                ParseWitToken(sameAs, nullptr, last);
            }
        }
    } else {
        const int32_t index = SiglumForId(S);
        if (index >= 0)
            ReadSiglumHead(index, witness);
        QString sameAs = XmlDom::Attribute(witness, "sameAs");
        ParseWitToken(sameAs, nullptr, last);
        if (last.Ms > 0 && index >= 0)
            UniteMss(Frm->Sigla[size_t(index)].Mss, std::span<const TMs>(&last, 1));
    }
    if (enclosing && last.Ms > 0)
        UniteMss(*enclosing, std::span<const TMs>(&last, 1));
}

void TDMTEI::ReadSiglumHead(int32_t siglumIndex, xmlNodePtr element)
{
    xmlNodePtr abbr = XmlDom::FirstChildElement(element, "abbr");
    if (abbr == nullptr)
        return;
    TSiglum& sig = Frm->Sigla[size_t(siglumIndex)];
    QString text;
    int32_t k = 0;
    for (xmlNodePtr n = XmlDom::FirstChild(abbr); n && k < 2; n = XmlDom::NextSibling(n)) {
        const QString content = XmlDom::TextContent(n);
        if (content.isEmpty())
            continue;
        ++k;
        text += (k == 2 ? QStringLiteral(" ") : QString()) + content;
        if (!XmlDom::IsElement(n, "hi"))
            continue;
        TSchrift s;
        s.Undefine();
        CssToSchrift(XmlDom::Attribute(n, "rend"), s);
        const QString font = s.SchriftFontName();
        if (k == 1) {
            if (!font.isEmpty())
                sig.Font1 = Frm->FontToID(font);
            sig.Flags = s.Flags;
        } else {
            if (!font.isEmpty())
                sig.Font2 = Frm->FontToID(font);
            if (s.Pos != FormatAlgebra::NotSetInt)
                sig.Position = int8_t(std::clamp(s.Pos, -128, 127));
            if (s.Size != FormatAlgebra::NotSetInt)
                sig.Size = int8_t(std::clamp(s.Size, -128, 127));
        }
    }
    if (!text.isEmpty())
        sig.Txt = text;
    QString comments;
    for (xmlNodePtr n = XmlDom::NextSibling(abbr); n; n = XmlDom::NextSibling(n))
        comments += XmlDom::TextContent(n);
    if (comments.startsWith(u':'))
        comments.remove(0, 1);
    sig.Comments = comments.trimmed();
}
