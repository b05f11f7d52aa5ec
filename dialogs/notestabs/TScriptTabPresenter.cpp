/*
 * Moves script settings between a tab's controls and a document format. The constructor fills the
 * lists, which Fill then needs for its selections; Read copies the controls back. Rendering also
 * changes in between, whenever a radio button is switched on.
 */
#include "dialogs/notestabs/TScriptTabPresenter.h"

#include "core/markup/EditEscapedText.h"
#include "core/tables/DefinitionTables.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/notestabs/QuotationMarkStyles.h"
#include "dialogs/notestabs/TScriptTab.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int32_t DisableCaption = 334;
constexpr int32_t LanguageSpecificCaption = 335;

}  // namespace

TScriptTabPresenter::TScriptTabPresenter(TScriptTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm)
{
    FTab.CBQuotationMarks->addItems(QuotationMarkItems());
    FillPunctLanguages();
    // A change of choice toggles two buttons, one off and one on; the test keeps the id of the one
    // switched on.
    QObject::connect(FTab.RGRendering, &QButtonGroup::idToggled, &FTab, [this](int id, bool on) {
        if (on)
            FFrm.Rendering = uint8_t(id);
    });
}

// The two special entries, with ids -1 and 0, are sorted in among the language names without
// regard to case. A list position therefore says nothing about the language, and the id travels as
// item data.
void TScriptTabPresenter::FillPunctLanguages()
{
    std::vector<std::pair<QString, int32_t>> items{{LoadStr(DisableCaption), -1}, {LoadStr(LanguageSpecificCaption), 0}};
    const TLanguageArray& languages = LanguageArray();
    for (int32_t row = 0; row < languages.Count(); ++row) {
        const int32_t id = languages.GetID(row);
        items.emplace_back(languages.GetName(id), id);
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, id] : items)
        FTab.CBPunctLang->addItem(name, id);
}

void TScriptTabPresenter::Fill()
{
    // A Rendering number without a button gives null here and leaves the choice as it was.
    if (QAbstractButton* mechanism = FTab.RGRendering->button(FFrm.Rendering))
        mechanism->setChecked(true);
    SetEditEscapedText(FTab.EInterpunktPlus, FFrm.InterpunktPlus);
    SetEditEscapedText(FTab.EInterpunktMinus, FFrm.InterpunktMinus);
    // Hidden unless the document uses them already: not to be switched on anew.
    FTab.BOldCodes->setChecked(FFrm.UseOldCodes);
    FTab.BOldCodes->setVisible(FFrm.UseOldCodes);
    // An index beyond the list shows as no selection, which Read skips, so the stored value
    // survives.
    FTab.CBQuotationMarks->setCurrentIndex(FFrm.QuotationMarks < FTab.CBQuotationMarks->count() ? FFrm.QuotationMarks
                                                                                               : -1);
    SelectComboObject(*FTab.CBPunctLang, FFrm.PunctLang);
    ShowDocumentFonts();
}

void TScriptTabPresenter::Read()
{
    // checkedId() is -1 when no button is chosen; Rendering then stays unchanged.
    if (FTab.RGRendering->checkedId() >= 0)
        FFrm.Rendering = uint8_t(FTab.RGRendering->checkedId());
    FFrm.InterpunktPlus = GetEditEscapedText(FTab.EInterpunktPlus, false, false);
    FFrm.InterpunktMinus = GetEditEscapedText(FTab.EInterpunktMinus, false, false);
    FFrm.UseOldCodes = FTab.BOldCodes->isChecked();
    if (FTab.CBQuotationMarks->currentIndex() >= 0)
        FFrm.QuotationMarks = uint8_t(FTab.CBQuotationMarks->currentIndex());
    // Reads the id stored with the entry, the counterpart of SelectComboObject in Fill.
    FFrm.PunctLang = GetComboObject(*FTab.CBPunctLang);
}

void TScriptTabPresenter::ShowDocumentFonts()
{
    const TSchrift& font = FFrm.TxtFile->Ab.A[0].Schrift;
    SetSampleFont(FTab.EInterpunktPlus, font);
    SetSampleFont(FTab.EInterpunktMinus, font);
    SetSampleFont(FTab.CBQuotationMarks, font);
}
