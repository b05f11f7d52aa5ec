#pragma once

#include "convert/xml/TDMXML.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class TDCFile;
class TDateiFormat;

// The conversion state of one HTML element, passed down by value: what an
// element changes applies to its own content only.
struct TDMHTMLStat {
    TSchrift S;             // the character format of the text
    TAbsatz A;              // the paragraph format: the part's default with what the elements set
    TAbsatz Own;            // only what the elements set of A: what a paragraph tag writes
    int32_t L = 0;          // language id
    QString FontTemplate;   // the font template of the text; empty: none
    bool WithinP = false;   // the nearest enclosing block is a "p"
};

// Converts HTML into the marked-up text of a document part at a position:
// character formats from elements and "style", paragraph formats and
// templates from block elements and their "class", line breaks, table cells
// as tabs, embedded pictures. Font spans are never nested: each change of
// format closes the span in force and opens the next, and after the text
// the span of the insertion point is opened again. Lives for one import.
class TDMHTML : public TDMXML {
public:
    // Inserts the HTML of Src (clipboard bytes: a CF_HTML header, a
    // byte-order mark or a "meta" charset are honoured) into AFl before
    // byte NIns. True when a body was converted.
    bool Import(const QByteArray& Src, TDCFile& AFl, int32_t NIns);

protected:
    // The element handler: the state is the element's own copy.
    virtual void ConvertHTMLElement(xmlNodePtr node, const QString& name, TDMHTMLStat& St, int32_t& pos);
    void ConvertHTMLChildren(xmlNodePtr node, const TDMHTMLStat& St, int32_t& pos);
    // Inserts markup at pos with the state's format, opening a font span
    // first when the format changes; nothing outside the fragment.
    void AppendHTMLText(const QByteArray& text, const TDMHTMLStat& St, int32_t& pos);
    // Writes the paragraph format tag (may be empty) and the paragraph end.
    void AppendParagraphEnd(const QByteArray& tag, int32_t& pos);
    TDateiFormat& Frm() const { return *FFormat; }

    TDCFile* Fl = nullptr;
    bool WithinFragment = true;
    TSchrift ActSch;              // the format of the span last opened, or of the insertion point
    QString ActFontTemplate;      // the font template of ActSch

private:
    // A paragraph element whose paragraph end is still to be written.
    struct TOpenBlock {
        xmlNodePtr Node = nullptr;
        QString Name;
        TDMHTMLStat St;
    };

    bool ConvertHTMLDocument(int32_t NIns);
    void ConvertHTMLBody(xmlNodePtr body, int32_t NIns);
    void ConvertHTMLNode(xmlNodePtr node, TDMHTMLStat St, int32_t& pos);
    void ConvertHTMLTextNode(xmlNodePtr node, const TDMHTMLStat& St, int32_t& pos, bool preformatted);
    void ConvertDeepHTML(xmlNodePtr top, const TDMHTMLStat& St, int32_t& pos);
    void ConvertParagraphElement(xmlNodePtr node, const QString& name, TDMHTMLStat& St, int32_t& pos);
    void EndOpenLine(int32_t& pos);
    void CellEnd(xmlNodePtr node, const QString& name, const TDMHTMLStat& St, int32_t& pos);
    void AppendPlainText(QString s, const TDMHTMLStat& St, int32_t& pos);
    void ParagraphEnd(xmlNodePtr node, const QString& name, const TDMHTMLStat& St, int32_t& pos);
    void Picture(xmlNodePtr node, const TDMHTMLStat& St, int32_t& pos);
    void InsertMarkup(const QByteArray& markup, int32_t& pos);
    void CloseOwnSpan(int32_t& pos);
    void CloseSpan(int32_t& pos);
    void ReopenInsertionSpan(const QByteArray& startSpan, int32_t end);
    void ChangeFontSpan(const TDMHTMLStat& St, int32_t& pos);
    int32_t FontTemplateID(const QString& name);
    bool IsApparatusPart() const;

    TDateiFormat* FFormat = nullptr;   // of Fl's document
    int32_t FDepth = 0;                // elements open around the node converted
    int32_t FParagraphEndAt = -1;      // where the last paragraph end put the position
    int32_t FBodyStart = 0;            // the insertion point: spans from here on are this conversion's
    QByteArray FPending;               // converted markup, not yet in the part
    bool FSpanInForce = false;         // a span governs the end of the converted text
    bool FOwnSpanInForce = false;      // ... and this conversion opened it
    TSchrift FUnspannedSch;            // the format in force at the insertion point without a span
    char FCharBefore = '\n';           // the visible character before the end; '\n' a paragraph start
    bool FLineOpen = false;            // this conversion put text on the line since its last paragraph end
    const TOpenBlock* FOpenBlock = nullptr;  // the innermost paragraph element open; owned by its frame
    std::optional<TOpenBlock> FCarried;      // a paragraph ended by a later one's end: see ConvertParagraphElement
};

// Inserts the HTML of Src into AFl before byte NIns; false when nothing
// could be converted.
bool ImportHTML(const QByteArray& Src, TDCFile& AFl, int32_t NIns);
