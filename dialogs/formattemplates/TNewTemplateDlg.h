#pragma once

#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QLineEdit;

// "New Template": the kind (0 paragraph, 1 font, 2 margin template) and
// the name of a template to add. OK writes both to the caller's variables.
class TNewTemplateDlg : public QDialog {
    Q_OBJECT
public:
    TNewTemplateDlg(QWidget* AOwner, QString& AName, int32_t& ATyp);

    void OKButtonClick();

    QButtonGroup* RGType = nullptr;
    QLineEdit* EName = nullptr;

private:
    QString& FName;
    int32_t& FTyp;
};
