#pragma once

#include "witnesses/reconstruction/TVMRebuilder.h"

// Rebuilds into the caller's byte string (UTF-8 plain text): a variant in a
// note as "{" lemma "[" reading "]}", the word separator as a blank.
class TVMString : public TVMRebuilder {
public:
    TVMString(TDatei& ADatei, QByteArray& AT);

    void BeginVariant() override { T += '{'; }
    void EndLemma() override {}
    void BeginNote() override { T += '['; }
    void NoteText(TDCFile& F, int32_t A1, int32_t A2) override { OutTxt(F, A1, A2, false); }
    void NoteLiteral(const QByteArray& S) override { AppendText(S); }
    void EndNote() override { T += "]}"; }
    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;
    void AppendText(const QByteArray& S) override { T += S; }

private:
    QByteArray& T;  // the caller's; appended to
};
