/*
 * Shows the recently used fonts on top, then a separator, then all families. The recent list
 * belongs to the caller and is held by reference, so it must outlive the box, and choices made
 * here change it directly. Signals are blocked while the code itself alters the entries.
 */
#include "app/menustate/TFontNameBox.h"

const QString TFontNameBox::Separator = QStringLiteral("------------------------------------------------");

TFontNameBox::TFontNameBox(QStringList& recent, QWidget* parent) : QComboBox(parent), FRecent(recent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    setMaxVisibleItems(24);
    connect(this, qOverload<int>(&QComboBox::activated), this, &TFontNameBox::Chosen);
}

void TFontNameBox::FillFontNames(const QStringList& families)
{
    QSignalBlocker quiet(this);
    clear();
    addItems(families);
    // Both insertions go to the top, so the separator must come first for the recent fonts to end
    // up above it.
    insertItem(0, Separator);
    insertItems(0, FRecent);
    setCurrentIndex(-1);
}

// The recent fonts stand at the same positions in the list and the box.
void TFontNameBox::SelectRecentFont(const QString& name)
{
    QSignalBlocker quiet(this);
    // Runs backwards so that a removal does not shift the entries still to be looked at;
    // duplicates of the name go too.
    for (int32_t i = int32_t(FRecent.size()) - 1; i >= 0; --i) {
        if (FRecent[i] != name)
            continue;
        FRecent.removeAt(i);
        if (i < count())
            removeItem(i);
    }
    FRecent.insert(0, name);
    insertItem(0, name);
    while (FRecent.size() > MaxRecent) {
        FRecent.removeAt(MaxRecent);
        // List and box still agree at this position, so the oldest recent font is removed and not
        // the separator.
        if (MaxRecent < count())
            removeItem(MaxRecent);
    }
    setCurrentIndex(0);
}

void TFontNameBox::ShowNoFont()
{
    QSignalBlocker quiet(this);
    setCurrentIndex(-1);
}

void TFontNameBox::Chosen(int index)
{
    const QString name = index >= 0 ? itemText(index) : QString();
    if (name.isEmpty() || name == Separator)
        return;
    // The callback gets the name before the entries are reordered. The name is a copy, so the
    // removals that follow do not affect it.
    if (OnChoose)
        OnChoose(name);
    SelectRecentFont(name);
}
