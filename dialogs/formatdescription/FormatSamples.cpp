/*
 * Gives dialog widgets a font, caption or number that previews a format. SetSamplePanel sets its
 * caption and then relies on SetSampleFont for the font, while ShowNumberSample works from an edit
 * and a combo box alone.
 */
#include "dialogs/formatdescription/FormatSamples.h"

#include "core/format/TSchrift.h"
#include "core/numbers/NumberFormatting.h"
#include "core/tables/DefinitionTables.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace {

bool IsOn(const TSchrift& s, uint32_t mask)
{
    return s.GetFontStyle(mask) == 1;
}

}  // namespace

void SetSampleFont(QWidget* Control, const TSchrift& Schrift)
{
    const TFontDescription description = Schrift.ToTFont();
    int32_t size = description.Size;
    // Each reduction drops the fraction: 12 points become 8 when raised, and 6 with small capitals
    // as well.
    if (IsOn(Schrift, TSchrift::fsSuperscript) || IsOn(Schrift, TSchrift::fsSubscript))
        size = size * 67 / 100;
    if (IsOn(Schrift, TSchrift::fsSmallCaps))
        size = size * 80 / 100;
    QFont font(description.Name);
    font.setPointSize(std::max(size, 1));  // Qt refuses sizes below one point
    // The description holds a numeric weight, while the widget font is either bold or not, with
    // 700 as the limit.
    font.setBold(description.Weight >= 700);
    font.setItalic(description.Italic);
    font.setUnderline(description.Underline);
    font.setStrikeOut(description.StrikeOut);
    Control->setFont(font);
}

void SetSamplePanel(QLabel* Panel, const TSchrift& Schrift, int32_t TextId)
{
    const QString caption = LoadStr(TextId);
    const bool capitals = IsOn(Schrift, TSchrift::fsCaps) || IsOn(Schrift, TSchrift::fsSmallCaps);
    Panel->setText(capitals ? caption.toUpper() : caption);
    SetSampleFont(Panel, Schrift);
}

void ShowNumberSample(const QLineEdit* Edit, const QComboBox* Combo, QLabel* Label)
{
    bool ok = false;
    int32_t number = Edit->text().trimmed().toInt(&ok);
    if (!ok)
        number = 1;
    // The style code comes from the selected item's data, so the caller makes sure that one is
    // selected.
    Label->setText(FormatNumber(number, uint8_t(GetComboObject(*Combo))));
}
