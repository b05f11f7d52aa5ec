#pragma once

#include "witnesses/reconstruction/TVMRebuilder.h"

// Collects the marked-up text of a reading as it stands in the main text,
// for switching a reading into the main text. Readings that are only notes
// (a place, "sl." or "mg.", or a correction, "ac." or "pc.") are refused.
class TVMQRX : public TVMRebuilder {
public:
    TVMQRX(TDatei& ADatei, TDCFile& ATxtFile);

    void BeginVariant() override {}
    void EndLemma() override {}
    void BeginNote() override {}
    void NoteText(TDCFile& F, int32_t A1, int32_t A2) override { OutTxt(F, A1, A2, false); }
    void NoteLiteral(const QByteArray&) override {}
    void EndNote() override {}
    bool AcceptVariant() override { return !CommPos() && !CommAcPc(); }
    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;
    void AppendText(const QByteArray& S) override { FTxt += S; }

    QByteArray Txt() const override { return FTxt; }
    TDCFile& TxtFile() const { return FTxtFile; }

private:
    TDCFile& FTxtFile;  // the caller's main-text part; not owned
    QByteArray FTxt;    // the parts' UTF-8 markup
};
