// The TEI header of an import: renditions, part titles and the apparatus
// encoding; its witness list is read by TeiWitnesses.cpp.
#include "convert/teiimport/TDMTEI.h"

#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "convert/tei/TeiProductSite.h"
#include "core/GeneralProcs.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"


// Takes the siblings from first on in document order; null changes nothing, and other elements are
// passed over.
void TDMTEI::ReadTEIHeader(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e)) {
        if (XmlDom::IsElement(e, "fileDesc"))
            ReadFileDesc(XmlDom::FirstChildElement(e));
        else if (XmlDom::IsElement(e, "encodingDesc"))
            ReadEncodingDesc(XmlDom::FirstChildElement(e));
    }
}

// The witness lists of the source description are read with those of the
// text (ReadWitnessLists); the file's title is kept for the document.
void TDMTEI::ReadFileDesc(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e)) {
        // Only the first title of a statement is looked at. One of mere white space simplifies to
        // nothing and leaves the place open for a later titleStmt.
        if (XmlDom::IsElement(e, "titleStmt") && FSourceTitle.isEmpty())
            if (xmlNodePtr title = XmlDom::FirstChildElement(e, "title"))
                FSourceTitle = XmlDom::TextContent(title).simplified();
        if (XmlDom::IsElement(e, "notesStmt"))
            FOwnExport = FOwnExport || NamesTheProgramAsMaker(e);
    }
}

// The export's header says that the program made the file.
bool TDMTEI::NamesTheProgramAsMaker(xmlNodePtr notesStmt)
{
    // Only a ref directly in a note directly in notesStmt counts, and its target must equal the
    // address exactly.
    for (xmlNodePtr note = XmlDom::FirstChildElement(notesStmt, "note"); note;
         note = XmlDom::NextSiblingElement(note, "note"))
        for (xmlNodePtr ref = XmlDom::FirstChildElement(note, "ref"); ref; ref = XmlDom::NextSiblingElement(ref, "ref"))
            if (XmlDom::Attribute(ref, "target") == QLatin1String(TeiProductSite))
                return true;
    return false;
}

// If variantEncoding is repeated, the last one decides Method.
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

// The three-character prefix of the id chooses the target: "rd-" sets the format of a document
// part, while "rp-", "rf-" and "rm-" add a named paragraph, font or margin template. So
// "rd-Header" formats the part from HdlFile; an id with another prefix has no effect.
void TDMTEI::ReadRenditions(xmlNodePtr first)
{
    for (xmlNodePtr e = first; e; e = XmlDom::NextSiblingElement(e)) {
        if (!XmlDom::IsElement(e, "rendition") || XmlDom::Attribute(e, "scheme") != u"css")
            continue;
        const QString id = XmlDom::Attribute(e, "xml:id").trimmed();
        const QString css = XmlDom::TextContent(e);
        const QString rest = id.mid(3);
        if (id.startsWith(QLatin1String("rd-"))) {
            // The base is a copy of the main text's current format, so order matters: "rd-Text"
            // changes the base of the "rd-", "rp-" and "rf-" renditions after it, not of those
            // before.
            TAbsatz ab = Frm->TxtFile->Ab;
            CssToAbsatzTeil(css, ab.A[0], true);
            TDCFile* part = nullptr;
            if (rest == u"Text")
                part = Frm->TxtFile.get();
            else if (rest == u"Header")
                part = Frm->HdlFile();
            else
                part = Frm->AppNotFromNr(rest, false);
            // A rendition for a part that AppNotFromNr does not give is dropped.
            if (part)
                part->Ab = ab;
        } else if (id.startsWith(QLatin1String("rp-"))) {
            TAbsatz ab = Frm->TxtFile->Ab;
            CssToAbsatzTeil(css, ab.A[0], true);
            // An xml:id cannot hold a blank, so the template's name has to be converted back from
            // the id.
            Frm->NeueParaVorlage(UnderscoreToSpace(rest), 0, Frm->TxtFile->BasedOn, ab, false);
        } else if (id.startsWith(QLatin1String("rf-"))) {
            TSchrift s = Frm->TxtFile->Ab.A[0].Schrift;
            CssToSchrift(css, s);
            Frm->NeueFontVorlage(UnderscoreToSpace(rest), 0, 0, s, false);
        } else if (id.startsWith(QLatin1String("rm-"))) {
            // Unlike the other kinds, a margin starts undefined and not from the main text, so
            // nothing of the main text's format enters the template.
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
            // The id names the part as it stands, without the "rd-" of the renditions.
            TAppNotFile* part = Frm->AppNotFromNr(XmlDom::Attribute(c, "xml:id"), false);
            xmlNodePtr desc = XmlDom::FirstChildElement(c, "catDesc");
            // The title is taken untrimmed, so white space inside catDesc becomes part of it.
            if (part && desc)
                part->Bezeichnung = XmlDom::TextContent(desc);
        }
    }
}
