/*
 * Transfers the export and compatibility options between the format and the tab, and controls
 * which file version can be chosen. Each entry of the version box carries its number as item data,
 * and the selecting, comparing and storing all work on that number, not on the text. A choice
 * stays in the box until Read() stores it, so the downgrade question compares with the version
 * still held by the format.
 */
#include "dialogs/documenttabs/TLegacyTabPresenter.h"

#include "core/tables/VersionText.h"
#include "dialogs/documenttabs/TLegacyTab.h"
#include "dialogs/documenttabs/TabControls.h"
#include "document/format/TDateiFormat.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

namespace {

constexpr int32_t CurrentCaption = 441;  // "Current"
constexpr int32_t DowngradeQuestion = 482;
constexpr int32_t ConfirmCaption = 543;
constexpr uint32_t SavableVersions[] = {TDateiFormat::CurrentVersion, TDateiFormat::OldestSavableVersion};

}  // namespace

TLegacyTabPresenter::TLegacyTabPresenter(TLegacyTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm)
{
    QObject::connect(FTab.CBSavedVersion, &QComboBox::activated, &FConnections, [this] { CBSavedVersionChange(); });
}

void TLegacyTabPresenter::Fill()
{
    FTab.BHTMLChapter->setChecked(FFrm.HTMLWriteChapter);
    SetRadioIndex(FTab.RGHTMLChapterLine, FFrm.HTMLChapterAndLine);
    FTab.BRedirect0901->setChecked(FFrm.Compatibility.GetRedirecting0901());
    FillVersions();
}

void TLegacyTabPresenter::FillVersions()
{
    QComboBox* box = FTab.CBSavedVersion;
    box->clear();
    // The current version is listed again by number below when the minimum allows it; both entries
    // carry the same data.
    box->addItem(LoadStr(CurrentCaption), TDateiFormat::CurrentVersion);
    for (uint32_t version : SavableVersions) {
        if (version >= FFrm.MinVersion())
            box->addItem(VersionToStr(int32_t(version)), version);
    }
    SelectVersion(FFrm.SavedVersion());
}

// The first item of the version, so the current one shows as "Current".
void TLegacyTabPresenter::SelectVersion(uint32_t version)
{
    const int at = FTab.CBSavedVersion->findData(version);
    // A version without an entry, including 0 for none stored, falls back to "Current".
    FTab.CBSavedVersion->setCurrentIndex(at >= 0 ? at : 0);
}

uint32_t TLegacyTabPresenter::ChosenVersion() const
{
    return FTab.CBSavedVersion->currentData().toUInt();
}

void TLegacyTabPresenter::CBSavedVersionChange()
{
    const uint32_t chosen = ChosenVersion();
    // A stored 0 counts as the current version, so picking an older one still asks.
    const uint32_t saved = FFrm.SavedVersion() != 0 ? FFrm.SavedVersion() : TDateiFormat::CurrentVersion;
    if (chosen == 0 || chosen >= saved)
        return;
    if (ResMessageBoxWnd(FTab.window(), DowngradeQuestion, ConfirmCaption, MsgBox::IconQuestion | MsgBox::YesNo) !=
        MsgBox::IdYes)
        SelectVersion(FFrm.SavedVersion());
}

void TLegacyTabPresenter::Read()
{
    FFrm.HTMLWriteChapter = FTab.BHTMLChapter->isChecked();
    // With no button checked the id is -1, which would be stored as 255 after the cast.
    if (FTab.RGHTMLChapterLine->checkedId() >= 0)
        FFrm.HTMLChapterAndLine = uint8_t(FTab.RGHTMLChapterLine->checkedId());
    FFrm.Compatibility.SetRedirecting0901(FTab.BRedirect0901->isChecked());
    // Without a selection ChosenVersion() gives 0, and the maximum would then store the minimum
    // version; the check keeps the saved one instead.
    if (FTab.CBSavedVersion->currentIndex() >= 0)
        FFrm.SetSavedVersion(std::max(ChosenVersion(), FFrm.MinVersion()));
}
