/*
 * Turns bibliography HTML into marked-up text by running the general HTML import on a virtual
 * document and reading the inserted bytes back. The element handler takes over "div" alone and
 * leaves other elements to the base class. A "div" has its children converted first and is then
 * finished, by its class, with a paragraph end or a tab, so inner blocks are complete before the
 * outer one acts.
 */
#include "convert/htmlimport/TDMHTMLBiblio.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "reference/biblio/TBiblio.h"

namespace html_biblio_detail {

// The document the processor's HTML is converted in, closed however the
// conversion ends.
class TBiblioScratchDocument {
public:
    TBiblioScratchDocument() : FDatei(TDatei::CreateVirtual(nullptr, 0)) {}
    ~TBiblioScratchDocument() { FDatei->CloseWithoutSaving(); }
    TBiblioScratchDocument(const TBiblioScratchDocument&) = delete;
    TBiblioScratchDocument& operator=(const TBiblioScratchDocument&) = delete;
    TDCFile& Text() const { return *FDatei->Format->TxtFile; }

private:
    TDatei* FDatei;  // owned by the document list until closed
};

}  // namespace html_biblio_detail

void TDMHTMLBiblio::ConvertHTMLElement(xmlNodePtr node, const QString& name, TDMHTMLStat& St, int32_t& pos)
{
    if (name != u"div") {
        TDMHTML::ConvertHTMLElement(node, name, St, pos);
        return;
    }
    const QString cls = XmlDom::Attribute(node, "class").trimmed();
    ConvertHTMLChildren(node, St, pos);
    if (cls == u"csl-entry") {
        // An entry with inner blocks leaves the paragraph end to them; a second one here would add
        // an empty paragraph.
        if (XmlDom::FirstChildElement(node, "div") == nullptr)
            EntryParagraphEnd(0, St, pos);
    } else if (cls == u"csl-left-margin") {
        // With a block after it, the label "1" becomes "1", tab, text in one paragraph; alone it
        // must end its paragraph itself.
        if (XmlDom::NextSiblingElement(node, "div") != nullptr)
            AppendHTMLText("\t", St, pos);
        else
            EntryParagraphEnd(0, St, pos);
    } else if (cls == u"csl-block" || cls == u"csl-right-inline") {
        EntryParagraphEnd(0, St, pos);
    } else if (cls == u"csl-indent") {
        EntryParagraphEnd(1, St, pos);
    }
}

// The tag is written even when its letter text is empty: the entries'
// paragraphs are told from the list's other text by it.
void TDMHTMLBiblio::EntryParagraphEnd(int32_t kind, const TDMHTMLStat& St, int32_t& pos)
{
    TAbsatz paragraph = St.Own;
    const QByteArray letters = paragraph.ToAnsiString(&Frm(), &Fl->Ab, Biblio.GetParaVorlID(kind), false);
    AppendParagraphEnd("{P\\" + letters + "\\P}", pos);
}

void BiblioHTMLToText(const TBiblio& ABiblio, const QString& Src, QByteArray& Result)
{
    Result.clear();
    const html_biblio_detail::TBiblioScratchDocument scratch;
    TDCFile& text = scratch.Text();
    // The document has framing of its own, so the inserted length is the growth of PosLast, read
    // back from byte 1, where the import began.
    const int32_t before = text.PosLast();
    TDMHTMLBiblio importer(ABiblio);
    importer.Import(Src.toUtf8(), text, 1);
    const int32_t inserted = text.PosLast() - before;
    if (inserted > 0)
        Result = text.GetAnsiString(1, inserted);
}
