/*
 * Puts the template model on screen and turns clicks into model steps. The constructor builds the
 * controls and the menu, connects them, then fills the tab for the first time. A user action runs
 * one model method through Step, after which the whole tab is filled again from the model, so the
 * widgets never have to be patched one by one. FKinds is shared state: FillLists replaces its
 * contents and the item delegates of both lists read it whenever they paint.
 */
#include "dialogs/formattemplates/TTemplatesTab.h"

#include "dialogs/formatdescription/FormatDescription.h"
#include "dialogs/formatdescription/ListItemDrawing.h"
#include "dialogs/formatdescription/TItemCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Each item carries the mark of its kind; Offset items lead without one.
class TTemplateKindDelegate : public QStyledItemDelegate {
public:
    // The box becomes the delegate's QObject parent and so deletes it. The kinds are taken by
    // reference, not copied, so a later refill of the vector is seen at the next paint.
    TTemplateKindDelegate(QComboBox& box, const std::vector<int32_t>& kinds, int32_t offset)
        : QStyledItemDelegate(&box), FBox(box), FKinds(kinds), FOffset(offset)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // With offset 1, row 0 gives -1 and is drawn with kind 0, while row 3 takes FKinds[2]. The
        // range check also covers a row beyond the end of the vector.
        const int32_t i = index.row() - FOffset;
        const int32_t kind = i >= 0 && i < int32_t(FKinds.size()) ? FKinds[size_t(i)] : 0;
        TItemCanvas canvas(*painter, option.rect);
        DrawTemplateItem(FBox, canvas.DC(), index.row(), option.rect, ItemStateOf(option), kind);
    }

private:
    QComboBox& FBox;
    const std::vector<int32_t>& FKinds;
    int32_t FOffset;
};

}  // namespace

TTemplatesTab::TTemplatesTab(QWidget* parent, TFormatDlgModel& dlg) : QWidget(parent), FModel(dlg, this)
{
    // The order matters: the menu needs BOrganize as its parent, and Connect needs every button
    // and action to exist, because the member pointers are null until then.
    BuildControls();
    BuildOrganizeMenu();
    Connect();
    RefreshTemplateTab();
}

void TTemplatesTab::BuildControls()
{
    auto* grid = new QGridLayout(this);
    CBTemplate = new QComboBox(this);
    CBBasedOn = new QComboBox(this);
    for (QComboBox* box : {CBTemplate, CBBasedOn}) {
        box->setMaxVisibleItems(20);
        box->setMinimumContentsLength(24);
    }
    // The last argument is the number of leading rows without a kind. It must match FillLists,
    // which puts one empty row at the top of CBBasedOn.
    CBTemplate->setItemDelegate(new TTemplateKindDelegate(*CBTemplate, FKinds, 0));
    CBBasedOn->setItemDelegate(new TTemplateKindDelegate(*CBBasedOn, FKinds, 1));
    auto* templateLabel = new QLabel(tr("&Template"), this);
    templateLabel->setBuddy(CBTemplate);
    auto* basedOnLabel = new QLabel(tr("&Based On"), this);
    basedOnLabel->setBuddy(CBBasedOn);
    BTemplateShowAll = new QCheckBox(tr("Sho&w Inherited Formats"), this);
    BTemplatesKeepFormats = new QCheckBox(tr("Keep Formats"), this);
    BTemplatesKeepFormats->setChecked(true);
    TemplateFormatShow = new QPlainTextEdit(this);
    TemplateFormatShow->setReadOnly(true);
    grid->addWidget(templateLabel, 0, 0);
    grid->addWidget(CBTemplate, 0, 1);
    grid->addWidget(BTemplateShowAll, 0, 2);
    grid->addWidget(basedOnLabel, 1, 0);
    grid->addWidget(CBBasedOn, 1, 1);
    grid->addWidget(BTemplatesKeepFormats, 1, 2);
    grid->addWidget(TemplateFormatShow, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    // Takes the member pointer by reference and sets it, so the order of the calls below is also
    // the order of the buttons from left to right.
    const auto button = [&](QPushButton*& b, const QString& caption) {
        b = new QPushButton(caption, this);
        buttons->addWidget(b);
    };
    button(BAdd, tr("&New"));
    button(BDelete, tr("Delete"));
    button(BParagraph, tr("&Paragraph"));
    button(BFont, tr("&Font"));
    button(BTabs, tr("T&abs"));
    button(BAbschnitt, tr("&Section"));
    button(BSettings, tr("S&ettings"));
    button(BOrganize, tr("&Organize >"));
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
}

void TTemplatesTab::BuildOrganizeMenu()
{
    // QPushButton::setMenu does not take ownership, so the parent given here is what deletes the
    // menu.
    PMOrganize = new QMenu(BOrganize);
    MIRename = PMOrganize->addAction(tr("&Rename template..."));
    MICopyFrom = PMOrganize->addAction(tr("&Copy template format from..."));
    PMOrganize->addSeparator();
    MITemplateSpacing = PMOrganize->addAction(tr("&Extended template spacing..."));
    PMOrganize->addSeparator();
    MIImportTemplates = PMOrganize->addAction(tr("&Import templates..."));
    MIDeleteUnused = PMOrganize->addAction(tr("&Delete unused templates"));
    PMOrganize->addSeparator();
    MIReplaceFont = PMOrganize->addAction(tr("Replace &Font..."));
    MIHierarchy = PMOrganize->addAction(tr("Display paragraph template hierarchy..."));
    // A button with a menu pops it up below itself.
    BOrganize->setMenu(PMOrganize);
}

// Refreshes whatever the step did. When CBBasedOnChange refuses a parent, its result is not looked
// at: the refresh simply sets CBBasedOn back to the parent the model still has.
template <class TStep>
void TTemplatesTab::Step(TStep step)
{
    step();
    RefreshTemplateTab();
}

void TTemplatesTab::Connect()
{
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // refilling the lists cannot start another step.
    connect(CBTemplate, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { Step([&] { FModel.CBTemplateChange(index); }); });
    connect(CBBasedOn, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        Step([&] { FModel.CBBasedOnChange(index, BTemplatesKeepFormats->isChecked()); });
    });
    // The flag is copied to the model for the dialogs it opens; the description on the tab reads
    // the check box itself.
    connect(BTemplateShowAll, &QCheckBox::toggled, this, [this](bool on) {
        FModel.ShowAll = on;
        RefreshTemplateTab();
    });
    // One helper serves buttons and actions alike. The inner lambda takes no argument, so the
    // checked flag both signals carry is dropped.
    const auto on = [this](auto* sender, auto signal, void (TTemplateTabModel::*step)()) {
        connect(sender, signal, this, [this, step] { Step([&] { (FModel.*step)(); }); });
    };
    on(BAdd, &QPushButton::clicked, &TTemplateTabModel::BAddClick);
    on(BDelete, &QPushButton::clicked, &TTemplateTabModel::BDeleteClick);
    on(BParagraph, &QPushButton::clicked, &TTemplateTabModel::BParagraphClick);
    on(BFont, &QPushButton::clicked, &TTemplateTabModel::BFontClick);
    on(BTabs, &QPushButton::clicked, &TTemplateTabModel::BTabsClick);
    on(BAbschnitt, &QPushButton::clicked, &TTemplateTabModel::BAbschnittClick);
    on(BSettings, &QPushButton::clicked, &TTemplateTabModel::BSettingsClick);
    on(MIRename, &QAction::triggered, &TTemplateTabModel::BRenameClick);
    on(MICopyFrom, &QAction::triggered, &TTemplateTabModel::BCopyFromClick);
    on(MITemplateSpacing, &QAction::triggered, &TTemplateTabModel::MITemplateSpacingClick);
    on(MIImportTemplates, &QAction::triggered, &TTemplateTabModel::MIImportTemplatesClick);
    on(MIDeleteUnused, &QAction::triggered, &TTemplateTabModel::BDeleteUnusedClick);
    on(MIReplaceFont, &QAction::triggered, &TTemplateTabModel::MIReplaceFontClick);
    on(MIHierarchy, &QAction::triggered, &TTemplateTabModel::MIParaVrlHierarchyClick);
}

void TTemplatesTab::RefreshTemplateTab()
{
    // The model goes first, since its position may point past the end after a deletion. The lists
    // are filled before the format is shown, because filling clears the parent selection that
    // ShowTemplateFormat sets.
    FModel.Refresh();
    FillLists();
    ShowTemplateFormat();
    ShowButtons();
}

void TTemplatesTab::FillLists()
{
    const QStringList items = FModel.Items();
    FKinds = FModel.ItemKinds();
    // Clearing and filling change the current index several times; the blockers keep those passing
    // states from any listener until the function returns.
    QSignalBlocker quietTemplate(CBTemplate);
    QSignalBlocker quietBasedOn(CBBasedOn);
    CBTemplate->clear();
    CBTemplate->addItems(items);
    CBTemplate->setCurrentIndex(FModel.Index());
    CBBasedOn->clear();
    // Shifts every entry down by one, so the item at position 4 in CBTemplate is at position 5
    // here.
    CBBasedOn->addItem(QString());
    CBBasedOn->addItems(items);
}

void TTemplatesTab::ShowTemplateFormat()
{
    QSignalBlocker quiet(CBBasedOn);
    CBBasedOn->setCurrentIndex(FModel.BasedOnIndex());
    const TTemplateTabModel::TFormatView view = FModel.ShowTemplateFormat(BTemplateShowAll->isChecked());
    // A null paragraph format stands for an entry without one, such as a view with only a font.
    // The pointers lead into the local view and hold only during this call.
    ShowFormatDescription(TemplateFormatShow, QString(), QString(), view.HasAbs ? &view.Abs : nullptr, &view.Sch,
                          false, view.WithMargins);
}

void TTemplatesTab::ShowButtons()
{
    // New and Organize are not switched here, so the menu can be opened for every entry; of its
    // actions only Rename depends on the entry.
    const TTemplateTabModel::TButtons& b = FModel.Buttons();
    BParagraph->setEnabled(b.Paragraph);
    BFont->setEnabled(b.Font);
    BTabs->setEnabled(b.Tabs);
    BAbschnitt->setEnabled(b.Section);
    BSettings->setEnabled(b.Settings);
    BDelete->setEnabled(b.Delete);
    MIRename->setEnabled(b.Rename);
}
