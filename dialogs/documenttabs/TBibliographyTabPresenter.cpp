/*
 * Mirrors the format's bibliographies in a combo box whose positions equal the list indices, so an
 * index read from the box goes straight to Biblio() or DeleteBiblio(). Adding, configuring and
 * deleting act on the format first and then call Fill() to rebuild the box from it. FActBiblio
 * links both sides: Fill() selects by it, and a choice in the box writes it back.
 */
#include "dialogs/documenttabs/TBibliographyTabPresenter.h"

#include "dialogs/documenttabs/TBibliographyTab.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormat.h"
#include "editor/FormatText.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int32_t UnnamedBibliography = 452;  // "Bibliography %d"
constexpr int32_t DeleteCaption = 464;
constexpr int32_t DeleteQuestion = 465;

}  // namespace

TBibliographyTabPresenter::TBibliographyTabPresenter(TBibliographyTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm)
{
    QObject::connect(FTab.CBBiblio, &QComboBox::currentIndexChanged, &FConnections, [this] { CBBiblioChange(); });
    QObject::connect(FTab.BNewBiblio, &QPushButton::clicked, &FConnections, [this] { BNewBiblioClick(); });
    QObject::connect(FTab.BBiblioSettings, &QPushButton::clicked, &FConnections, [this] { BBiblioSettingsClick(); });
    QObject::connect(FTab.BRefresh, &QToolButton::clicked, &FConnections, [this] { BRefreshClick(); });
    QObject::connect(FTab.BDeleteBibliography, &QPushButton::clicked, &FConnections, [this] { BDeleteBibliographyClick(); });
}

void TBibliographyTabPresenter::Fill()
{
    // Clearing the box and adding its first item can emit currentIndexChanged with -1 and 0.
    // Without the flag, CBBiblioChange() would overwrite FActBiblio before it is used below.
    FFilling = true;
    FTab.CBBiblio->clear();
    for (int32_t i = 0; i < FFrm.BiblioCount(); ++i) {
        const QString name = FFrm.Biblio(i)->Name();
        FTab.CBBiblio->addItem(!name.isEmpty() ? name : FormatText(LoadStr(UnnamedBibliography), {i + 1}));
    }
    // With two bibliographies, a stored index of 2 or more is out of range and leaves the box
    // without a selection.
    FTab.CBBiblio->setCurrentIndex(FFrm.FActBiblio < FFrm.BiblioCount() ? FFrm.FActBiblio : -1);
    FFilling = false;
}

void TBibliographyTabPresenter::Read()
{
    FFrm.FActBiblio = FTab.CBBiblio->currentIndex();
}

void TBibliographyTabPresenter::CBBiblioChange()
{
    if (!FFilling)
        FFrm.FActBiblio = FTab.CBBiblio->currentIndex();
}

void TBibliographyTabPresenter::BNewBiblioClick()
{
    if (FFrm.NewBiblio(false) != nullptr)
        Fill();
}

void TBibliographyTabPresenter::BBiblioSettingsClick()
{
    TBiblioBasic* biblio = FFrm.Biblio(FTab.CBBiblio->currentIndex());
    if (biblio != nullptr && biblio->Dialog())
        Fill();
}

void TBibliographyTabPresenter::BRefreshClick()
{
    if (TBiblioBasic* biblio = FFrm.ActBiblio())
        biblio->RefreshAskItems();
}

void TBibliographyTabPresenter::BDeleteBibliographyClick()
{
    const int32_t i = FTab.CBBiblio->currentIndex();
    if (FFrm.Biblio(i) == nullptr)
        return;
    if (ResFmtMessageBoxWnd(FTab.window(), DeleteQuestion, DeleteCaption, MsgBox::IconQuestion | MsgBox::YesNo,
                            {FTab.CBBiblio->currentText()}) != MsgBox::IdYes)
        return;
    FFrm.DeleteBiblio(i);
    // Worked out after the removal: of three, deleting position 0 keeps 0, while deleting position
    // 2 leaves two and gives 1. Deleting the only one gives -1, which is no selection.
    FFrm.FActBiblio = i < FFrm.BiblioCount() ? i : FFrm.BiblioCount() - 1;
    Fill();
    FTab.CBBiblio->setFocus();
}
