/*
 * Edits consecutive groups of witnesses in a list, with a bracket and a percentage painted beside
 * each group. FGroups holds the state and the widgets only show it: a button, a selection or a
 * spin step changes FGroups, and Refresh then copies it back into the widgets. FRefreshing marks
 * that copying, so the signals it causes are not taken for user input. The rules text is built
 * from FGroups only when the dialog is accepted.
 */
#include "dialogs/sigla/TMssGroupsDlg.h"

#include "core/witnesses/TSiglum.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The bracket column at the right of each row: 51 pixels, the joining line
// 45 pixels from the edge, the tick to 40 and the percentage from 38.
constexpr int32_t BracketColumn = 51;
constexpr int32_t BracketLine = 45;
constexpr int32_t BracketTick = 40;
constexpr int32_t BracketText = 38;

// Paints a list row in two parts: the base class draws the text in a narrowed rectangle, then the
// bracket piece of that row is drawn in the column to its right. The groups are read from the
// dialog's object at each paint, so the view must be repainted after they change.
class TMssGroupsDelegate : public QStyledItemDelegate {
public:
    TMssGroupsDelegate(QObject* parent, const TMssGroups& groups) : QStyledItemDelegate(parent), FGroups(groups)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int32_t row = index.row();
        QStyleOptionViewItem textOption = option;
        textOption.rect.setRight(option.rect.right() - BracketColumn);
        QStyledItemDelegate::paint(painter, textOption, index);
        painter->save();
        // The column starts one pixel after the text ends: with a right edge of 299 the text stops
        // at 248 and the fill covers 249 to 299. It uses the base colour, so a selected row's
        // highlight stays out of the bracket column.
        painter->fillRect(QRect(option.rect.right() - BracketColumn + 1, option.rect.top(), BracketColumn,
                                option.rect.height()),
                          option.palette.base());
        painter->setPen(option.palette.color(QPalette::Text));
        const std::vector<TMssGroups::TGroup> groups = FGroups.Groups();
        const bool anyEnd = FGroups.SpinEnabled();
        for (const TMssGroups::TGroup& g : groups)
            if (row >= g.First && row <= g.Last)
                PaintGroupRow(*painter, option.rect, row, g, anyEnd);
        painter->restore();
    }

private:
    void PaintGroupRow(QPainter& p, const QRect& r, int32_t row, const TMssGroups::TGroup& g, bool anyEnd) const
    {
        const int32_t line = r.right() - BracketLine;
        // The line stops 4 pixels short at the outer ends of a group, leaving room for the slanted
        // corners; on inner rows it runs the full height, so the pieces join across rows.
        const int32_t top = row == g.First ? r.top() + 4 : r.top();
        const int32_t bottom = row == g.Last ? r.bottom() - 4 : r.bottom();
        if (row == g.First)
            p.drawLine(line - 6, r.top() + 1, line, top);
        if (row == g.Last)
            p.drawLine(line, bottom, line - 6, r.bottom() - 1);
        p.drawLine(line, top, line, bottom);
        // The middle row carries the tick and the percentage. Rows 2 to 5 give (2 + 5) / 2 = 3,
        // and a group of one row gives that row.
        if (row == (g.First + g.Last) / 2) {
            const int32_t mid = r.center().y();
            p.drawLine(line, mid, r.right() - BracketTick, mid);
            // When SpinEnabled() is false, the value stored for the last witness is shown instead
            // of the group's own.
            const uint8_t want = anyEnd ? g.Want : FGroups.Want(FGroups.Count() - 1);
            p.drawText(QRect(r.right() - BracketText, r.top(), BracketText, r.height()), Qt::AlignVCenter,
                       QString::number(want) + u'%');
        }
    }

    const TMssGroups& FGroups;
};

}  // namespace

TMssGroupsDlg::TMssGroupsDlg(QWidget* owner, TSiglum& sig, QByteArray& rules)
    : QDialog(owner), FSig(sig), FRules(rules), FGroups(sig)
{
    // The caller's text is emptied at once, so after a cancel it is empty and not the earlier
    // text.
    FRules.clear();
    setWindowTitle(QStringLiteral("Create Simple Mss Group Rules"));
    setObjectName(QStringLiteral("MssGroupsDlg"));
    auto* group = new QGroupBox(QStringLiteral("&Subgroups"), this);
    LBMss = new QListWidget(group);
    // A view does not take ownership of its delegate; the list as parent deletes it.
    LBMss->setItemDelegate(new TMssGroupsDelegate(LBMss, FGroups));
    SBWant = new QSpinBox(group);
    SBWant->setRange(0, 100);
    SBWant->setSuffix(QStringLiteral(" %"));
    BNewGroup = new QPushButton(QStringLiteral("&New Group"), group);
    BDeleteGroup = new QPushButton(QStringLiteral("Delete Group"), group);
    BUp = new QPushButton(QStringLiteral("&Up"), group);
    BDown = new QPushButton(QStringLiteral("&Down"), group);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("&Want %"), group));
    side->addWidget(SBWant);
    for (QPushButton* b : {BNewGroup, BDeleteGroup, BUp, BDown})
        side->addWidget(b);
    side->addStretch();
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(LBMss, 1);
    groupLayout->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(BNewGroup, &QPushButton::clicked, this, [this] { Act(&TMssGroups::NewGroup); });
    connect(BDeleteGroup, &QPushButton::clicked, this, [this] { Act(&TMssGroups::DeleteGroup); });
    connect(BUp, &QPushButton::clicked, this, [this] { Act(&TMssGroups::MoveUp); });
    connect(BDown, &QPushButton::clicked, this, [this] { Act(&TMssGroups::MoveDown); });
    connect(SBWant, &QSpinBox::valueChanged, this, &TMssGroupsDlg::SpinChanged);
    // Clearing the list and setting its row in Refresh also emit this signal; without the test
    // they would overwrite the current row in FGroups and call Refresh again.
    connect(LBMss, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FRefreshing) {
            FGroups.SetCurrent(row);
            Refresh();
        }
    });
    Refresh();
    resize(360, 320);
}

void TMssGroupsDlg::accept()
{
    FRules = FGroups.RulesText();
    QDialog::accept();
}

void TMssGroupsDlg::Act(void (TMssGroups::*action)())
{
    (FGroups.*action)();
    Refresh();
}

// The spin box shows the value of the group end it changes; each step goes
// to the groups as one step up or down.
void TMssGroupsDlg::SpinChanged(int value)
{
    if (FRefreshing)
        return;
    // Finds the first nonzero percentage at or below the current row. With 0, 0, 60, 0, 40 and row
    // 1 current, that is row 2 with 60; entering 65 then calls Spin(5).
    int32_t row = FGroups.Current();
    while (row < FGroups.Count() && FGroups.Want(row) == 0)
        ++row;
    // This must be the value Refresh put into the spin box, or the difference would be wrong; both
    // therefore use the same search, with the last row as fallback.
    const int32_t before = row < FGroups.Count() ? FGroups.Want(row) : FGroups.Want(FGroups.Count() - 1);
    FGroups.Spin(value - before);
    Refresh();
}

void TMssGroupsDlg::Refresh()
{
    FRefreshing = true;
    // Items are rebuilt only when the count differs; otherwise they stay and just get new texts.
    if (LBMss->count() != FGroups.Count()) {
        LBMss->clear();
        for (int32_t i = 0; i < FGroups.Count(); ++i)
            LBMss->addItem(QString());
    }
    // Moving a witness changes the order in FSig.Mss, so the texts are set again each time.
    for (int32_t i = 0; i < FGroups.Count(); ++i)
        LBMss->item(i)->setText(TMssGroups::RowText(FSig.Mss[size_t(i)]));
    LBMss->setCurrentRow(FGroups.Current());
    SBWant->setEnabled(FGroups.SpinEnabled());
    int32_t row = FGroups.Current();
    while (row < FGroups.Count() && FGroups.Want(row) == 0)
        ++row;
    // With no witnesses the fallback would ask for row -1, so the spin box is left alone.
    if (FGroups.Count() > 0)
        SBWant->setValue(row < FGroups.Count() ? FGroups.Want(row) : FGroups.Want(FGroups.Count() - 1));
    // Brackets and percentages are not item data, so a change to them alone would not make the
    // list repaint.
    LBMss->viewport()->update();
    FRefreshing = false;
}
