#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Chooses a transliteration definition: one of the "Translit" folder
// (where definitions are added and deleted) or one of the definition
// server's index, which is downloaded into the folder when the dialog
// closes with OK. The caller's string is the preset and receives the
// chosen name (empty when none is selected).
class TTransliterationDlg : public QDialog {
    Q_OBJECT
public:
    TTransliterationDlg(QWidget* AOwner, QString& FN);

    // The file chosen to add; empty for Cancel. Tests replace it.
    static std::function<QString(QWidget* owner)>& ChooseFileToAdd();

    void RGSourceClick();
    void AddFile1Click();
    void DeleteFile1Click();
    void accept() override;

    QLabel* Label1;
    QComboBox* CBTrans;
    QRadioButton* RBLocal;
    QRadioButton* RBInternet;
    QWidget* PButtons;
    QToolButton* BAdd;
    QToolButton* BDelete;
    QMenu* PMFiles;
    QWidget* PCopy;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

private:
    bool Local() const;
    void ShowLocal();
    QString Selected() const;
    void Select(const QString& name);
    bool FormCloseQuery();
    bool DownloadDefinition(const QString& name);

    QString& FN;
};
