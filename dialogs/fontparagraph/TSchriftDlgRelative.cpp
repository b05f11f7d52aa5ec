/*
 * Turns the font dialog into one for relative formats, where size, position, spacing and underline
 * offset are percentages. The base constructor builds the ordinary dialog first; then each of the
 * four number boxes is hidden and a percent spin edit put in its place. On read-back the base
 * handles what is still visible, and the spin edits supply the four replaced fields.
 */
#include "dialogs/fontparagraph/TSchriftDlgRelative.h"

#include "dialogs/inputs/TZKSpinEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int32_t PercentStep = 10;

}  // namespace

TSchriftDlgRelative::TSchriftDlgRelative(QWidget* AOwner, TSchrift& ASchrift, int32_t AllowGrayed, int32_t OpenType)
    : TSchriftDlg(AOwner, ASchrift, AllowGrayed, OpenType)
{
    setWindowTitle(QStringLiteral("Font Format"));
    NoUpdate = true;
    // The field values go to the spin edits as they are, without the conversion to tenths: 80
    // means 80 %.
    SESize = AddPercentRow(CBSize, 1, 300, 100, Schrift.Size);
    SEPosition = AddPercentRow(CBPosition, -100, 100, 0, Schrift.Pos);
    SESpacing = AddPercentRow(CBSpacing, -100, 100, 0, Schrift.Wide);
    SEUnderlineOffset = AddPercentRow(CBUnderlineOffset, -100, 100, 0, Schrift.UnderlineOffset);
    NoUpdate = false;
}

// The spin edit takes the row of the box it replaces; the box is hidden
// and so passes every read-back untouched.
TZKSpinEdit* TSchriftDlgRelative::AddPercentRow(QComboBox* replaced, int32_t minValue, int32_t maxValue,
                                                int32_t defaultValue, int32_t shown)
{
    auto* edit = new TZKSpinEdit(this, minValue, maxValue, PercentStep, defaultValue);
    if (shown != FormatAlgebra::NotSetInt)
        edit->SetValue(shown);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(new QLabel(QStringLiteral("%"), row));
    int line = -1;
    QFormLayout::ItemRole role;
    // The position is looked up afresh each time because earlier insertions shift the rows. The
    // size box is in row 1, so its percent row becomes row 2 and the position box moves from 2 to
    // 3.
    FForm->getWidgetPosition(replaced, &line, &role);
    QLayoutItem* label = FForm->itemAt(line, QFormLayout::LabelRole);
    FForm->insertRow(line + 1, label != nullptr && label->widget() != nullptr
                                   ? qobject_cast<QLabel*>(label->widget())->text()
                                   : QString(),
                     row);
    HideRow(replaced);
    return edit;
}

bool TSchriftDlgRelative::ReadPercent(TZKSpinEdit* edit, int32_t& field)
{
    // Tested before Value, so that an emptied edit means "not set" and is not reported as a wrong
    // number.
    if (edit->IsEmpty()) {
        field = FormatAlgebra::NotSetInt;
        return true;
    }
    if (edit->Value(field))
        return true;
    ReportWrongNumber(edit);
    return false;
}

bool TSchriftDlgRelative::ControlsToSchrift(bool ShowMessages)
{
    // The base call comes first because it sets FMsg, which the percent edits share: one message
    // at most appears for the whole pass.
    bool ok = TSchriftDlg::ControlsToSchrift(ShowMessages);
    if (SESize == nullptr)
        return ok;  // still being made
    ok = ReadPercent(SESize, Schrift.Size) && ok;
    ok = ReadPercent(SEPosition, Schrift.Pos) && ok;
    ok = ReadPercent(SESpacing, Schrift.Wide) && ok;
    ok = ReadPercent(SEUnderlineOffset, Schrift.UnderlineOffset) && ok;
    return ok;
}
