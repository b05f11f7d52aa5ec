/*
 * Adds signals for in-place editing and the Delete key to the base list.
 */
#include "dialogs/templates/TTemplateListView.h"

#include <QKeyEvent>

TTemplateListView::TTemplateListView(QWidget* parent) : QListWidget(parent)
{
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

bool TTemplateListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QListWidget::edit(index, trigger, event);
    // Qt also calls edit for events that open no editor; those are not reported.
    if (editing)
        emit EditStarted();
    return editing;
}

void TTemplateListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QListWidget::closeEditor(editor, hint);
    emit EditEnded();
}

void TTemplateListView::keyPressEvent(QKeyEvent* event)
{
    // During an edit the key must not ask to delete the template.
    if (event->key() == Qt::Key_Delete && state() != EditingState) {
        emit DeleteRequested();
        return;
    }
    QListWidget::keyPressEvent(event);
}
