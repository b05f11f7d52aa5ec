/*
 * Adds the target and three switches to the matrix export dialog, below the controls the base
 * constructor has made. Settings are read while the widgets are built and written by WriteOptions,
 * which the base class calls on OK.
 */
#include "dialogs/witnessmatrix/TExportSalemansForm.h"

#include "core/files/TQRXIniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <algorithm>

namespace export_salemans_form_detail {

constexpr int32_t HelpContext = 5052;
const QString Section = QStringLiteral("ExpSalemans");
const QString TypeKey = QStringLiteral("Type");
const QString OnlyAppKey = QStringLiteral("OnlyAppVariants");
const QString CounterKey = QStringLiteral("Counter");
const QString QuoteLemmaKey = QStringLiteral("QuoteLemma");

}  // namespace export_salemans_form_detail

TExportSalemansForm::TExportSalemansForm(QWidget* AOwner, TDatei& AD)
    : TMatrixExportForm(AOwner, AD, export_salemans_form_detail::Section, 1)
{
    namespace detail = export_salemans_form_detail;
    setWindowTitle(tr("Export Ordered Apparatus"));
    setObjectName(QStringLiteral("ExportSalemansDlg"));
    setProperty("HelpContext", detail::HelpContext);
    TQRXIniFile& ini = Settings();

    // Three items in three columns make a single row, with ids 0 to 2 from left to right.
    RGType = RadioGroup("RGType", tr("&Export To"), {tr("New Apparatus"), tr("RTF File"), tr("Clipboard")}, 3, FType,
                        ini.ReadInteger(Section(), detail::TypeKey, 0));
    // Creates, loads and places a box in one go, so the order of the calls below is the order on
    // screen. The key must match the one WriteOptions uses.
    const auto checkBox = [this, &ini](const char* name, const QString& caption, const QString& key) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(ini.ReadBool(Section(), key, false));
        Options()->addWidget(box);
        return box;
    };
    // Added before the first checkBox call, which keeps the group above the boxes.
    Options()->addWidget(RGType);
    BOnlyApp = checkBox("BOnlyApp", tr("Only app. &variants"), detail::OnlyAppKey);
    BCount = checkBox("BCount", tr("&Running number"), detail::CounterKey);
    BQuoteText = checkBox("BQuoteText", tr("&Quote lemma"), detail::QuoteLemmaKey);
}

int32_t TExportSalemansForm::Type() const
{
    // checkedId is -1 when the stored index matched no button; the first item is then reported.
    return std::max(FType->checkedId(), 0);
}

void TExportSalemansForm::WriteOptions(TQRXIniFile& ini)
{
    namespace detail = export_salemans_form_detail;
    ini.WriteInteger(Section(), detail::TypeKey, Type());
    ini.WriteBool(Section(), detail::OnlyAppKey, BOnlyApp->isChecked());
    ini.WriteBool(Section(), detail::CounterKey, BCount->isChecked());
    ini.WriteBool(Section(), detail::QuoteLemmaKey, BQuoteText->isChecked());
}
