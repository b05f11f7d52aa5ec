#pragma once

#include <QStyledItemDelegate>

class QComboBox;
class TDateiFormat;

// Draws the rows of a witness chooser as the document shows its sigla: each
// row holds the siglum's index in the format's list as its user data.
class TCollationSiglumDelegate : public QStyledItemDelegate {
public:
    TCollationSiglumDelegate(QComboBox* combo, TDateiFormat& format);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QComboBox* FCombo;
    TDateiFormat& FFormat;
};
