#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// The settings section of the saved searches: one text value per name.
inline const QString SavedSearchesSection = QStringLiteral("SavedSearches");

// Names a text value of a settings section: saving writes the caller's
// text under the name typed (asking before an existing one is overwritten),
// loading reads the value of a listed name into it. A click on the delete
// picture or the dialog's free area deletes the named value after asking.
class TRegStringDlg : public QDialog {
    Q_OBJECT
public:
    TRegStringDlg(QWidget* AOwner, const QString& ATitle, const QString& ACaption, const QString& AKey,
                  const QString& ADefault, QString* AValue, bool ALoad);

    void BOKClick();
    void BDeleteClick();

    QLabel* LCaption = nullptr;
    QComboBox* CBNames = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;
    QLabel* Image1 = nullptr;  // the delete picture

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Key;
    QString* Value;  // the caller's
    bool Load;
};
