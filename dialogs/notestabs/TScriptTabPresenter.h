#pragma once

class TDateiFormat;
class TScriptTab;

// What the "Script" tab shows of the working copy and writes back on OK.
// The script mechanism reaches the working copy as soon as it is chosen,
// so that the font and paragraph dialogs opened from the format dialog
// offer OpenType features exactly when it is chosen.
class TScriptTabPresenter {
public:
    TScriptTabPresenter(TScriptTab& tab, TDateiFormat& Frm);

    void Fill();
    void Read();
    // The punctuation boxes show in the main text's paragraph font.
    void ShowDocumentFonts();

private:
    void FillPunctLanguages();

    TScriptTab& FTab;
    TDateiFormat& FFrm;
};
