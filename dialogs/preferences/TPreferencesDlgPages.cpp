// The pages of the "General Options" dialog: each page is made and filled
// from the preferences here, and copied back by its Store routine.
#include "dialogs/preferences/TPreferencesDlg.h"

#include "core/TPreferences.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/preferences/PreferenceConversions.h"
#include "editor/ControlHelpers.h"
#include "platform/draw/TDrawObjects.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// String table ids that NotesTargetCombo passes to LoadStr. It lists the kinds in this order, so
// the order decides which stored index means which target.
constexpr int32_t PrefsNotesNameId = 2;
constexpr int32_t PrefsApparatusNameId = 3;
// Numbered targets listed for each kind. With the "None" entry in front, the notes combos hold 1 +
// 2 * 6 = 13 entries, indices 0 to 12. A different number here would shift what a stored index
// above 6 stands for.
constexpr int32_t PrefsPartsPerKind = 6;
// This range and the two below bound the spin edits made by PrefsSpin. A field stored through the
// uint8_t overload of StoreSpin needs a maximum of 255 or less.
constexpr int32_t MinSnapWindows = 0, MaxSnapWindows = 20;
constexpr int32_t MinCaretWidth = 1, MaxCaretWidth = 5;
constexpr int32_t MinXMLDPI = 48, MaxXMLDPI = 2400;
constexpr int32_t PrefsSpinWidth = 64;  // pixels: four digits and the arrows

// Makes a combo box whose item order is the meaning of the preference: item 0 stands for value 0,
// and so on. Items may be reworded freely, but moving or inserting one changes what already stored
// values select. UpdateFrequency is the exception, as it is converted to and from a row.
QComboBox* PrefsCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items, int32_t index)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const char* item : items)
        box->addItem(QObject::tr(item));
    // An index outside the list selects nothing rather than a wrong item. With five items, 4
    // selects the last one and 5 becomes -1, which StoreComboIndex later recognises.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    return box;
}

// The item index, or the old value while nothing is selected.
template <class T>
void StoreComboIndex(const QComboBox* box, T& value)
{
    // Because PrefsCombo shows an unknown value as no selection, such a value survives opening and
    // storing the dialog unless the user picks an item. The cast lets the same routine serve enum
    // and integer fields.
    if (box->currentIndex() >= 0)
        value = T(box->currentIndex());
}

// Makes a titled box of radio buttons numbered from 0 in item order, where the number is the value
// of the preference. An index that matches no item leaves all the buttons unchecked, so the order
// of the captions matters here as it does in PrefsCombo.
QGroupBox* PrefsRadioGroup(QWidget* parent, const char* name, const QString& title,
                           std::initializer_list<const char*> items, int32_t index)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    // The button group draws nothing; it ties the buttons together and numbers them. As a child of
    // the box it is deleted together with it.
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    int32_t n = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QObject::tr(item), box);
        button->setChecked(n == index);
        // The id is given explicitly because Qt otherwise hands out negative ids of its own. The
        // post-increment gives the first button 0 and leaves n ready for the check of the next
        // button.
        group->addButton(button, n++);
        layout->addWidget(button);
    }
    return box;
}

// Counterpart of PrefsRadioGroup: turns the checked button back into the field's type. A negative
// index means that no button is checked, and then the old value stays, so a value without a button
// is not replaced by 0.
template <class T>
void StoreRadioIndex(const QGroupBox* box, T& value)
{
    const int32_t index = CheckedRadioIndex(box);
    if (index >= 0)
        value = T(index);
}

// The state is set before the caller connects anything to the box, so filling a page runs none of
// the dialog's slots.
QCheckBox* PrefsCheck(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// Makes a spin edit limited to minValue..maxValue. The limits belong to the control, so StoreSpin
// takes no range of its own and relies on the ones given here.
TZKSpinEdit* PrefsSpin(QWidget* parent, const char* name, int32_t minValue, int32_t maxValue, int32_t value)
{
    auto* spin = new TZKSpinEdit(parent, minValue, maxValue, 1, value);
    spin->setObjectName(QLatin1String(name));
    spin->setMinimumWidth(PrefsSpinWidth);
    spin->SetValue(value);
    return spin;
}

// The spin edit's number held to its range; the old value when it holds none.
void StoreSpin(const TZKSpinEdit* spin, int32_t& value)
{
    int32_t typed = 0;
    // The number goes through a local variable, so the preference is written only after the
    // control has reported that it holds one.
    if (spin->Value(typed))
        value = typed;
}

// Overload for byte-sized fields, which cannot bind to the int32_t reference of the other one; the
// field's type picks the overload. The old value is loaded first, so a spin edit without a number
// writes that same value back. The control's range must fit a byte: 2400 would be cut to 2400 - 9
// * 256 = 96.
void StoreSpin(const TZKSpinEdit* spin, uint8_t& value)
{
    int32_t typed = value;
    StoreSpin(spin, typed);
    value = uint8_t(typed);
}

// Makes a sample label that also holds the colours being edited: its palette keeps the background
// under Window and the text colour under WindowText. ChoosePanelColor is given the panel and one
// of these roles, and the Store routines read the result back with PanelColorRef, so no separate
// colour variables are needed.
QLabel* PrefsPanel(QWidget* parent, const char* name, uint32_t background, uint32_t text)
{
    auto* panel = new QLabel(QObject::tr("Text"), parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // A child widget does not paint its own Window colour by default; without this line the sample
    // would show the page's background instead of the chosen one.
    panel->setAutoFillBackground(true);
    panel->setMinimumSize(70, 22);
    // Starts from a copy of the label's present palette, so that only the two roles set below
    // change and the others keep their values.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    palette.setColor(QPalette::WindowText, ToQColor(text));
    panel->setPalette(palette);
    return panel;
}

// Reads one colour back out of a panel made by PrefsPanel. The role must be the one that holds the
// preference, Window for a background or WindowText for a text colour; the other role gives a
// valid but unrelated colour. Only red, green and blue are carried over, not alpha.
uint32_t PanelColorRef(const QLabel* panel, QPalette::ColorRole role)
{
    const QColor color = panel->palette().color(role);
    return MakeColorRef(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

// Takes the Text role, which Qt pairs with Base for input fields, and not WindowText, which is
// used for labels. Together with WindowColorRef it gives the sample panels the look of a text
// area.
uint32_t WindowTextColorRef(const QWidget* widget)
{
    const QColor color = widget->palette().color(QPalette::Text);
    return MakeColorRef(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

// The Base role is the background of text input fields; Window would give the usually different
// background of the dialog itself.
uint32_t WindowColorRef(const QWidget* widget)
{
    const QColor color = widget->palette().color(QPalette::Base);
    return MakeColorRef(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

QPushButton* PrefsButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Makes the combo for the target of imported footnotes or endnotes. Index 0 is "None", 1 to 6 are
// the numbered entries of the first kind and 7 to 12 those of the second. StoreRTF saves this
// index as it is.
QComboBox* NotesTargetCombo(QWidget* parent, const char* name, int32_t index)
{
    // Only the "None" item exists at this point, so 0 is passed as a temporary selection; the real
    // index would be out of range until the loop has added the rest.
    auto* box = PrefsCombo(parent, name, {"-- None --"}, 0);
    for (const int32_t kind : {PrefsNotesNameId, PrefsApparatusNameId})
        for (int32_t i = 1; i <= PrefsPartsPerKind; ++i)
            box->addItem(LoadStr(kind) + u' ' + QString::number(i));
    // Has to come after the loop, because count() must cover all 13 entries. An index from 0 to 12
    // is selected, anything else leaves the combo empty and the stored value is then kept.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    return box;
}

}  // namespace

// Builds the page as a child of the dialog and keeps the controls in members, from which
// StoreGeneral reads them. It must therefore have run before StoreGeneral. A new preference needs
// a line in both routines.
QWidget* TPreferencesDlg::MakeGeneralPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    CBDragDrop = PrefsCombo(page, "CBDragDrop", {"Yes", "No Move from Text", "No Move", "Not in Text", "No"},
                            p.DragAndDrop);
    CBOverwriteBlock = PrefsCombo(page, "CBOverwriteBlock", {"Always", "Not in Text", "Never"}, p.OverwriteBlock);
    EMaxRegexFind = new QLineEdit(QString::number(p.MaxTextFound), page);
    EMaxRegexFind->setObjectName(QStringLiteral("EMaxRegexFind"));
    // The stored frequency is not the item index. UpdateFrequencyItem finds the item for it, and
    // UpdateFrequencyDays turns the item back in StoreGeneral; a change to this list has to be
    // matched in both.
    CBUpdateFrequency = PrefsCombo(page, "CBUpdateFrequency",
                                   {"Always", "Daily", "Weekly", "Monthly", "Twice a year", "Yearly", "Never"},
                                   UpdateFrequencyItem(p.UpdateFrequency));
    BGenOpenFile = PrefsCheck(page, "BGenOpenFile", tr("&Open exported documents"), p.OpenExportedFile);
    CBUseAutoSave = PrefsCheck(page, "CBUseAutoSave", tr("Save &AutoRecover info every"), p.AutoRecover);
    SEAutoSave = PrefsSpin(page, "SEAutoSave", MinAutoRecoverInterval, MaxAutoRecoverInterval,
                           p.AutoRecoverInterval);
    BWarnOnDirtyReferences =
        PrefsCheck(page, "BWarnOnDirtyReferences", tr("&Warn about dirty references"), p.WarnOnDirtyReferences);
    // Only the lowest bit of the field decides the box: 1 and 3 show it checked, 0 and 2
    // unchecked.
    BAlwaysCleanUp = PrefsCheck(page, "BAlwaysCleanUp", tr("Always &clean up on saving"), (p.CleanUpOnSaving & 1) != 0);
    BUndoAfterSave = PrefsCheck(page, "BUndoAfterSave", tr("U&ndo after save"), p.UndoAfterSave);

    // Each list is shared by the combos for mains and battery power, so both give a level the same
    // index. They are named variables because an initializer_list does not own its strings' array,
    // which here lives as long as the variable.
    const std::initializer_list<const char*> layoutLevels = {"Off", "When layout required", "Always"};
    const std::initializer_list<const char*> referenceLevels = {"Off", "No text references", "All"};
    CBBackgroundLayoutAC = PrefsCombo(page, "CBBackgroundLayoutAC", layoutLevels, p.BackgroundLayoutAC);
    CBBackgroundLayoutBattery = PrefsCombo(page, "CBBackgroundLayoutBattery", layoutLevels, p.BackgroundLayoutBattery);
    CBBackgroundReferencesAC = PrefsCombo(page, "CBBackgroundReferencesAC", referenceLevels, p.BackgroundReferencesAC);
    CBBackgroundReferencesBattery =
        PrefsCombo(page, "CBBackgroundReferencesBattery", referenceLevels, p.BackgroundReferencesBattery);
    // Connected only after all four background combos exist and have their index, so the slot is
    // not called in the middle of filling, when some of the members are not yet set.
    connect(CBBackgroundLayoutAC, &QComboBox::currentIndexChanged, this, &TPreferencesDlg::CBBackgroundLayoutChange);
    connect(CBBackgroundLayoutBattery, &QComboBox::currentIndexChanged, this,
            &TPreferencesDlg::CBBackgroundLayoutChange);
    // The initial indices were set before the connections and reached no slot, so the slot is
    // called once by hand to match the page to the loaded values.
    CBBackgroundLayoutChange();

    auto* form = new QFormLayout;
    auto* dragLabel = new QLabel(tr("&Drag and Drop:"), page);
    // The underlined letter of a label works through its buddy: the shortcut for "Drag and Drop"
    // moves the focus to this combo. The other labelled controls in the dialog follow the same
    // pattern.
    dragLabel->setBuddy(CBDragDrop);
    form->addRow(dragLabel, CBDragDrop);
    auto* overwriteLabel = new QLabel(tr("Over&write Selection:"), page);
    overwriteLabel->setBuddy(CBOverwriteBlock);
    form->addRow(overwriteLabel, CBOverwriteBlock);
    auto* regexLabel = new QLabel(tr("Ma&x. RegEx match"), page);
    regexLabel->setBuddy(EMaxRegexFind);
    form->addRow(regexLabel, EMaxRegexFind);
    auto* updateLabel = new QLabel(tr("Check for &Updates:"), page);
    updateLabel->setBuddy(CBUpdateFrequency);
    form->addRow(updateLabel, CBUpdateFrequency);

    auto* autoSave = new QHBoxLayout;
    autoSave->addWidget(CBUseAutoSave);
    autoSave->addWidget(SEAutoSave);
    auto* minutes = new QLabel(tr("&Minutes"), page);
    minutes->setBuddy(SEAutoSave);
    autoSave->addWidget(minutes);
    autoSave->addStretch();

    auto* background = new QGroupBox(tr("Background"), page);
    auto* grid = new QGridLayout(background);
    grid->addWidget(new QLabel(tr("On AC Power"), background), 0, 1);
    grid->addWidget(new QLabel(tr("On Battery"), background), 0, 2);
    grid->addWidget(new QLabel(tr("Layout"), background), 1, 0);
    // The combo was created as a child of the page; adding it to this grid makes the group box its
    // parent, so it moves, hides and is disabled along with the box.
    grid->addWidget(CBBackgroundLayoutAC, 1, 1);
    grid->addWidget(CBBackgroundLayoutBattery, 1, 2);
    grid->addWidget(new QLabel(tr("References"), background), 2, 0);
    grid->addWidget(CBBackgroundReferencesAC, 2, 1);
    grid->addWidget(CBBackgroundReferencesBattery, 2, 2);

    // This layout belongs to the page. The form and the auto-save row were made without a parent
    // and are taken over when they are added here.
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(BGenOpenFile);
    layout->addLayout(autoSave);
    layout->addWidget(BWarnOnDirtyReferences);
    layout->addWidget(BAlwaysCleanUp);
    layout->addWidget(BUndoAfterSave);
    layout->addWidget(background);
    layout->addStretch();
    return page;
}

// Copies the page's controls back into the shared preferences. Each line must use the same field
// and the reverse of the conversion in MakeGeneralPage, and the order of the lines does not
// matter.
void TPreferencesDlg::StoreGeneral()
{
    TPreferences& p = Preferences();
    StoreComboIndex(CBDragDrop, p.DragAndDrop);
    StoreComboIndex(CBOverwriteBlock, p.OverwriteBlock);
    // This is a plain line edit without a numeric range, so the text goes through a conversion
    // that is also handed the present value.
    p.MaxTextFound = MaxTextFoundFromText(EMaxRegexFind->text(), p.MaxTextFound);
    // StoreComboIndex does not fit here, since the row must be converted first. The check keeps
    // -1, meaning no selection, away from the conversion.
    if (CBUpdateFrequency->currentIndex() >= 0)
        p.UpdateFrequency = UpdateFrequencyDays(CBUpdateFrequency->currentIndex());
    p.OpenExportedFile = BGenOpenFile->isChecked();
    p.AutoRecover = CBUseAutoSave->isChecked();
    // Unlike the spin edits stored by StoreSpin, this one is read as text and converted by a
    // function that also receives the present interval.
    p.AutoRecoverInterval = AutoRecoverIntervalFromText(SEAutoSave->text(), p.AutoRecoverInterval);
    p.WarnOnDirtyReferences = BWarnOnDirtyReferences->isChecked();
    p.CleanUpOnSaving = BAlwaysCleanUp->isChecked() ? 1 : 0;
    StoreComboIndex(CBBackgroundLayoutAC, p.BackgroundLayoutAC);
    StoreComboIndex(CBBackgroundLayoutBattery, p.BackgroundLayoutBattery);
    StoreComboIndex(CBBackgroundReferencesAC, p.BackgroundReferencesAC);
    StoreComboIndex(CBBackgroundReferencesBattery, p.BackgroundReferencesBattery);
    p.UndoAfterSave = BUndoAfterSave->isChecked();
}

// Builds the two-column page. Several controls are named differently from their fields, for
// example BHideMenus for MenuHideDisabled and SECaretWidth for Caret, so the pairs should be
// checked against StoreDisplay rather than matched by name.
QWidget* TPreferencesDlg::MakeDisplayPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    RGTile = PrefsRadioGroup(page, "RGTile", tr("&Tile"), {"Horizontally", "Vertically"}, p.TileMode);
    SESnapWindows = PrefsSpin(page, "SESnapWindows", MinSnapWindows, MaxSnapWindows, p.SnapWindows);
    SECaretWidth = PrefsSpin(page, "SECaretWidth", MinCaretWidth, MaxCaretWidth, p.Caret);
    BDrawObjects = PrefsCheck(page, "BDrawObjects", tr("Draw &Objects"), p.DrawObjects);
    BRasterizeSVGs = PrefsCheck(page, "BRasterizeSVGs", tr("Rasterize S&VGs"), p.RasterizeSVGs);
    BHideMenus = PrefsCheck(page, "BHideMenus", tr("&Hide Disabled Menus"), p.MenuHideDisabled);
    BHighlightSync = PrefsCheck(page, "BHighlightSync", tr("H&ighlight Synchronization"), p.HighlightSynchronized);
    BVisualCursor = PrefsCheck(page, "BVisualCursor", tr("Visu&al Movement"), p.VisualCursor);
    BHighlightWords = PrefsCheck(page, "BHighlightWords", tr("Hi&ghlight Words"), p.HighlightWords);
    BSiglaOnTop = PrefsCheck(page, "BSiglaOnTop", tr("Sig&la Window on Top"), p.SiglaWindowStaysOnTop);
    BEnsureChapterLineNrs =
        PrefsCheck(page, "BEnsureChapterLineNrs", tr("&Ensure Chapter Line Nrs."), p.EnsureChapterLineNrs);
    BPrintPreviewScrolls =
        PrefsCheck(page, "BPrintPreviewScrolls", tr("Text Follows &Print Preview"), p.PrintPreviewScrolls);
    BUnderlineCapitals =
        PrefsCheck(page, "BUnderlineCapitals", tr("&Mark Capitals Format in Edit Mode"), p.UnderlineCapitals);
    BForegroundActiveDoc =
        PrefsCheck(page, "BForegroundActiveDoc", tr("&Foreground Active Document"), p.ForegroundActiveDocument);
    // The transparency preference is not a plain yes or no. TransparencyBoxOn reduces it to the
    // state of the box, and StoreDisplay uses ToolWndTransparencyOf to get a value to store.
    BDesignerTransparency = PrefsCheck(page, "BDesignerTransparency", tr("T&ransparent Tool Windows"),
                                       TransparencyBoxOn(p.ToolWndTransparency));
    BShowSplashScreen = PrefsCheck(page, "BShowSplashScreen", tr("Show Splash Screen"), p.ShowSplashScreen);
    BMoveCursorOnActivation = PrefsCheck(page, "BMoveCursorOnActivation", tr("Move &Cursor on Window Activation"),
                                         p.MoveCaretOnActivation);
    // The caption speaks of page breaks, but the field behind this box is MadeUpPageNumbers, both
    // here and in StoreDisplay.
    BShowPageBreaks = PrefsCheck(page, "BShowPageBreaks", tr("Show Page &Breaks"), p.MadeUpPageNumbers);
    BUnderlineSpacing = PrefsCheck(page, "BUnderlineSpacing", tr("Mar&k Spacing"), p.UnderlineSpacing);

    auto* snap = new QHBoxLayout;
    auto* snapLabel = new QLabel(tr("S&nap Windows"), page);
    snapLabel->setBuddy(SESnapWindows);
    snap->addWidget(snapLabel);
    snap->addWidget(SESnapWindows);
    auto* caret = new QGroupBox(tr("Text Cursor"), page);
    auto* caretLayout = new QHBoxLayout(caret);
    auto* caretLabel = new QLabel(tr("&Width"), caret);
    caretLabel->setBuddy(SECaretWidth);
    caretLayout->addWidget(caretLabel);
    caretLayout->addWidget(SECaretWidth);

    auto* left = new QVBoxLayout;
    left->addWidget(RGTile);
    left->addLayout(snap);
    left->addWidget(caret);
    for (QWidget* box : std::initializer_list<QWidget*>{BDrawObjects, BRasterizeSVGs, BHideMenus, BShowSplashScreen,
                                                         BDesignerTransparency})
        left->addWidget(box);
    // The stretch at the end takes up the spare height, so the controls stay together at the top
    // of their column even when the other column is longer.
    left->addStretch();
    auto* right = new QVBoxLayout;
    for (QWidget* box : std::initializer_list<QWidget*>{
             BHighlightSync, BVisualCursor, BHighlightWords, BSiglaOnTop, BEnsureChapterLineNrs, BPrintPreviewScrolls,
             BUnderlineCapitals, BForegroundActiveDoc, BMoveCursorOnActivation, BShowPageBreaks, BUnderlineSpacing})
        right->addWidget(box);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right);
    return page;
}

// Writes the page back to the shared preferences. The radio group and the spin edits keep the old
// value when they have nothing to give; a check box always has a state, so its field is always
// overwritten.
void TPreferencesDlg::StoreDisplay()
{
    TPreferences& p = Preferences();
    StoreRadioIndex(RGTile, p.TileMode);
    StoreSpin(SESnapWindows, p.SnapWindows);
    StoreSpin(SECaretWidth, p.Caret);
    p.DrawObjects = BDrawObjects->isChecked();
    p.RasterizeSVGs = BRasterizeSVGs->isChecked();
    p.MenuHideDisabled = BHideMenus->isChecked();
    p.HighlightSynchronized = BHighlightSync->isChecked();
    p.VisualCursor = BVisualCursor->isChecked();
    p.HighlightWords = BHighlightWords->isChecked();
    p.SiglaWindowStaysOnTop = BSiglaOnTop->isChecked();
    p.EnsureChapterLineNrs = BEnsureChapterLineNrs->isChecked();
    p.PrintPreviewScrolls = BPrintPreviewScrolls->isChecked();
    p.UnderlineCapitals = BUnderlineCapitals->isChecked();
    p.ForegroundActiveDocument = BForegroundActiveDoc->isChecked();
    p.ToolWndTransparency = ToolWndTransparencyOf(BDesignerTransparency->isChecked());
    p.ShowSplashScreen = BShowSplashScreen->isChecked();
    p.MoveCaretOnActivation = BMoveCursorOnActivation->isChecked();
    p.MadeUpPageNumbers = BShowPageBreaks->isChecked();
    p.UnderlineSpacing = BUnderlineSpacing->isChecked();
}

// Builds the page for the macro shortcuts: a list of keys, a field for the macro's path and two
// buttons. The work is done by the slots connected here, which find the controls through the
// members set in this routine.
QWidget* TPreferencesDlg::MakeMacrosPage()
{
    auto* page = new QWidget(this);
    LBMacros = new QListWidget(page);
    LBMacros->setObjectName(QStringLiteral("LBMacros"));
    // Keys count from 1 and list rows from 0, so row 0 shows key 1 and the last row shows key
    // QuickMacroKeys. Code that goes from a row to a key has to add 1.
    for (int32_t key = 1; key <= TPreferences::QuickMacroKeys; ++key)
        LBMacros->addItem(MacroKeyText(key));
    EMacroPath = new QLineEdit(page);
    EMacroPath->setObjectName(QStringLiteral("EMacroPath"));
    // The user can select and copy the path but not type one; the text changes only from code.
    EMacroPath->setReadOnly(true);
    BMacrosOpen = PrefsButton(page, "BMacrosOpen", tr("&Assign"));
    BMacrosClear = PrefsButton(page, "BMacrosClear", tr("C&lear"));
    // Follows the current row and not mouse clicks, so moving through the list with the arrow keys
    // calls the slot too.
    connect(LBMacros, &QListWidget::currentRowChanged, this, &TPreferencesDlg::LBMacrosClick);
    connect(BMacrosOpen, &QPushButton::clicked, this, &TPreferencesDlg::BMacrosOpenClick);
    connect(BMacrosClear, &QPushButton::clicked, this, &TPreferencesDlg::BMacrosClearClick);

    auto* shortcutLabel = new QLabel(tr("&Shortcut"), page);
    shortcutLabel->setBuddy(LBMacros);
    auto* macroLabel = new QLabel(tr("Macro"), page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BMacrosOpen);
    buttons->addWidget(BMacrosClear);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(shortcutLabel);
    layout->addWidget(LBMacros);
    layout->addWidget(macroLabel);
    layout->addWidget(EMacroPath);
    layout->addLayout(buttons);
    return page;
}

// Builds the page for the two keyboard modes, the hyphen and the OpenType alternates. Two of the
// preferences are not shown as they are stored: the hyphen box is inverted and the alternates
// combo shows a row in place of a flag.
QWidget* TPreferencesDlg::MakeKeyboardPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    RGTastovia = PrefsRadioGroup(page, "RGTastovia", tr("T&astovia"), {"Standard", "Change With Font", "Disabled"},
                                 p.TastoviaAuto);
    RGKeyboard = PrefsRadioGroup(page, "RGKeyboard", tr("&Internal Keyboard"),
                                 {"Manually", "Change With Font", "Disabled"}, p.KeyboardAuto);
    BTVAutoDis = PrefsCheck(page, "BTVAutoDis", tr("&Auto Disable Tastovia"), p.TVAutoDisable);
    // The caption states the opposite of the field: the box is checked when NonBreakingHyphen is
    // false. StoreKeyboard inverts it again; dropping only one of the two would flip the setting
    // each time the page is stored.
    BHyphenBreaks = PrefsCheck(page, "BHyphenBreaks", tr("Standard hyphen is &breaking"), !p.NonBreakingHyphen);
    CBOTAlternates = new QComboBox(page);
    CBOTAlternates->setObjectName(QStringLiteral("CBOTAlternates"));
    // One item is added for each row of the table, in table order and without skipping any, so
    // that a combo index can be used directly as an index into OpenTypeAlternates.
    for (const TOpenTypeAlternate& row : OpenTypeAlternates)
        CBOTAlternates->addItem(row.Name.toString());
    // The preference holds the flag of a row and not its number, so the matching row has to be
    // looked up.
    CBOTAlternates->setCurrentIndex(OTAlternatesRow(p.OTAlternates));

    auto* alternates = new QHBoxLayout;
    auto* alternatesLabel = new QLabel(tr("&OpenType Alternates:"), page);
    alternatesLabel->setBuddy(CBOTAlternates);
    alternates->addWidget(alternatesLabel);
    alternates->addWidget(CBOTAlternates);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RGTastovia);
    groups->addWidget(RGKeyboard);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addWidget(BTVAutoDis);
    layout->addWidget(BHyphenBreaks);
    layout->addLayout(alternates);
    layout->addStretch();
    return page;
}

void TPreferencesDlg::StoreKeyboard()
{
    TPreferences& p = Preferences();
    StoreRadioIndex(RGTastovia, p.TastoviaAuto);
    StoreRadioIndex(RGKeyboard, p.KeyboardAuto);
    p.TVAutoDisable = BTVAutoDis->isChecked();
    p.NonBreakingHyphen = !BHyphenBreaks->isChecked();
    const int32_t row = CBOTAlternates->currentIndex();
    // Keeps the old flag when nothing is selected, where the index is -1, and guards the table
    // access below. The size is cast to a signed type so that the comparison with a possibly
    // negative row stays signed.
    if (row >= 0 && row < int32_t(OpenTypeAlternates.size()))
        p.OTAlternates = int32_t(OpenTypeAlternates[size_t(row)].Flag);
}

// Builds one row for each colour: a button and the sample panel it changes. The panels hold the
// chosen colours in their palettes until StoreColors reads them.
QWidget* TPreferencesDlg::MakeColorsPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    const uint32_t windowText = WindowTextColorRef(page);
    IM = PrefsPanel(page, "IM", p.InnerMarginBk, windowText);
    OM = PrefsPanel(page, "OM", p.OuterMarginBk, windowText);
    CS = PrefsPanel(page, "CS", p.ChapterBk, windowText);
    Rf = PrefsPanel(page, "Rf", p.ApparatusBk, windowText);
    Cm = PrefsPanel(page, "Cm", p.CommandBk, windowText);
    // This panel is the other way round from the five above: the preference is the text colour,
    // and the background is taken from the palette only to show it against.
    Hd = PrefsPanel(page, "Hd", WindowColorRef(page), p.HiddenText);
    BIM = PrefsButton(page, "BIM", tr("&Inner Margin"));
    BOM = PrefsButton(page, "BOM", tr("&Outer Margin"));
    BCS = PrefsButton(page, "BCS", tr("Chapter / &Sigla"));
    BRf = PrefsButton(page, "BRf", tr("R&eferences"));
    Bcm = PrefsButton(page, "Bcm", tr("Comm&and Strings"));
    BHd = PrefsButton(page, "BHd", tr("Hi&dden Text"));

    auto* grid = new QGridLayout(page);
    const std::pair<QPushButton*, QLabel*> rows[] = {{BIM, IM}, {BOM, OM}, {BCS, CS},
                                                     {BRf, Rf}, {Bcm, Cm}, {BHd, Hd}};
    int32_t row = 0;
    for (const auto& pair : rows) {
        QLabel* panel = pair.second;
        // Hidden text is a text colour; the others are backgrounds.
        const QPalette::ColorRole role = panel == Hd ? QPalette::WindowText : QPalette::Window;
        // The panel and role are captured by value because the loop's variables and the rows array
        // are gone by the time a button is clicked. The panel itself lives on as a child of the
        // page.
        connect(pair.first, &QPushButton::clicked, this, [this, panel, role] { ChoosePanelColor(panel, role); });
        grid->addWidget(pair.first, row, 0);
        // The increment stands in the second call, so the button and its panel share a row and
        // only the next pair moves down.
        grid->addWidget(panel, row++, 1);
    }
    // After six pairs in rows 0 to 5, row is 6. Giving this empty row the stretch keeps the colour
    // rows together at the top.
    grid->setRowStretch(row, 1);
    return page;
}

// Reads the colours back from the panels. For the first five the preference is the background; for
// hidden text it is the text colour, since that panel's background is only a backdrop.
void TPreferencesDlg::StoreColors()
{
    TPreferences& p = Preferences();
    p.InnerMarginBk = PanelColorRef(IM, QPalette::Window);
    p.OuterMarginBk = PanelColorRef(OM, QPalette::Window);
    p.ChapterBk = PanelColorRef(CS, QPalette::Window);
    p.ApparatusBk = PanelColorRef(Rf, QPalette::Window);
    p.CommandBk = PanelColorRef(Cm, QPalette::Window);
    p.HiddenText = PanelColorRef(Hd, QPalette::WindowText);
}

// Builds the XML page in two columns with the import tags across the bottom. Radio groups and
// combos store plain indices, so their captions must stay in the order of the values.
QWidget* TPreferencesDlg::MakeXMLPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    RGXMLApp = PrefsRadioGroup(page, "RGXMLApp", tr("Apparatus &export mode"),
                               {"<app> tags", "Old style - variants precede first word",
                                "Old style - variants follow first word"},
                               p.XMLApparatus);
    RGRenderCSS = PrefsRadioGroup(page, "RGRenderCSS", tr("&Create \"class\" and \"style\" attributes"),
                                  {"No (strict TEI)", "Font styles", "Font and paragraph styles"}, p.XMLRenderCSS);
    BXMLRendition = PrefsCheck(page, "BXMLRendition", tr("&Render formats"), p.XMLRendition);
    BXMLAbsoluteBox = PrefsCheck(page, "BXMLAbsoluteBox", tr("&Width and position in CSS"), p.XMLAbsoluteBox);
    BXMLSiglaHierarchy =
        PrefsCheck(page, "BXMLSiglaHierarchy", tr("Hier&archical <listWit>"), p.XMLHierarchicalWitnesses);
    BXMLStyleXLS = PrefsCheck(page, "BXMLStyleXLS", tr("XSL"), p.XMLRefXLS);
    BXMLStyleCSS = PrefsCheck(page, "BXMLStyleCSS", tr("CSS"), p.XMLRefCSS);
    RGXMLUTF8 = PrefsRadioGroup(page, "RGXMLUTF8", tr("&Unicode as"), {"UTF8", "Decimal", "Hexadecimal"}, p.XMLUTF8);
    SEXMLObjectDPI = PrefsSpin(page, "SEXMLObjectDPI", MinXMLDPI, MaxXMLDPI, p.XMLDPI);
    CBXMLPageRef = PrefsCombo(page, "CBXMLPageRef",
                              {"No", "Pages", "Pages and Lines", "Chapter Lines", "Pages and Chapter Lines"},
                              p.XMLMilestones);
    CBXMLPaths = PrefsCombo(page, "CBXMLPaths", {"Flat", "Keep relative structure", "Relative to original"},
                            p.XMLPaths);
    // The label is both the display and the store for the import tags: StoreXML saves whatever
    // text it holds. Anything shown here, even as a hint, would thus end up in the preferences.
    EXMLImportTags = new QLabel(p.XMLFileImportTags, page);
    EXMLImportTags->setObjectName(QStringLiteral("EXMLImportTags"));
    EXMLImportTags->setFrameShape(QFrame::StyledPanel);
    EXMLImportTags->setMinimumWidth(200);
    // A QLabel has no clicked signal, so its events are sent to the dialog's eventFilter first.
    EXMLImportTags->installEventFilter(this);
    BImportTags = PrefsButton(page, "BImportTags", tr("&Import Tags"));
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    connect(BImportTags, &QPushButton::clicked, this, &TPreferencesDlg::BImportTagsClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPreferencesDlg::SpeedButton1Click);

    auto* styles = new QGroupBox(tr("Linked &stylesheets"), page);
    auto* stylesLayout = new QHBoxLayout(styles);
    stylesLayout->addWidget(BXMLStyleXLS);
    stylesLayout->addWidget(BXMLStyleCSS);
    auto* dpi = new QHBoxLayout;
    auto* dpiLabel = new QLabel(tr("E&xport objects with "), page);
    dpiLabel->setBuddy(SEXMLObjectDPI);
    dpi->addWidget(dpiLabel);
    dpi->addWidget(SEXMLObjectDPI);
    dpi->addWidget(new QLabel(tr("DPI"), page));
    dpi->addStretch();
    auto* form = new QFormLayout;
    auto* milestonesLabel = new QLabel(tr("Export &milestones"), page);
    milestonesLabel->setBuddy(CBXMLPageRef);
    form->addRow(milestonesLabel, CBXMLPageRef);
    auto* pathsLabel = new QLabel(tr("&Link Paths"), page);
    pathsLabel->setBuddy(CBXMLPaths);
    form->addRow(pathsLabel, CBXMLPaths);
    auto* tags = new QHBoxLayout;
    tags->addWidget(BImportTags);
    // The stretch factor of 1 gives the spare width of the row to the label, while the buttons
    // keep their natural size.
    tags->addWidget(EXMLImportTags, 1);
    tags->addWidget(SpeedButton1);

    auto* left = new QVBoxLayout;
    left->addWidget(RGXMLApp);
    left->addWidget(RGRenderCSS);
    left->addWidget(RGXMLUTF8);
    left->addStretch();
    auto* right = new QVBoxLayout;
    // The element type is spelled out because the list mixes QCheckBox and QGroupBox pointers,
    // from which the compiler cannot deduce a common type.
    for (QWidget* box : std::initializer_list<QWidget*>{BXMLRendition, BXMLAbsoluteBox, BXMLSiglaHierarchy, styles})
        right->addWidget(box);
    right->addLayout(dpi);
    right->addLayout(form);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addLayout(tags);
    return page;
}

// Writes the XML page back. Radio groups, combos and the DPI field keep the old value when nothing
// is selected or no number is present; the check boxes and the import tags are always overwritten.
void TPreferencesDlg::StoreXML()
{
    TPreferences& p = Preferences();
    StoreRadioIndex(RGXMLApp, p.XMLApparatus);
    StoreRadioIndex(RGRenderCSS, p.XMLRenderCSS);
    p.XMLRendition = BXMLRendition->isChecked();
    p.XMLAbsoluteBox = BXMLAbsoluteBox->isChecked();
    p.XMLHierarchicalWitnesses = BXMLSiglaHierarchy->isChecked();
    p.XMLRefXLS = BXMLStyleXLS->isChecked();
    p.XMLRefCSS = BXMLStyleCSS->isChecked();
    StoreRadioIndex(RGXMLUTF8, p.XMLUTF8);
    StoreSpin(SEXMLObjectDPI, p.XMLDPI);
    StoreComboIndex(CBXMLPageRef, p.XMLMilestones);
    StoreComboIndex(CBXMLPaths, p.XMLPaths);
    p.XMLFileImportTags = EXMLImportTags->text();
}

// Builds the RTF page. The order matters in the middle part: the controls come first, then the
// list is filled, then the slots are connected, and last BCETClick is called by hand.
QWidget* TPreferencesDlg::MakeRTFPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    CBFootnotes = NotesTargetCombo(page, "CBFootnotes", p.RTFFootnotes);
    CBEndnotes = NotesTargetCombo(page, "CBEndnotes", p.RTFEndnotes);
    BRTFUseColors = PrefsCheck(page, "BRTFUseColors", tr("Interpret &Colors"), p.RTFUseColors);
    BRTFFootnotesToLemma = PrefsCheck(page, "BRTFFootnotesToLemma", tr("C&onvert to Lemmata"), p.RTFFootnotesToLemmata);
    BRTFEndnotesToLemma = PrefsCheck(page, "BRTFEndnotesToLemma", tr("Con&vert to Lemmata"), p.RTFEndnotesToLemmata);
    BRTFNotesAfterFirstWord =
        PrefsCheck(page, "BRTFNotesAfterFirstWord", tr("Note&s Follow First Word"), p.RTFFootnoteAtStart);
    BCET = PrefsCheck(page, "BCET", tr("Expect CE&T Style"), p.RTFReadMVZ);
    BRTFLemmata = PrefsCheck(page, "BRTFLemmata", tr("Export &Lemmata"), p.RTFLemmata);
    BRTFCellsAsTabs = PrefsCheck(page, "BRTFCellsAsTabs", tr("T&able Rows as Tabs"), p.RTFTableCellsAsTabs);

    GBCET = new QGroupBox(tr("CET Style"), page);
    GBCET->setObjectName(QStringLiteral("GBCET"));
    LBCET = new QListWidget(GBCET);
    LBCET->setObjectName(QStringLiteral("LBCET"));
    ECET = new QLineEdit(GBCET);
    ECET->setObjectName(QStringLiteral("ECET"));
    // At most one character can be entered, as each CET entry stands for a single letter.
    ECET->setMaxLength(1);
    // Needs LBCET to exist, and runs before the connections below so that filling the list does
    // not call LBCETClick.
    FillLBCET();
    connect(LBCET, &QListWidget::currentRowChanged, this, &TPreferencesDlg::LBCETClick);
    connect(ECET, &QLineEdit::textChanged, this, &TPreferencesDlg::ECETChange);
    // One slot serves all seven boxes. The clicked signal comes only from the user and not from
    // setChecked, so code can change a box without calling the slot again.
    for (QCheckBox* box : {BCET, BRTFUseColors, BRTFFootnotesToLemma, BRTFEndnotesToLemma, BRTFNotesAfterFirstWord,
                           BRTFLemmata, BRTFCellsAsTabs})
        connect(box, &QCheckBox::clicked, this, &TPreferencesDlg::BCETClick);
    // The boxes got their state without a click, so the slot is run once to bring the page in line
    // with the loaded preferences.
    BCETClick();

    auto* cetLayout = new QHBoxLayout(GBCET);
    cetLayout->addWidget(LBCET);
    auto* newValue = new QVBoxLayout;
    auto* newValueLabel = new QLabel(tr("&New Value"), GBCET);
    newValueLabel->setBuddy(ECET);
    newValue->addWidget(newValueLabel);
    newValue->addWidget(ECET);
    newValue->addStretch();
    cetLayout->addLayout(newValue);

    auto* grid = new QGridLayout;
    auto* footLabel = new QLabel(tr("&Footnotes to"), page);
    footLabel->setBuddy(CBFootnotes);
    auto* endLabel = new QLabel(tr("&Endnotes to"), page);
    endLabel->setBuddy(CBEndnotes);
    grid->addWidget(footLabel, 0, 0);
    grid->addWidget(CBFootnotes, 0, 1);
    grid->addWidget(BRTFFootnotesToLemma, 0, 2);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(CBEndnotes, 1, 1);
    grid->addWidget(BRTFEndnotesToLemma, 1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    for (QWidget* box : std::initializer_list<QWidget*>{BRTFNotesAfterFirstWord, BRTFUseColors, BRTFCellsAsTabs,
                                                         BRTFLemmata, BCET, GBCET})
        layout->addWidget(box);
    layout->addStretch();
    return page;
}

// Writes the RTF page back. The two targets are saved as combo indices, 0 for "None" and 1 to 12
// for the numbered entries, and are left alone when nothing is selected.
void TPreferencesDlg::StoreRTF()
{
    TPreferences& p = Preferences();
    if (CBFootnotes->currentIndex() >= 0)
        p.RTFFootnotes = CBFootnotes->currentIndex();
    if (CBEndnotes->currentIndex() >= 0)
        p.RTFEndnotes = CBEndnotes->currentIndex();
    p.RTFUseColors = BRTFUseColors->isChecked();
    p.RTFFootnotesToLemmata = BRTFFootnotesToLemma->isChecked();
    p.RTFEndnotesToLemmata = BRTFEndnotesToLemma->isChecked();
    p.RTFFootnoteAtStart = BRTFNotesAfterFirstWord->isChecked();
    // The box for the CET style is kept in the field RTFReadMVZ, the same one MakeRTFPage reads.
    p.RTFReadMVZ = BCET->isChecked();
    p.RTFLemmata = BRTFLemmata->isChecked();
    p.RTFTableCellsAsTabs = BRTFCellsAsTabs->isChecked();
    // The letters are taken from FLetters and not from the list or the line edit, so an edit on
    // the page counts only once it has reached FLetters.
    p.RTFNotes = FLetters.Notes();
    p.RTFApparatus = FLetters.Apparatus();
}

// Builds the HTML page. Its seven panels all show the same background, HTMLBg, and differ in the
// text colour, which is the preference each one stands for.
QWidget* TPreferencesDlg::MakeHTMLPage()
{
    const TPreferences& p = Preferences();
    auto* page = new QWidget(this);
    PHTMLText = PrefsPanel(page, "PHTMLText", p.HTMLBg, p.HTMLText);
    PHTMLLinks = PrefsPanel(page, "PHTMLLinks", p.HTMLBg, p.HTMLLinks);
    PHTMLActLinks = PrefsPanel(page, "PHTMLActLinks", p.HTMLBg, p.HTMLActLinks);
    PHTMLOldLinks = PrefsPanel(page, "PHTMLOldLinks", p.HTMLBg, p.HTMLVisitedLinks);
    PHTMLRef = PrefsPanel(page, "PHTMLRef", p.HTMLBg, p.HTMLReferences);
    PHTMLSigla = PrefsPanel(page, "PHTMLSigla", p.HTMLBg, p.HTMLSigla);
    PHTMLChapter = PrefsPanel(page, "PHTMLChapter", p.HTMLBg, p.HTMLChapters);
    BHTMLBg = PrefsButton(page, "BHTMLBg", tr("&Background"));
    BHTMLText = PrefsButton(page, "BHTMLText", tr("&Text"));
    BHTMLLinks = PrefsButton(page, "BHTMLLinks", tr("&Links"));
    BHTMLActiveLinks = PrefsButton(page, "BHTMLActiveLinks", tr("&Active Links"));
    BHTMLOldLinks = PrefsButton(page, "BHTMLOldLinks", tr("&Visited Links"));
    BHTMLRef = PrefsButton(page, "BHTMLRef", tr("R&eferences"));
    BHTMLSigla = PrefsButton(page, "BHTMLSigla", tr("&Sigla"));
    BHTLChapter = PrefsButton(page, "BHTLChapter", tr("Cha&pter"));
    // These three boxes have no caption; they get their meaning from the row in which the loop
    // below places them, next to the button and panel of the same colour.
    BColorRef = PrefsCheck(page, "BColorRef", QString(), p.HTMLReferencesColored);
    BColorSigla = PrefsCheck(page, "BColorSigla", QString(), p.HTMLSiglaColored);
    BColorChapters = PrefsCheck(page, "BColorChapters", QString(), p.HTMLChaptersColored);
    RGHTMLSplitFiles = PrefsRadioGroup(page, "RGHTMLSplitFiles", tr("Spl&it files"),
                                       {"Never", "at Chapters", "at Page-Breaks"}, p.HTMLSingleFiles);
    CBHTMLFrames = PrefsCheck(page, "CBHTMLFrames", tr("Use &Frames"), p.HTMLFrames);
    BHTMLNoNamedEntities = PrefsCheck(page, "BHTMLNoNamedEntities", tr("&No named entities"), p.HTMLNoNamedEntities);

    // The background belongs to all the panels and has no panel of its own, so its button gets a
    // separate slot and sits alone in row 0.
    connect(BHTMLBg, &QPushButton::clicked, this, &TPreferencesDlg::BHTMLBgClick);
    auto* grid = new QGridLayout;
    grid->addWidget(BHTMLBg, 0, 0);
    // One entry per grid row. The third pointer is null for colours that have no box to switch
    // them on or off, and the loop then leaves that cell empty.
    const struct {
        QPushButton* button;
        QLabel* panel;
        QCheckBox* colored;
    } rows[] = {{BHTMLText, PHTMLText, nullptr},      {BHTMLLinks, PHTMLLinks, nullptr},
                {BHTMLActiveLinks, PHTMLActLinks, nullptr}, {BHTMLOldLinks, PHTMLOldLinks, nullptr},
                {BHTMLRef, PHTMLRef, BColorRef},       {BHTMLSigla, PHTMLSigla, BColorSigla},
                {BHTLChapter, PHTMLChapter, BColorChapters}};
    // Starts at 1 because row 0 holds the background button; the seven entries fill rows 1 to 7.
    int32_t row = 1;
    for (const auto& r : rows) {
        QLabel* panel = r.panel;
        // Captures a copy of the pointer, since r refers to a local array that no longer exists
        // when the button is clicked. The role is always WindowText, as the background is changed
        // by BHTMLBgClick.
        connect(r.button, &QPushButton::clicked, this, [this, panel] { ChoosePanelColor(panel, QPalette::WindowText); });
        grid->addWidget(r.button, row, 0);
        grid->addWidget(r.panel, row, 1);
        if (r.colored != nullptr)
            grid->addWidget(r.colored, row, 2);
        ++row;
    }
    auto* right = new QVBoxLayout;
    right->addWidget(RGHTMLSplitFiles);
    right->addWidget(CBHTMLFrames);
    right->addWidget(BHTMLNoNamedEntities);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(right);
    return page;
}

// Writes the HTML page back; apart from the shared background, each colour is the text colour of
// its own panel.
void TPreferencesDlg::StoreHTML()
{
    TPreferences& p = Preferences();
    // The common background is read from PHTMLText alone, so a new background has to be set on
    // that panel to be saved.
    p.HTMLBg = PanelColorRef(PHTMLText, QPalette::Window);
    p.HTMLText = PanelColorRef(PHTMLText, QPalette::WindowText);
    p.HTMLLinks = PanelColorRef(PHTMLLinks, QPalette::WindowText);
    p.HTMLActLinks = PanelColorRef(PHTMLActLinks, QPalette::WindowText);
    p.HTMLVisitedLinks = PanelColorRef(PHTMLOldLinks, QPalette::WindowText);
    p.HTMLReferences = PanelColorRef(PHTMLRef, QPalette::WindowText);
    p.HTMLSigla = PanelColorRef(PHTMLSigla, QPalette::WindowText);
    p.HTMLChapters = PanelColorRef(PHTMLChapter, QPalette::WindowText);
    p.HTMLReferencesColored = BColorRef->isChecked();
    p.HTMLSiglaColored = BColorSigla->isChecked();
    p.HTMLChaptersColored = BColorChapters->isChecked();
    // The index is stored as it is: 0 for never, 1 for a split at chapters and 2 for a split at
    // page breaks.
    StoreRadioIndex(RGHTMLSplitFiles, p.HTMLSingleFiles);
    p.HTMLFrames = CBHTMLFrames->isChecked();
    p.HTMLNoNamedEntities = BHTMLNoNamedEntities->isChecked();
}
