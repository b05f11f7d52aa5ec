#pragma once

#include <QObject>

#include <QByteArray>

class TDateiFormat;
class TSiglaTab;

// What the "Sigla" tab shows of the working copy and what OK writes back:
// the sigla security, the except text and its font (kept as the
// letter-coded text of a character format), the want rule and sigla in
// notes. The font and the sigla themselves are edited at once on the
// working copy through their dialogs.
class TSiglaTabPresenter {
public:
    static constexpr int MaxFontText = 1023;

    TSiglaTabPresenter(TSiglaTab& tab, TDateiFormat& Frm);

    void Fill();
    void Read();

    // The second want box only counts while the first is checked.
    void BWantPresent1Click();
    void BSiglaMinusFontClick();
    void BSiglaEditClick();
    // The except box in the main text's font overlaid with the except font.
    void ShowExceptFont();

private:
    TSiglaTab& FTab;
    TDateiFormat& FFrm;
    QObject FConnections;  // the handlers' connections end with the presenter
};
