#pragma once

#include "convert/htmlimport/TDMHTML.h"

#include <QByteArray>
#include <QString>

class TBiblio;

// The HTML a CSL processor formats, read with the bibliography's paragraph
// templates: an entry's "div" blocks end their paragraphs with the template
// of normal or of indented entries, a left margin (the number or label) is
// followed by a tab.
class TDMHTMLBiblio : public TDMHTML {
public:
    explicit TDMHTMLBiblio(const TBiblio& ABiblio) : Biblio(ABiblio) {}

protected:
    void ConvertHTMLElement(xmlNodePtr node, const QString& name, TDMHTMLStat& St, int32_t& pos) override;

private:
    // kind 0: normal entries, 1: indented ones.
    void EntryParagraphEnd(int32_t kind, const TDMHTMLStat& St, int32_t& pos);

    const TBiblio& Biblio;
};

// The processor's HTML Src as marked-up text, converted in a document of
// its own: the content without the part's framing.
void BiblioHTMLToText(const TBiblio& ABiblio, const QString& Src, QByteArray& Result);
