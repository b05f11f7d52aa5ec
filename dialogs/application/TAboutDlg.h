#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

// The about box: product name, icon, the build's version and word size,
// the date of the last update and the libraries the program uses, whose
// notices scroll up through their panel and start again at its bottom.
class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int ScrollIntervalMs = 100;

    explicit TAboutDlg(QWidget* AOwner);

    // "10.4.0.0 - 64bit": four numbers as a file version has them.
    static QString VersionText();
    // The libraries with their notices, one line each.
    static QStringList Acknowledgements();

    // One step of the scroll: one pixel up, back to the bottom once the
    // whole text has left the top.
    void Timer1Timer();

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* LLastUpdate = nullptr;
    QWidget* PAck = nullptr;
    QLabel* EAcknowledgements = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* HelpBtn = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PlaceAtBottom();
};
