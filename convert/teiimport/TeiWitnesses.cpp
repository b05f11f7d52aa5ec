// The witnesses of a TEI import: the witness lists with their sigla, and
// the witness tokens of "wit", "xml:id" and "sameAs" values.
#include "convert/teiimport/TDMTEI.h"

#include "convert/css/CssSchrift.h"
#include "core/format/TSchrift.h"
#include "core/tables/DefinitionTables.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"

#include <algorithm>
#include <string_view>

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

QString WithoutPointerHash(const QString& token)
{
    return token.size() > 1 && token.startsWith(u'#') ? token.mid(1) : token;
}

// The letters before the number of a numbered witness id ("M" of "M12");
// empty when the id has no such form. "sig" ids name sigla.
QString NumberedWitnessHead(const QString& id)
{
    qsizetype i = 0;
    while (i < id.size() && !id[i].isDigit())
        ++i;
    if (i == 0 || i == id.size() || id.left(i) == u"sig")
        return {};
    return id.left(i);
}

// A description as a list writes it: "F = Bern. 172" or "A: Paris".
QString WitnessDescription(QString text)
{
    text = text.simplified();
    while (!text.isEmpty() && (text[0] == u'=' || text[0] == u':' || text[0] == u'-' || text[0] == u'\u2013'))
        text = text.mid(1).trimmed();
    return text;
}

// The text of a witness's own description: the witnesses listed inside it
// (hands, correctors) are witnesses of their own.
QString WitnessOwnText(xmlNodePtr node)
{
    if (XmlDom::NodeType(node) == XmlDom::TextNode)
        return XmlDom::CharacterData(node);
    QString text;
    for (xmlNodePtr c = XmlDom::FirstChild(node); c; c = XmlDom::NextSibling(c))
        if (!XmlDom::IsElement(c, "listWit") && !XmlDom::IsElement(c, "witness"))
            text += WitnessOwnText(c);
    return text;
}

bool IsSiglumSameAs(const QString& sameAs)
{
    return sameAs.startsWith(QLatin1String("sig"));
}

// A list entry's text that is a siglum rather than a description: one
// short word with a digit, without small letters, or of a few characters
// ("CB1", "P46", "AB", "Ba"; not "Neapolitanus"). Text inside elements
// (an "idno", a "locus") describes the witness.
bool IsSiglumLikeText(const QString& text)
{
    if (text.isEmpty() || text.size() > 12 || text.contains(u' '))
        return false;
    const bool digit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    const bool small = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLower(); });
    return digit || !small || text.size() <= 3;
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
    // A pointer "#M12" names the witness of the id "M12".
    const QString id = tei_witnesses_detail::WithoutPointerHash(token);
    if (FWitPrefix.isEmpty())
        FWitPrefix = tei_witnesses_detail::NumberedWitnessHead(id);
    if (FWitPrefix.isEmpty() || !id.startsWith(FWitPrefix))
        return;
    qsizetype i = FWitPrefix.size();
    uint32_t number = 0;
    while (i < id.size() && id[i].isDigit() && number < 100000000)
        number = number * 10 + uint32_t(id[i++].digitValue());
    Ms.Ms = number;
    Ms.Attr = 1;
    const QString rest = id.mid(i);
    for (size_t k = 1; k < WitnessAttributes.size(); ++k)
        if (rest == QString::fromUtf8(WitnessAttributes[k].Abbreviation.data(),
                                      qsizetype(WitnessAttributes[k].Abbreviation.size())))
            Ms.Attr = uint8_t(1u << k);
}

std::vector<TMs> TDMTEI::NextWitnesses(QString& Value, QString* Token)
{
    QString token;
    TMs ms;
    ParseWitToken(Value, &token, ms);
    if (Token)
        *Token = token;
    const QString id = tei_witnesses_detail::WithoutPointerHash(token);
    const auto listed = FWitnessIds.constFind(id);
    if (listed != FWitnessIds.constEnd())
        return *listed;
    // A number only where the file names its witnesses as the program does;
    // elsewhere "P46" or "Ph1" is a name, and its number no siglum.
    if (ms.Ms > 0 && (FOwnExport || FNumberedWitnesses.contains(ms.Ms)))
        return {ms};
    if (id.isEmpty())
        return {};
    // A witness the file names without listing it, or lists as a change
    // of its text (a version of a work).
    return {NewNamedWitness(id, FChangeIds.value(id, nullptr))};
}

// The numbers of the numbered witnesses come first, so that a witness named
// by letters gets a number none of them has.
void TDMTEI::ScanWitnessNumbers(xmlNodePtr node)
{
    for (xmlNodePtr e = XmlDom::FirstChildElement(node); e; e = XmlDom::NextSiblingElement(e)) {
        for (const char* attribute : {"xml:id", "sameAs", "wit"}) {
            if (std::string_view(attribute) == "xml:id" && !XmlDom::IsElement(e, "witness"))
                continue;
            QString value = XmlDom::Attribute(e, attribute);
            while (!value.trimmed().isEmpty()) {
                TMs ms;
                ParseWitToken(value, nullptr, ms);
                FLastWitnessNr = std::max(FLastWitnessNr, ms.Ms);
            }
        }
        ScanWitnessNumbers(e);
    }
}

void TDMTEI::ReadWitnessLists(xmlNodePtr node)
{
    for (xmlNodePtr e = XmlDom::FirstChildElement(node); e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "listWit")) {
            ReadListWit(e, nullptr);
        } else if (XmlDom::IsElement(e, "listChange")) {
            for (xmlNodePtr c = XmlDom::FirstChildElement(e, "change"); c; c = XmlDom::NextSiblingElement(c, "change"))
                if (const QString id = XmlDom::Attribute(c, "xml:id"); !id.isEmpty())
                    FChangeIds.insert(id, c);
        } else {
            ReadWitnessLists(e);
        }
    }
}

TMs TDMTEI::NewNamedWitness(const QString& id, xmlNodePtr witness)
{
    const TMs ms{++FLastWitnessNr, 1};
    WitnessSiglum(ms, id, witness);
    FWitnessIds.insert(id, {ms});
    return ms;
}

// The siglum of one witness: its "abbr" or "label", its "n", its text when
// that is a siglum, else its id, and the rest of the element as its
// description. Its "n" names the witness too.
void TDMTEI::WitnessSiglum(const TMs& ms, const QString& id, xmlNodePtr witness)
{
    Frm->NeuesSiglum(Frm->nSigla() + 1);
    const int32_t index = Frm->nSigla() - 1;
    Frm->Sigla.back().Txt = id;
    Frm->Sigla.back().Mss = {ms};
    const uint32_t siglumId = Frm->Sigla.back().ID;
    FSiglumIds.insert(id, siglumId);
    if (witness == nullptr)
        return;
    ReadNamedHead(index, witness, id);
    const QString n = XmlDom::Attribute(witness, "n").simplified();
    if (!n.isEmpty() && !FSiglumIds.contains(n)) {
        FSiglumIds.insert(n, siglumId);
        FWitnessIds.insert(n, {ms});
    }
}

void TDMTEI::ReadNamedHead(int32_t siglumIndex, xmlNodePtr element, const QString& fallback)
{
    using tei_witnesses_detail::WitnessDescription;
    TSiglum* sig = &Frm->Sigla[size_t(siglumIndex)];
    sig->Txt = fallback;
    const QString n = XmlDom::Attribute(element, "n").simplified();
    const QString text = tei_witnesses_detail::WitnessOwnText(element).simplified();
    if (XmlDom::FirstChildElement(element, "abbr") != nullptr) {
        ReadSiglumHead(siglumIndex, element);
        sig = &Frm->Sigla[size_t(siglumIndex)];
        sig->Comments = WitnessDescription(sig->Comments);
    } else if (xmlNodePtr label = XmlDom::FirstChildElement(element, "label")) {
        const QString text = XmlDom::TextContent(label).simplified();
        if (!text.isEmpty())
            sig->Txt = text;
        QString rest;
        for (xmlNodePtr n = XmlDom::NextSibling(label); n; n = XmlDom::NextSibling(n))
            rest += tei_witnesses_detail::WitnessOwnText(n);
        sig->Comments = WitnessDescription(rest);
    } else if (!n.isEmpty()) {
        sig->Txt = n;
        sig->Comments = WitnessDescription(text);
    } else if (XmlDom::FirstChildElement(element) == nullptr && tei_witnesses_detail::IsSiglumLikeText(text)) {
        sig->Txt = text;
    } else {
        sig->Comments = WitnessDescription(text);
    }
    if (sig->Txt.isEmpty())
        sig->Txt = text;
    if (sig->Comments == sig->Txt)
        sig->Comments.clear();
    // Two witnesses of one siglum could not be told apart: the id, which
    // the file keeps unique, names the later one.
    if (sig->Txt != fallback && !fallback.isEmpty() && SiglumTextTaken(sig->Txt, siglumIndex))
        sig->Txt = fallback;
}

bool TDMTEI::SiglumTextTaken(const QString& text, int32_t siglumIndex) const
{
    for (int32_t i = 0; i < Frm->nSigla(); ++i)
        if (i != siglumIndex && Frm->Sigla[size_t(i)].Txt == text)
            return true;
    return false;
}

// A numbered witness of the program's own lists ("<witness xml:id="M2">M2")
// has no siglum; one with a label or a description of its own has.
bool TDMTEI::HasOwnSiglum(xmlNodePtr witness, const QString& id)
{
    if (XmlDom::FirstChildElement(witness, "abbr") || XmlDom::FirstChildElement(witness, "label") ||
        !XmlDom::Attribute(witness, "n").trimmed().isEmpty())
        return true;
    const QString text = tei_witnesses_detail::WitnessOwnText(witness).simplified();
    return !text.isEmpty() && text != id;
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
    const QString id = XmlDom::Attribute(listWit, "xml:id");
    QString sameAs = XmlDom::Attribute(listWit, "sameAs");
    xmlNodePtr head = XmlDom::FirstChildElement(listWit, "head");
    if (S >= 1) {
        FProgramWitnessList = true;
        index = SiglumForId(S);
        if (index >= 0)
            ReadSiglumHead(index, head);
    } else if (!id.startsWith(QLatin1String("sig")) && !tei_witnesses_detail::IsSiglumSameAs(sameAs) &&
               (!id.isEmpty() || (enclosing != nullptr && head != nullptr))) {
        // A group of another program's list: a siglum of its own, named by
        // its head's "abbr", its id or its head.
        Frm->NeuesSiglum(Frm->nSigla() + 1);
        index = Frm->nSigla() - 1;
        if (head != nullptr) {
            ReadNamedHead(index, head, id);
            TSiglum& sig = Frm->Sigla[size_t(index)];
            if (!id.isEmpty() && XmlDom::FirstChildElement(head, "abbr") == nullptr) {
                sig.Comments = tei_witnesses_detail::WitnessDescription(XmlDom::TextContent(head));
                sig.Txt = id;
            }
        } else {
            Frm->Sigla[size_t(index)].Txt = id;
        }
        if (!id.isEmpty())
            FSiglumIds.insert(id, Frm->Sigla[size_t(index)].ID);
    }
    if (!sameAs.isEmpty()) {
        TMs ms;
        ParseWitToken(sameAs, nullptr, ms);
        if (ms.Ms > 0)
            FNumberedWitnesses.insert(ms.Ms);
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
    if (S < 1 && !id.isEmpty() && !members.empty())
        FWitnessIds.insert(id, members);
    if (enclosing)
        UniteMss(*enclosing, members);
}

void TDMTEI::ReadWitness(xmlNodePtr witness, std::vector<TMs>* enclosing)
{
    const int32_t S = tei_witnesses_detail::SiglumIDOf(witness);
    TMs last;
    if (S < 1) {
        const QString witnessId = XmlDom::Attribute(witness, "xml:id");
        QString id = witnessId;
        ParseWitToken(id, nullptr, last);
        QString sameAs = XmlDom::Attribute(witness, "sameAs");
        if (last.Ms == 0) {
            if (tei_witnesses_detail::IsSiglumSameAs(sameAs)) {
                bool ok = false;
                const int32_t sig = sameAs.mid(3).toInt(&ok);
                const int32_t index = ok && sig > 0 ? Frm->SiglumIDToIndex(uint32_t(sig)) : -1;
                if (index >= 1 && enclosing)
                    UniteMss(*enclosing, Frm->Sigla[size_t(index - 1)].Mss);
            } else if (!sameAs.isEmpty()) {
                ParseWitToken(sameAs, nullptr, last);
            } else if (const QString key = witnessId.isEmpty() ? XmlDom::Attribute(witness, "n").simplified()
                                                               : witnessId;
                       !key.isEmpty() && !FWitnessIds.contains(key)) {
                // Without an id the witness is known by its "n".
                last = NewNamedWitness(key, witness);
            }
        } else if (!HasOwnSiglum(witness, witnessId)) {
            FProgramWitnessList = true;
        } else if (sameAs.isEmpty() && !FWitnessIds.contains(witnessId)) {
            WitnessSiglum(last, witnessId, witness);
            FWitnessIds.insert(witnessId, {last});
        }
        if (last.Ms > 0 && !FWitnessIds.contains(witnessId))
            FNumberedWitnesses.insert(last.Ms);
    } else {
        FProgramWitnessList = true;
        const int32_t index = SiglumForId(S);
        if (index >= 0)
            ReadSiglumHead(index, witness);
        QString sameAs = XmlDom::Attribute(witness, "sameAs");
        ParseWitToken(sameAs, nullptr, last);
        if (last.Ms > 0)
            FNumberedWitnesses.insert(last.Ms);
        if (last.Ms > 0 && index >= 0)
            UniteMss(Frm->Sigla[size_t(index)].Mss, std::span<const TMs>(&last, 1));
    }
    if (enclosing && last.Ms > 0)
        UniteMss(*enclosing, std::span<const TMs>(&last, 1));
    // Hands and correctors listed inside the witness are witnesses of the list.
    for (xmlNodePtr e = XmlDom::FirstChildElement(witness); e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "witness"))
            ReadWitness(e, enclosing);
        else if (XmlDom::IsElement(e, "listWit"))
            ReadListWit(e, enclosing);
    }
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
        comments += tei_witnesses_detail::WitnessOwnText(n);
    if (comments.startsWith(u':'))
        comments.remove(0, 1);
    sig.Comments = comments.trimmed();
}
