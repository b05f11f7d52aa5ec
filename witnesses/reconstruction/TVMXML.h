#pragma once

#include "convert/css/TSgmlPrefs.h"
#include "witnesses/reconstruction/TVMRebuilder.h"

class TXMLFile;

// Rebuilds into an XML writer, as the TEI export writes the text of a
// witness: text as character data, a variant in a note as the element
// "note" with type="app" after its lemma. Base of the TEI exporter.
class TVMXML : public TVMRebuilder {
public:
    // Raises ESilentAbort without a writer.
    TVMXML(TDatei& ADatei, TXMLFile* AXMLFile);

    void BeginVariant() override {}
    void EndLemma() override {}
    void BeginNote() override;
    void NoteText(TDCFile& F, int32_t A1, int32_t A2) override { OutTxt(F, A1, A2, false); }
    // S is XML already.
    void NoteLiteral(const QByteArray& S) override;
    void EndNote() override;
    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;
    // 8-bit text made character data; the word joint is dropped.
    void AppendText(const QByteArray& S) override;

protected:
    TXMLFile& Fl;       // not owned
    TSgmlPrefs FPrefs;  // read once at creation
};
