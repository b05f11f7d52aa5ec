#pragma once

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>

// How a language of the hyphenation mechanisms dialog is marked: the name
// is bold for a plug-in library or TeX patterns; a short mark in the
// mechanism's colour stands at the left edge ("OOo" green for a dictionary
// found automatically, "DLL" red, "TeX" blue; none without mechanism),
// bold when automatic hyphenation is on.
struct THyphMark {
    bool NameBold = false;
    QString Text;  // empty: no mark
    QColor Color;
    bool Bold = false;
};

// Of the definition the hyphenation service holds now; asking changes
// nothing in the service.
THyphMark HyphMarkOf(int32_t langID);

// Draws the items of the language list: the language id is the item's
// Qt::UserRole data.
class THyphLangDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int32_t NameIndent = 30;  // pixels

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
