/*
 * Creates five tab pages, pairs each with a presenter and passes the dialog's fill and save steps
 * on to them. Saving is split into three calls because the parts belong to different moments of
 * OK. ReadSettings() has to follow the reading of the Page tab, whose facing pages switch the
 * association settings keep. The description goes straight into the model, separately from the
 * format.
 */
#include "dialogs/documenttabs/TDocumentTabs.h"

#include "dialogs/documentformat/TFormatDlgModel.h"
#include "dialogs/documenttabs/TAssociatedTab.h"
#include "dialogs/documenttabs/TAssociatedTabPresenter.h"
#include "dialogs/documenttabs/TBibliographyTab.h"
#include "dialogs/documenttabs/TBibliographyTabPresenter.h"
#include "dialogs/documenttabs/TGeneralTab.h"
#include "dialogs/documenttabs/TGeneralTabPresenter.h"
#include "dialogs/documenttabs/TLegacyTab.h"
#include "dialogs/documenttabs/TLegacyTabPresenter.h"
#include "dialogs/documenttabs/TSiglaTab.h"
#include "dialogs/documenttabs/TSiglaTabPresenter.h"

#include <QTabWidget>

TDocumentTabs::TDocumentTabs(QTabWidget& pages, TFormatDlgModel& model) : FModel(model)
{
    Associated = new TAssociatedTab(&pages);
    Sigla = new TSiglaTab(&pages);
    Bibliography = new TBibliographyTab(&pages);
    General = new TGeneralTab(&pages);
    Legacy = new TLegacyTab(&pages);
    pages.addTab(Associated, QObject::tr("Associated"));
    pages.addTab(Sigla, QObject::tr("Sigla"));
    pages.addTab(Bibliography, QObject::tr("Bibliography"));
    pages.addTab(General, QObject::tr("General"));
    pages.addTab(Legacy, QObject::tr("Legacy"));
    // Each presenter stores a reference to its tab, and those shown connect to its widgets while
    // being constructed, so the tabs must exist by now.
    FAssociated = std::make_unique<TAssociatedTabPresenter>(*Associated, model);
    FSigla = std::make_unique<TSiglaTabPresenter>(*Sigla, model.Frm());
    FBibliography = std::make_unique<TBibliographyTabPresenter>(*Bibliography, model.Frm());
    FGeneral = std::make_unique<TGeneralTabPresenter>(*General, model.Frm());
    FLegacy = std::make_unique<TLegacyTabPresenter>(*Legacy, model.Frm());
}

// Defined here, where the presenter classes are complete; the header only forward-declares them,
// and unique_ptr cannot delete an incomplete type.
TDocumentTabs::~TDocumentTabs() = default;

void TDocumentTabs::Fill()
{
    FSigla->Fill();
    FLegacy->Fill();
    FAssociated->Fill();
    FBibliography->Fill();
    FGeneral->Fill(FModel.Beschr());
}

void TDocumentTabs::ReadSettings()
{
    FSigla->Read();
    FLegacy->Read();
    FAssociated->Read();
}

void TDocumentTabs::ReadGeneral()
{
    FGeneral->Read();
    FBibliography->Read();
}

void TDocumentTabs::WriteDescription()
{
    FGeneral->ReadDescription(FModel.Beschr());
}
