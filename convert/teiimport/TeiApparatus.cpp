// The apparatus of a TEI import: entries from "app" with their lemma and
// readings, and the fragmentary witnesses of a witness-list part.
#include "convert/teiimport/TDMTEI.h"

#include "convert/css/EntryFlagWords.h"
#include "core/markup/MarkupConversion.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"

bool TDMTEI::ApparatusElement(xmlNodePtr node, const QString& name, TTarget& T)
{
    if (name == u"app") {
        if (IsMainText(T))
            Apparatus(node, T);
        else
            ApparatusOutsideMainText(node, T);
    } else if (name == u"rdg") {
        Reading(node, T);
    } else if (name == u"witStart" || name == u"witEnd") {
        FragmentaryWitness(node, T);
    } else if (name == u"witDetail" || name == u"witList" || name == u"listWit") {
        // written by their reading
    } else {
        return false;
    }
    return true;
}

void TDMTEI::InsertSeparator(TTarget& T)
{
    InsertTEIMarkup(T, Frm->AppComm.SeparatorQRX());
}

void TDMTEI::Apparatus(xmlNodePtr node, TTarget& T)
{
    W2 = -1;
    FromRef.clear();
    ToRef.clear();
    LemmaIsReading = EmptyLemma = Appending = false;
    const QString type = XmlDom::Attribute(node, "type");
    AppPart = type.isEmpty() ? nullptr : Frm->AppNotFromNr(type, true);
    TAppNotFile* entryPart = nullptr;
    if (Method == u"parallel-segmentation") {
        W1 = WordAt(T);
        xmlNodePtr lemma = XmlDom::FirstChildElement(node, "lem");
        if (lemma == nullptr)
            lemma = XmlDom::FirstChildElement(node, "rdg");
        if (lemma != nullptr) {
            int32_t at = *T.Pos;
            ConvertContainer(lemma, *T.F, at);
        }
        W2 = Frm->TxtFile->Pos2Wort(*T.Pos - 1);
        if (W2 < W1) {
            W1 = W2;
            W2 = -1;
            EmptyLemma = true;
        }
        entryPart = Frm->AppFile(1);
        LemmaIsReading = XmlDom::IsElement(lemma, "rdg");
    } else if (Method == u"double-end-point") {
        entryPart = AppPart;
        W1 = WordAt(T);
        FromRef = XmlDom::Attribute(node, "from");
        ToRef = XmlDom::Attribute(node, "to");
    }
    const QString rend = XmlDom::Attribute(node, "rend");
    EntryFlag = rend.isEmpty() ? -1 : XmlToEntryFlags(rend, false);
    TAppFile* part = dynamic_cast<TAppFile*>(entryPart);
    if (part == nullptr) {
        ConvertTEIChildren(node, T);
        return;
    }
    int32_t at = 0;
    if (FromRef.isEmpty() && ToRef.isEmpty()) {
        at = EntryHints->NewReference(*part, W1, W2, true, uint16_t(EntryFlag >= 0 ? EntryFlag : 0));
        if (at < 0) {
            at = part->ThisAbsatz(-at);
            Appending = true;
            part->Insert(at - 1, at, Frm->AppComm.SeparatorQRX().constData());
            at += int32_t(Frm->AppComm.SeparatorQRX().size());
        }
    } else {
        const QByteArray head = TEIEntryHead();
        const int32_t sync = EntryHints->SynchronizePos(*part, W1);
        part->Insert(sync - 1, sync, (head + "\r\n").constData());
        at = sync + int32_t(head.size());
    }
    ConvertContainer(node, *part, at);
}

// An entry has no place inside a note or another entry. In parallel
// segmentation the lemma is the text of the note or reading itself and
// stays; in double end point that text stands around the entry already.
// The readings cannot be kept: the report counts them.
void TDMTEI::ApparatusOutsideMainText(xmlNodePtr node, TTarget& T)
{
    xmlNodePtr lemma = nullptr;
    if (Method != u"double-end-point") {
        lemma = XmlDom::FirstChildElement(node, "lem");
        if (lemma == nullptr)
            lemma = XmlDom::FirstChildElement(node, "rdg");
    }
    if (lemma != nullptr)
        ConvertTEIChildren(lemma, T);
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "rdg") && child != lemma)
            ++FReport.DroppedReadings;
        else if (XmlDom::IsElement(child, "rdgGrp"))
            for (xmlNodePtr r = XmlDom::FirstChildElement(child, "rdg"); r; r = XmlDom::NextSiblingElement(r, "rdg"))
                ++FReport.DroppedReadings;
    }
}

QByteArray TDMTEI::Keyword(TTarget& T, const QString& keyword)
{
    QByteArray text = Frm->FormatAppComm(keyword);
    T.F->ExpInsString(*T.Pos - 1, -1, text, 0, false);
    return text;
}

QByteArray TDMTEI::WitnessList(const QString& wit)
{
    QString value = wit;
    QStringList names;
    while (!value.trimmed().isEmpty()) {
        TMs ms;
        ParseWitToken(value, nullptr, ms);
        if (ms.Ms > 0)
            names << MsToText(ms);
    }
    return StrToMarkup(names.join(QLatin1String(", ")), false);
}

void TDMTEI::Reading(xmlNodePtr node, TTarget& T)
{
    WitMarks = 0;
    bool written = false;
    const bool preceding = !Frm->AppComm.Preceding.isEmpty();
    if (!LemmaIsReading) {
        if (EmptyLemma && preceding)
            InsertTEIMarkup(T, Keyword(T, Frm->AppComm.add) + ' ');
        ConvertTEIChildren(node, T);
        if (EmptyLemma && !preceding)
            InsertTEIMarkup(T, ' ' + Keyword(T, Frm->AppComm.add));
        written = true;
    }
    const bool empty = XmlDom::TextContent(node).trimmed().isEmpty();
    if (!(empty && WitMarks > 0)) {
        if (empty && !EmptyLemma && !LemmaIsReading) {
            InsertTEIMarkup(T, Keyword(T, Frm->AppComm.om));
            written = true;
        }
        if (written || !Appending) {
            QString value = XmlDom::Attribute(node, "wit");
            const QString id = XmlDom::Attribute(node, "xml:id");
            int32_t count = 0;
            while (!value.trimmed().isEmpty()) {
                TMs ms;
                QString token;
                ParseWitToken(value, &token, ms);
                if (ms.Ms == 0)
                    continue;
                QByteArray text;
                if (count > 0)
                    text += ',';
                if (count > 0 || !LemmaIsReading)
                    text += ' ';
                InsertTEIMarkup(T, text + StrToMarkup(MsToText(ms), false));
                ++count;
                if (id.isEmpty())
                    continue;
                for (xmlNodePtr d = XmlDom::NextSiblingElement(node); XmlDom::IsElement(d, "witDetail");
                     d = XmlDom::NextSiblingElement(d)) {
                    if (XmlDom::Attribute(d, "target") != id || XmlDom::Attribute(d, "wit") != token)
                        continue;
                    InsertTEIMarkup(T, " (");
                    ConvertTEIChildren(d, T);
                    InsertTEIMarkup(T, ")");
                }
            }
            written = true;
        }
        if (written && XmlDom::NextSiblingElement(node, "rdg") != nullptr)
            InsertSeparator(T);
    }
    LemmaIsReading = false;
}

void TDMTEI::FragmentaryWitness(xmlNodePtr node, TTarget&)
{
    ++WitMarks;
    if (AppPart == nullptr)
        AppPart = Frm->DefaultWitnessApp();
    TAppFile* part = dynamic_cast<TAppFile*>(AppPart);
    if (part == nullptr)
        return;
    part->SetMssListe(1);
    xmlNodePtr reading = XmlDom::Ancestor(node, "rdg");
    const QString wit = XmlDom::Attribute(reading, "wit");
    if (reading == nullptr || wit.isEmpty())
        return;
    const QByteArray head = TEIEntryHead();
    const int32_t sync = EntryHints->SynchronizePos(*part, W1);
    int32_t at = 0;
    if (part->SearchUntil(sync, sync + int32_t(head.size()), head.constData()) < 0) {
        part->Insert(sync - 1, sync, (head + "\r\n").constData());
        at = sync + int32_t(head.size());
    } else {
        at = part->ThisAbsatz(sync);
        if (at > sync + int32_t(head.size())) {
            const QByteArray separator = Frm->AppComm.SeparatorQRX();
            part->Insert(at - 1, at, separator.constData());
            at += int32_t(separator.size());
        }
    }
    QByteArray list = WitnessList(wit);
    if (XmlDom::IsElement(node, "witStart"))
        list.prepend('[');
    else
        list.append(']');
    part->Insert(at - 1, at, list.constData());
}
