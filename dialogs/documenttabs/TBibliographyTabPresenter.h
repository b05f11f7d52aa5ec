#pragma once

#include <QObject>

class TBibliographyTab;
class TDateiFormat;

// The "Bibliography" tab over the working copy's bibliographies: the one
// receiving new citations (a choice counts at once), adding, configuring,
// refreshing and deleting them. OK stores the selected position as the
// current bibliography.
class TBibliographyTabPresenter {
public:
    TBibliographyTabPresenter(TBibliographyTab& tab, TDateiFormat& Frm);

    // Lists every bibliography by its name, "Bibliography %d" without one,
    // and selects the current one.
    void Fill();
    void Read();

    void CBBiblioChange();
    void BNewBiblioClick();
    void BBiblioSettingsClick();
    void BRefreshClick();
    // After question 465 answered Yes; the current bibliography becomes the
    // one now at the deleted position, or the last one.
    void BDeleteBibliographyClick();

private:
    TBibliographyTab& FTab;
    TDateiFormat& FFrm;
    bool FFilling = false;
    QObject FConnections;  // the handlers' connections end with the presenter
};
