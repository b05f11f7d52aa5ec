#pragma once

#include <QListWidget>

// The list of templates: items are renamed in place (F2 or the popup menu)
// and the Delete key asks to delete one. It tells when an in-place edit
// starts and ends, so the dialog can keep Return from closing it meanwhile.
class TTemplateListView : public QListWidget {
    Q_OBJECT
public:
    explicit TTemplateListView(QWidget* parent);

signals:
    void EditStarted();
    void EditEnded();
    void DeleteRequested();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
};
