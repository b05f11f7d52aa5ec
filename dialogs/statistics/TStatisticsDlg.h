#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDatei;
struct TStatisticsRow;

// The "Statistics" dialog: the figures of every part of one document, over
// its stored text ("Edited") and over the text the page layout prints
// ("Printed"), each with a total row. A page is counted when first shown;
// only the check boxes count the "Edited" page again. Row labels are the
// grid's vertical header, column titles its horizontal header; the data
// cells hold the figures.
class TStatisticsDlg : public QDialog {
    Q_OBJECT
public:
    TStatisticsDlg(QWidget* AOwner, TDatei& ADatei);

    // What the "Edited" page includes, from the check boxes.
    uint8_t HiddenState() const;
    QTableWidget* ActiveGrid() const;
    // The active grid's selection (all figures without one), each cell
    // followed by a TAB, each row by CR LF.
    QString CopyText() const;

    // Event handlers, as the controls call them.
    void PCStatChange();
    void BHiddenClick();
    void MICopyClick();
    // Escape closes with OK, the dialog's only answer.
    void reject() override { QDialog::accept(); }

    QTabWidget* PCStat = nullptr;
    QWidget* TSEdited = nullptr;
    QWidget* TSPrinted = nullptr;
    QTableWidget* SGStatEdited = nullptr;
    QTableWidget* SGStatPrinted = nullptr;
    QCheckBox* BHidden = nullptr;
    QCheckBox* BCommands = nullptr;
    QCheckBox* BNoReferences = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QMenu* PMStat = nullptr;
    QAction* MICopy = nullptr;

private:
    void BuildEditedPage();
    void BuildPrintedPage();
    void BuildButtons();
    QTableWidget* NewGrid(QWidget* Page);
    void CountPage();
    static void AddRow(QTableWidget& Grid, const TStatisticsRow& Row);

    TDatei& D;  // not owned
    std::array<bool, 2> Counted{};  // per page
};
