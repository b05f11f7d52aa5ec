#pragma once

#include "dialogs/templates/TSaveTemplateModel.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Save As Document Template": the templates already there, and the name
// for the new one. On OK the model's Name holds it.
class TSaveTemplateDlg : public QDialog {
    Q_OBJECT
public:
    TSaveTemplateDlg(QWidget* AOwner, const QString& folder);
    ~TSaveTemplateDlg() override;
    TSaveTemplateModel& Model() { return FModel; }

    QListWidget* LV = nullptr;
    QLineEdit* EName = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void ItemChosen(QListWidgetItem* item);
    void TakeName();

    TSaveTemplateModel FModel;
};

// Runs the dialog; false on Cancel, else Name holds the name.
bool ExecuteSaveTemplateDlg(QWidget* AOwner, QString& Name);
