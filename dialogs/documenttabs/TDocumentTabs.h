#pragma once

#include <QString>
#include <memory>

class QTabWidget;
class TAssociatedTab;
class TAssociatedTabPresenter;
class TBibliographyTab;
class TBibliographyTabPresenter;
class TFormatDlgModel;
class TGeneralTab;
class TGeneralTabPresenter;
class TLegacyTab;
class TLegacyTabPresenter;
class TSiglaTab;
class TSiglaTabPresenter;

// The last five tabs of the document format dialog, "Associated", "Sigla",
// "Bibliography", "General" and "Legacy", with what each shows and writes
// back, in the steps of the dialog's filling and OK.
class TDocumentTabs {
public:
    // Adds the five tabs to the dialog's page control, in this order.
    TDocumentTabs(QTabWidget& pages, TFormatDlgModel& model);
    ~TDocumentTabs();

    void Fill();
    // The sigla, version, compatibility, HTML and association settings.
    void ReadSettings();
    // The "General" tab and the current bibliography.
    void ReadGeneral();
    // After the format is committed: the description.
    void WriteDescription();

    TAssociatedTab* Associated = nullptr;
    TSiglaTab* Sigla = nullptr;
    TBibliographyTab* Bibliography = nullptr;
    TGeneralTab* General = nullptr;
    TLegacyTab* Legacy = nullptr;

    TAssociatedTabPresenter& AssociatedPresenter() { return *FAssociated; }
    TSiglaTabPresenter& SiglaPresenter() { return *FSigla; }
    TBibliographyTabPresenter& BibliographyPresenter() { return *FBibliography; }
    TGeneralTabPresenter& GeneralPresenter() { return *FGeneral; }
    TLegacyTabPresenter& LegacyPresenter() { return *FLegacy; }

private:
    TFormatDlgModel& FModel;
    std::unique_ptr<TAssociatedTabPresenter> FAssociated;
    std::unique_ptr<TSiglaTabPresenter> FSigla;
    std::unique_ptr<TBibliographyTabPresenter> FBibliography;
    std::unique_ptr<TGeneralTabPresenter> FGeneral;
    std::unique_ptr<TLegacyTabPresenter> FLegacy;
};
