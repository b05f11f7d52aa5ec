/*
 * Builds the template, font and size boxes on the tool bar and passes data through them both ways.
 * Inward, UpdateToolbar fills the template lists from a document, and UpdateToolbarFormat then
 * selects entries and sets the buttons for the format at the caret. Outward, each box's callback
 * is a lambda on this object that forwards to the matching function in FActions, if one was given.
 * Because the boxes belong to the tool bar and can outlive this object, the destructor takes those
 * callbacks away again.
 */
#include "app/menustate/TFormatBoxes.h"

#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFontSizeBox.h"
#include "app/menustate/TTemplateBox.h"
#include "app/menustate/ToolbarFormat.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>

namespace {

constexpr int32_t FontHint = 467;
constexpr int32_t CmAlignLeft = 112, CmAlignRight = 113, CmAlignCenter = 114, CmJustified = 115;
constexpr int32_t CmUnderline = 107, CmParagraphDirection = 128;

// Sets one button to exactly the given state, and ignores a null button, so the lookup may return
// none for a command. Qt refuses to uncheck the checked button of an exclusive group, so
// exclusivity is lifted for the change and then restored. Example: Left is checked and the new
// format has no alignment flag set; without this, Left would stay down.
void SetDown(QAbstractButton* button, bool down)
{
    if (button == nullptr)
        return;
    // An exclusive group would keep its checked button down.
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    button->setChecked(down);
    if (exclusive)
        group->setExclusive(true);
}

// The ids come back in step with the names but are dropped, since the boxes work with names alone.
QStringList ParaTemplateNames(const TDateiFormat& format)
{
    QStringList names;
    QList<int32_t> ids;
    format.ParaVorlagenToStrings(names, ids, 0, false);
    return names;
}

QStringList FontTemplateNames(const TDateiFormat& format)
{
    QStringList names;
    QList<int32_t> ids;
    format.FontVorlagenToStrings(names, ids, 0, false);
    return names;
}

}  // namespace

TFormatBoxes::TFormatBoxes(QToolBar& bar, QStringList& recent, TFormatBoxActions actions)
    : FActions(std::move(actions))
{
    FParaBox = new TTemplateBox(1, &bar);
    FParaBox->setObjectName(QStringLiteral("CBParaVorl"));
    FParaBox->setToolTip(QStringLiteral("Paragraph template (Shift+Ctrl+O)"));
    FFontVorlPanel = new QWidget(&bar);
    FFontVorlPanel->setObjectName(QStringLiteral("PanelFontVorl"));
    auto* row = new QHBoxLayout(FFontVorlPanel);
    row->setContentsMargins(0, 0, 0, 0);
    FFontVorlBox = new TTemplateBox(2, FFontVorlPanel);
    FFontVorlBox->setObjectName(QStringLiteral("CBFontVorl"));
    FFontVorlBox->setToolTip(QStringLiteral("Font template"));
    row->addWidget(FFontVorlBox);
    FFontBox = new TFontNameBox(recent, &bar);
    FFontBox->setObjectName(QStringLiteral("CBFontName"));
    // No font is known yet, so the placeholder is simply removed; UpdateToolbarFormat later loads
    // the hint again and puts the font's name in.
    FFontBox->setToolTip(LoadStr(FontHint).replace(QLatin1String("%s"), QString()));
    FSizeBox = new TFontSizeBox(&bar);
    FSizeBox->setObjectName(QStringLiteral("CBFontSize"));
    FSizeBox->setToolTip(QStringLiteral("Font size (Shift+Ctrl+P)"));
    bar.addWidget(FParaBox);
    // A widget on a tool bar is shown and hidden through its action.
    FFontVorlAction = bar.addWidget(FFontVorlPanel);
    // Hidden until UpdateToolbar finds a document that has font templates.
    FFontVorlAction->setVisible(false);
    bar.addWidget(FFontBox);
    bar.addWidget(FSizeBox);

    // The callbacks test the target first because calling an empty std::function throws. They look
    // it up in FActions at the time of the call, so they need this object alive.
    FParaBox->OnChoose = [this](const QString& name) {
        if (FActions.SendTemplate)
            FActions.SendTemplate(ParaTemplateCommand, name);
    };
    FFontVorlBox->OnChoose = [this](const QString& name) {
        if (FActions.SendTemplate)
            FActions.SendTemplate(FontTemplateCommand, name);
    };
    for (TTemplateBox* box : {FParaBox, FFontVorlBox})
        box->OnCloseUp = [this] {
            if (FActions.FocusDocument)
                FActions.FocusDocument();
        };
    FFontBox->OnChoose = [this](const QString& name) {
        if (FActions.SendFont)
            FActions.SendFont(name);
    };
    FSizeBox->OnSend = [this](int32_t tenths) {
        if (FActions.SendSize)
            FActions.SendSize(tenths);
    };
    FSizeBox->OnFocusBack = [this] {
        if (FActions.FocusDocument)
            FActions.FocusDocument();
    };
}

// A box hidden on its way out closes its list and would call back here.
TFormatBoxes::~TFormatBoxes()
{
    // Every callback that captured this is cleared, those of the size box included, so a later
    // event in a surviving box finds an empty function and does nothing.
    for (TTemplateBox* box : {FParaBox, FFontVorlBox}) {
        box->OnChoose = nullptr;
        box->OnCloseUp = nullptr;
    }
    FFontBox->OnChoose = nullptr;
    FSizeBox->OnSend = nullptr;
    FSizeBox->OnFocusBack = nullptr;
}

void TFormatBoxes::SetPopupMenus(QMenu* paraMenu, QMenu* fontMenu)
{
    FParaBox->PopupMenu = paraMenu;
    FFontVorlBox->PopupMenu = fontMenu;
    if (fontMenu == nullptr)
        return;
    QObject::connect(fontMenu, &QMenu::aboutToShow, FFontVorlBox, [this, fontMenu] {
        // Decided each time the menu opens, from the text the box shows at that moment; with the
        // empty entry selected there is no template to edit and the item is disabled.
        for (QAction* item : fontMenu->actions())
            if (item->property("actionName").toString() == QLatin1String("AEditFontVorl"))
                item->setEnabled(!FFontVorlBox->currentText().isEmpty());
    });
}

void TFormatBoxes::UpdateToolbar(TDatei* D)
{
    // Emptied before the document is looked at, so names of the previous document never remain,
    // even when there is no new one. In that case the panel's visibility and the enabled state of
    // the font and size boxes stay as they were.
    for (TTemplateBox* box : {FParaBox, FFontVorlBox}) {
        QSignalBlocker quiet(box);
        box->clear();
    }
    if (D == nullptr || D->Format == nullptr)
        return;
    const TDateiFormat& format = *D->Format;
    FParaBox->Fill(ParaTemplateNames(format));
    const QStringList fontTemplates = FontTemplateNames(format);
    // Without font templates the whole panel goes and its box stays cleared, without even the
    // empty entry that Fill would add.
    FFontVorlAction->setVisible(!fontTemplates.isEmpty());
    if (!fontTemplates.isEmpty())
        FFontVorlBox->Fill(fontTemplates);
    FFontBox->setEnabled(!format.RestrictedFormatting);
    FSizeBox->setEnabled(!format.RestrictedFormatting);
}

void TFormatBoxes::UpdateToolbarFormat(const std::optional<QString>& paraVorlage,
                                       const std::optional<QString>& fontVorlage, const TToolbarFormatView& view,
                                       const std::function<QAbstractButton*(int32_t)>& button)
{
    // A missing name and an empty name differ: nullopt disables the box and leaves its selection
    // alone, while an empty string keeps it enabled and selects the empty entry.
    FParaBox->setEnabled(paraVorlage.has_value());
    if (paraVorlage)
        FParaBox->SelectName(*paraVorlage);
    FFontVorlBox->setEnabled(fontVorlage.has_value());
    if (fontVorlage)
        FFontVorlBox->SelectName(*fontVorlage);
    // Without character format data the font box, the size box and the hint keep what they last
    // showed.
    if (view.HasSchrift) {
        // Showing a font also counts as using it: SelectRecentFont moves it to the top of the
        // shared recent list, so moving the caret can reorder that list.
        if (view.FontName)
            FFontBox->SelectRecentFont(*view.FontName);
        else
            FFontBox->ShowNoFont();
        FFontBox->setToolTip(LoadStr(FontHint).replace(QLatin1String("%s"), view.FontName.value_or(QString())));
        FSizeBox->ShowSize(view.SizeText);
    }
    ShowButtons(view, button);
}

void TFormatBoxes::ShowButtons(const TToolbarFormatView& view, const std::function<QAbstractButton*(int32_t)>& button)
{
    // Paragraph and character buttons are guarded separately, so a view carrying one kind of
    // format leaves the other kind's buttons untouched. Each alignment button is set from its own
    // flag, since SetDown does not let the group release the others.
    if (view.HasAbsatz) {
        SetDown(button(CmAlignLeft), view.Left);
        SetDown(button(CmAlignRight), view.Right);
        SetDown(button(CmAlignCenter), view.Center);
        SetDown(button(CmJustified), view.Justified);
        SetDown(button(CmParagraphDirection), view.ParagraphRTL);
    }
    if (!view.HasSchrift)
        return;
    for (const TStyleButtonBits& style : StyleButtonBits())
        SetDown(button(style.CommandId), view.StyleDown(style));
    SetDown(button(CmUnderline), view.Underline);
}

bool TFormatBoxes::FontTemplatePanelShown() const
{
    return FFontVorlAction->isVisible();
}

void TFormatBoxes::FillFontNames(const QStringList& families)
{
    FFontBox->FillFontNames(families);
}

void TFormatBoxes::SelectRecentFont(const QString& name)
{
    FFontBox->SelectRecentFont(name);
}

void TFormatBoxes::DropDown(QWidget* box)
{
    // The cast gives null for a null pointer as well as for a widget that is no combo box. The
    // visibility test covers the font template box while its panel is hidden; a list must not drop
    // down from there.
    auto* combo = qobject_cast<QComboBox*>(box);
    if (combo == nullptr || !combo->isVisible())
        return;
    combo->setFocus();
    combo->showPopup();
}
