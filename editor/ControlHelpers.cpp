/*
 * Works on controls handed in by the caller and keeps no state of its own. The enabling routines
 * build on each other, and colouring must follow enabling because it picks controls by their
 * current state. Custom colours live in a string list the caller passes; reading and writing share
 * one key builder and one line lookup, and the two bulk routines copy sixteen colours between that
 * list and Qt's colour dialog. Colour values are integers with red lowest, converted to and from
 * QColor only at the dialog.
 */
#include "editor/ControlHelpers.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

namespace {

bool IsInputControl(const QWidget* w)
{
    // QAbstractItemView takes in list, table and tree widgets alike; a null pointer fails every
    // cast and gives false.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w);
}

QString CustomColorKey(int32_t n)
{
    // n = 0 gives "ColorA", n = 15 gives "ColorP".
    return QStringLiteral("Color") + QChar(char16_t(65 + n));
}

// The line of the key, compared as the settings compare names: without case.
qsizetype LineOf(const QStringList& lines, const QString& key)
{
    // The first match wins, so with duplicate keys reading and writing still meet on the same
    // line. A line without "=" is compared whole.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].section(u'=', 0, 0).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

constexpr int32_t CustomColorCount = 16;

QMenu* MenuOf(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->menu();
    if (auto* button = qobject_cast<QToolButton*>(control))
        return button->menu();
    return nullptr;
}

// Colour values keep the platform's order: red in the low byte.
QColor FromColorValue(int32_t value)
{
    // The top byte is ignored: 0xFF8000 becomes red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t ToColorValue(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

}  // namespace

void PropagateEnabled(QWidget* container)
{
    const bool enabled = container->isEnabled();
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        // Qt remembers a child's own disabled state, so enabling the container alone would leave
        // such a child disabled. The explicit call overrides that, and after a disabling it means
        // the children need this routine again to come back. Child windows are skipped and keep
        // their state.
        child->setEnabled(enabled);
        PropagateEnabled(child);
    }
}

void ColorDisabledControls(QWidget* container, const QColor& color)
{
    for (QWidget* child : container->findChildren<QWidget*>()) {
        if (child->isEnabled() || !IsInputControl(child))
            continue;
        QPalette palette = child->palette();
        // Only the Disabled group changes, so the control returns to its normal background as soon
        // as it is enabled, without any reset.
        palette.setColor(QPalette::Disabled, QPalette::Base, color);
        child->setPalette(palette);
    }
}

void EnableControl(QWidget* container, bool enabled, const QColor& color)
{
    container->setEnabled(enabled);
    PropagateEnabled(container);
    ColorDisabledControls(container, color);
}

void HideDisabledMenuItems(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        // Visibility is set both ways, so a later call shows items again that have been enabled
        // since.
        action->setVisible(action->isEnabled());
        if (QMenu* sub = action->menu())
            HideDisabledMenuItems(sub);
    }
}

void PopupMenuBelow(QWidget* control)
{
    const QPoint below = control->mapToGlobal(QPoint(0, control->height()));
    // popup() returns at once, whereas exec() in the other branch blocks until the menu closes.
    if (QMenu* menu = MenuOf(control))
        menu->popup(below);
    else if (control->contextMenuPolicy() == Qt::ActionsContextMenu && !control->actions().isEmpty())
        QMenu::exec(control->actions(), below, nullptr, control);
}

namespace {

// The letter after the first single "&" of a menu title; "&&" is a
// literal ampersand.
QChar ControlHelpersAccessKey(const QString& title)
{
    // Stopping one short of the end keeps title[i + 1] valid, and a trailing "&" gives no key.
    // "A&&B &c" skips the pair and yields "C".
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != u'&')
            continue;
        if (title[i + 1] != u'&')
            return title[i + 1].toUpper();
        ++i;
    }
    return QChar();
}

}  // namespace

void SendMenuKey(QMenuBar* bar, QChar key)
{
    // A null key must stop here: a title without an access key also yields a null QChar and would
    // match it.
    if (bar == nullptr || key.isNull())
        return;
    const QChar wanted = key.toUpper();
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && action->menu() != nullptr
            && ControlHelpersAccessKey(action->text()) == wanted) {
            bar->setActiveAction(action);
            return;
        }
    }
}

void EnableGroupBox(QGroupBox* box, bool enabled)
{
    if (box == nullptr)
        return;
    box->setEnabled(enabled);
    // Deeper controls follow only through Qt's inherited state, so one disabled on its own inside
    // a nested container stays disabled, unlike with PropagateEnabled.
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

int32_t CheckedRadioIndex(const QGroupBox* box)
{
    int32_t index = 0;
    // The order is that of the child list, not of the layout; raising or lowering a widget changes
    // it. A label, an unchecked and a checked radio button give 1.
    for (const QObject* child : box->children()) {
        const auto* radio = qobject_cast<const QRadioButton*>(child);
        if (!radio)
            continue;
        if (radio->isChecked())
            return index;
        ++index;
    }
    return -1;
}

bool TryEditToInt(const QLineEdit* edit, int32_t& value)
{
    bool ok = false;
    const QString text = edit->text();
    // A leading "$" marks hexadecimal, read unsigned so that all 32 bits fit: "$FF" gives 255,
    // "$FFFFFFFF" gives -1. Decimal text outside the int32 range fails.
    value = text.startsWith(u'$') ? int32_t(text.mid(1).toUInt(&ok, 16)) : text.toInt(&ok, 10);
    if (!ok)
        value = 0;
    return ok;
}

bool AnyChecked(const QListWidget* list)
{
    // Partially checked items do not count as checked.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

void SetAllChecked(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void GridMoveRow(QTableWidget* grid, int32_t fromRow, int32_t toRow)
{
    const int rows = grid->rowCount();
    if (fromRow == toRow || fromRow < 0 || toRow < 0 || fromRow >= rows || toRow >= rows)
        return;
    QList<QTableWidgetItem*> cells;
    // The items must be taken out first, since removeRow deletes those still in the row. Empty
    // cells give null entries, which keep the column positions aligned.
    for (int col = 0; col < grid->columnCount(); ++col)
        cells.push_back(grid->takeItem(fromRow, col));
    QTableWidgetItem* header = grid->takeVerticalHeaderItem(fromRow);
    grid->removeRow(fromRow);
    // toRow is the final index, counted after the removal: moving row 1 of A B C D E to 3 leaves A
    // C D E, then A C D B E.
    grid->insertRow(toRow);
    for (int col = 0; col < grid->columnCount(); ++col)
        grid->setItem(toRow, col, cells[col]);
    if (header)
        grid->setVerticalHeaderItem(toRow, header);
}

void GridDeleteRow(QTableWidget* grid, int32_t row)
{
    if (row >= 0 && row < grid->rowCount())
        grid->removeRow(row);
}

int32_t GetCustomColor(const QStringList& customColors, int32_t n)
{
    const qsizetype line = LineOf(customColors, CustomColorKey(n));
    if (line < 0)
        return 0;
    const QString value = customColors[line].section(u'=', 1);
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const uint32_t color = value.toUInt(&ok, 16);
    // toUInt alone would also accept a "0x" prefix, a sign or surrounding blanks; this check turns
    // those into -1.
    const bool onlyHexDigits = std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    });
    return ok && onlyHexDigits ? int32_t(color) : -1;
}

void SetCustomColor(QStringList& customColors, int32_t n, int32_t color)
{
    const QString key = CustomColorKey(n);
    // The mask drops the top byte and the padding keeps six digits: 255 is stored as "0000FF".
    const QString line = key + u'=' + QString::number(uint32_t(color) & 0xFFFFFF, 16).toUpper()
                                          .rightJustified(6, u'0');
    const qsizetype at = LineOf(customColors, key);
    if (at >= 0)
        customColors[at] = line;
    else
        customColors.push_back(line);
}

void ApplyCustomColors(const QStringList& customColors)
{
    for (int32_t n = 0; n < CustomColorCount; ++n) {
        const int32_t value = GetCustomColor(customColors, n);
        // Any negative result, as from an unreadable value, shows as white; a missing or empty
        // entry is 0 and shows as black.
        QColorDialog::setCustomColor(n, FromColorValue(value < 0 ? 0xFFFFFF : value));
    }
}

void CollectCustomColors(QStringList& customColors)
{
    // Other lines of the list stay untouched, and keys not yet present are appended.
    for (int32_t n = 0; n < CustomColorCount; ++n)
        SetCustomColor(customColors, n, ToColorValue(QColorDialog::customColor(n)));
}

void CanvasFillRect(QPainter& canvas, const QRect& rect)
{
    canvas.fillRect(rect, canvas.brush());
}

void ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}
