// The TEI header of an import: witnesses and sigla, renditions, part
// titles and the apparatus encoding; and the witness tokens.
#include "convert/teiimport/TDMTEI.h"

#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "core/GeneralProcs.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "core/tables/DefinitionTables.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

namespace tei_header_detail {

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

}  // namespace tei_header_detail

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

void TDMTEI::ReadTEIHeader(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "fileDesc"))
            ReadFileDesc(XmlDom::FirstChildElement(e));
        else if (XmlDom::IsElement(e, "encodingDesc"))
            ReadEncodingDesc(XmlDom::FirstChildElement(e));
    }
}

void TDMTEI::ReadFileDesc(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e))
        if (XmlDom::IsElement(e, "sourceDesc"))
            if (xmlNodePtr list = XmlDom::FirstChildElement(e, "listWit"))
                ReadListWit(list, nullptr);
    if (!FWitPrefix.isEmpty() && !FWitPrefix.startsWith(u'#'))
        FWitPrefix.prepend(u'#');
}

void TDMTEI::ReadEncodingDesc(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "tagsDecl"))
            ReadRenditions(XmlDom::FirstChildElement(e));
        else if (XmlDom::IsElement(e, "classDecl"))
            ReadPartTitles(XmlDom::FirstChildElement(e));
        else if (XmlDom::IsElement(e, "variantEncoding"))
            Method = XmlDom::Attribute(e, "method");
    }
}

void TDMTEI::ReadRenditions(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e)) {
        if (!XmlDom::IsElement(e, "rendition") || XmlDom::Attribute(e, "scheme") != u"css")
            continue;
        const QString id = XmlDom::Attribute(e, "xml:id").trimmed();
        const QString css = XmlDom::TextContent(e);
        const QString rest = id.mid(3);
        if (id.startsWith(QLatin1String("rd-"))) {
            TAbsatz ab = Frm->TxtFile->Ab;
            CssToAbsatzTeil(css, ab.A[0], true);
            TDCFile* part = nullptr;
            if (rest == u"Text")
                part = Frm->TxtFile.get();
            else if (rest == u"Header")
                part = Frm->HdlFile();
            else
                part = Frm->AppNotFromNr(rest, false);
            if (part)
                part->Ab = ab;
        } else if (id.startsWith(QLatin1String("rp-"))) {
            TAbsatz ab = Frm->TxtFile->Ab;
            CssToAbsatzTeil(css, ab.A[0], true);
            Frm->NeueParaVorlage(UnderscoreToSpace(rest), 0, Frm->TxtFile->BasedOn, ab, false);
        } else if (id.startsWith(QLatin1String("rf-"))) {
            TSchrift s = Frm->TxtFile->Ab.A[0].Schrift;
            CssToSchrift(css, s);
            Frm->NeueFontVorlage(UnderscoreToSpace(rest), 0, 0, s, false);
        } else if (id.startsWith(QLatin1String("rm-"))) {
            TMargin m;
            m.Undefine();
            CssToMargin(css, m);
            Frm->NeueMargVorlage(UnderscoreToSpace(rest), 0, 0, m, false);
        }
    }
}

void TDMTEI::ReadPartTitles(xmlNodePtr first)
{
    for (xmlNodePtr t = first; t; t = XmlDom::NextSiblingElement(t)) {
        if (!XmlDom::IsElement(t, "taxonomy") || XmlDom::Attribute(t, "xml:id") != u"annotationTitles")
            continue;
        for (xmlNodePtr c = XmlDom::FirstChildElement(t, "category"); c;
             c = XmlDom::NextSiblingElement(c, "category")) {
            TAppNotFile* part = Frm->AppNotFromNr(XmlDom::Attribute(c, "xml:id"), false);
            xmlNodePtr desc = XmlDom::FirstChildElement(c, "catDesc");
            if (part && desc)
                part->Bezeichnung = XmlDom::TextContent(desc);
        }
    }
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
    const int32_t S = tei_header_detail::SiglumIDOf(listWit);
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
    const int32_t S = tei_header_detail::SiglumIDOf(witness);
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
