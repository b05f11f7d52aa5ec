/*
 * Swaps one font for another throughout a format. Character formats are matched by font name,
 * whereas sigla hold font ids, so both names are turned into ids before the sigla are visited. A
 * siglum's text is transliterated while its ids still name the old font, since that is how the
 * affected half is recognised.
 */
#include "dialogs/formattemplates/ReplaceFont.h"

#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"

namespace {

void Replace(TSchrift& s, const QString& oldFont, const QString& newFont)
{
    // An entry with a negative NID stays as it is, whatever its font name.
    if (s.NID >= 0 && s.SchriftFontName() == oldFont)
        s.SchriftSetFontName(newFont);
}

void ReplaceInAbsatz(TAbsatz& abs, const QString& oldFont, const QString& newFont)
{
    for (TAbsatzTeil& part : abs.A)
        Replace(part.Schrift, oldFont, newFont);
}

void ReplaceInParts(TDateiFormat& Frm, const QString& oldFont, const QString& newFont)
{
    for (int32_t i = 0; i < Frm.DCFileCount(); ++i) {
        TDCFile& part = *Frm.DCFile(i);
        ReplaceInAbsatz(part.Ab, oldFont, newFont);
        Replace(part.FIndices, oldFont, newFont);
        // Parts of this type carry five further character formats besides the two handled above.
        if (auto* notes = dynamic_cast<TAppNotFile*>(&part)) {
            for (TSchrift* s : {&notes->FLemma, &notes->FLineNrs, &notes->FEndLine, &notes->FFootnotes,
                                &notes->FFootnotesRef})
                Replace(*s, oldFont, newFont);
        }
    }
}

// The first word of a siglum is in its first font, the rest after the
// first blank in its second; a text without a blank is all first word.
void TransliterateSiglum(TSiglum& sig, int32_t oldID, const std::function<QString(const QString&)>& translit)
{
    const auto split = [](const QString& text) {
        const qsizetype blank = text.indexOf(u' ');
        return blank < 0 ? std::pair(text, QString()) : std::pair(text.left(blank), text.mid(blank + 1));
    };
    // Each half is treated by its own font id: with only Font1 matching, "Cod Vat" has "Cod"
    // transliterated and keeps "Vat".
    if (sig.Font1 == oldID) {
        const auto [first, rest] = split(sig.Txt);
        sig.Txt = translit(first) + u' ' + rest;
    }
    if (sig.Font2 == oldID) {
        // Split again, because the step above may have rewritten the text.
        const auto [first, rest] = split(sig.Txt);
        sig.Txt = first + u' ' + translit(rest);
    }
}

}  // namespace

void ReplaceFont(TDateiFormat& Frm, const QString& OldFont, const QString& NewFont,
                 const std::function<QString(const QString&)>& Translit)
{
    if (OldFont.isEmpty())
        return;
    const int32_t oldID = Frm.FontToID(OldFont);
    if (NewFont.isEmpty() || NewFont.startsWith(u'-'))
        return;
    const int32_t newID = Frm.FontToID(NewFont);
    ReplaceInParts(Frm, OldFont, NewFont);
    Replace(Frm.PageNr.Schrift, OldFont, NewFont);
    for (TParaVorl& v : Frm.ParaVorl)
        ReplaceInAbsatz(v.A, OldFont, NewFont);
    for (TFontVorl& v : Frm.FontVorl)
        Replace(v.S, OldFont, NewFont);
    for (TMargVorl& v : Frm.MargVorl)
        Replace(v.M.Absatz.Schrift, OldFont, NewFont);
    // Transliteration must come before the ids change; afterwards neither id would equal oldID and
    // the text would stay as it was.
    for (TSiglum& sig : Frm.Sigla) {
        if (Translit)
            TransliterateSiglum(sig, oldID, Translit);
        // The two ids are compared separately, so a siglum with the old font in one half keeps the
        // other half's font.
        if (sig.Font1 == oldID)
            sig.Font1 = newID;
        if (sig.Font2 == oldID)
            sig.Font2 = newID;
    }
}
