/*
 * Copies the apparatus keywords, window fitting and formatting restriction between the format and
 * the tab's widgets. Fill() loads them and Read() stores them, while the description travels
 * separately through a string owned by the caller. Between the two, the one choice handled at once
 * is the font template, since it may need a newer file version.
 */
#include "dialogs/documenttabs/TGeneralTabPresenter.h"

#include "dialogs/documenttabs/TGeneralTab.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int32_t NoTemplate = 345;  // "- No Template -"

}  // namespace

TGeneralTabPresenter::TGeneralTabPresenter(TGeneralTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm)
{
    // The activated signal comes only from the user's choice, so setting the index in code, as
    // filling and the handler itself do, does not ask for the version again.
    QObject::connect(FTab.CBAppMetaTemplate, &QComboBox::activated, &FConnections, [this] { CBAppMetaTemplateChange(); });
}

void TGeneralTabPresenter::Fill(const QString& Beschreibung)
{
    FTab.EDescription->setText(Beschreibung);
    // A stored value without an entry, such as 7 with five entries, selects nothing; Read() then
    // sees -1 and leaves the 7 in place.
    FTab.CBAdjustToWindow->setCurrentIndex(FFrm.AdjustToWindow < FTab.CBAdjustToWindow->count() ? FFrm.AdjustToWindow
                                                                                                : -1);
    FTab.BRestrictedFormatting->setChecked(FFrm.RestrictedFormatting);
    FillAppComm();
    FillFontTemplates();
}

void TGeneralTabPresenter::FillAppComm()
{
    const TFormatAppComm& comm = FFrm.AppComm;
    FTab.EAppOm->setText(comm.om);
    FTab.EAppAdd->setText(comm.add);
    FTab.EAppPraem->setText(comm.praem);
    FTab.EAppTr->setText(comm.tr);
    FTab.EAppIter->setText(comm.iter);
    // Any non-empty text counts as set; Read() writes "1" or an empty string.
    FTab.BAppCommBefore->setChecked(!comm.Preceding.isEmpty());
    FTab.EAppSeparator->setText(comm.Separator());
    // The keywords are shown in the font of the default critical apparatus; without one the boxes
    // keep their own font.
    if (const TAppFile* app = FFrm.DefaultCriticalApp()) {
        for (QLineEdit* edit : {FTab.EAppOm, FTab.EAppAdd, FTab.EAppPraem, FTab.EAppTr, FTab.EAppIter, FTab.EAppSeparator})
            SetSampleFont(edit, app->Ab.A[0].Schrift);
    }
}

void TGeneralTabPresenter::FillFontTemplates()
{
    QStringList names;
    QList<int32_t> ids;
    FFrm.FontVorlagenToStrings(names, ids, NoTemplate, false);
    FTab.CBAppMetaTemplate->clear();
    FTab.CBAppMetaTemplate->addItems(names);
    // The search starts at 1 because position 0 stands for no template. With two templates after
    // it, the second gives 2; a name not found gives -1 and falls back to 0.
    const int at = FFrm.AppComm.FontVorl.isEmpty() ? -1 : int(names.indexOf(FFrm.AppComm.FontVorl, 1));
    FTab.CBAppMetaTemplate->setCurrentIndex(at > 0 ? at : 0);
}

void TGeneralTabPresenter::Read()
{
    if (FTab.CBAdjustToWindow->currentIndex() >= 0)
        FFrm.AdjustToWindow = uint8_t(FTab.CBAdjustToWindow->currentIndex());
    FFrm.RestrictedFormatting = FTab.BRestrictedFormatting->isChecked();
    TFormatAppComm& comm = FFrm.AppComm;
    comm.om = FTab.EAppOm->text();
    comm.add = FTab.EAppAdd->text();
    comm.praem = FTab.EAppPraem->text();
    comm.tr = FTab.EAppTr->text();
    comm.iter = FTab.EAppIter->text();
    comm.Preceding = FTab.BAppCommBefore->isChecked() ? QStringLiteral("1") : QString();
    comm.FSeparator = FTab.EAppSeparator->text();
    const int chosen = FTab.CBAppMetaTemplate->currentIndex();
    comm.FontVorl = chosen > 0 ? FTab.CBAppMetaTemplate->currentText() : QString();
}

void TGeneralTabPresenter::ReadDescription(QString& Beschreibung) const
{
    Beschreibung = FTab.EDescription->text();
}

void TGeneralTabPresenter::CBAppMetaTemplateChange()
{
    // Position 0 needs no version, so it is accepted without a request.
    if (FTab.CBAppMetaTemplate->currentIndex() > 0 && !FFrm.RequestVersion(FontTemplateVersion))
        FTab.CBAppMetaTemplate->setCurrentIndex(0);
}
