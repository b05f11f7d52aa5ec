#pragma once

#include "editor/textops/TTextOpsDialogs.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TDatei;
class TFrameSorting;

// "Sort Paragraphs": the direction and the sorting options with which a
// window sorts its selected paragraphs. The options travel as one text in
// "Preferences"/"SortParagraphs": "D" + the direction index + "|" + the
// sorting frame's own entries. After OK the dialog stays alive, hidden,
// as the window's sort choice: it keys each paragraph's text.
class TSortParagraphsDlg : public QDialog, public TSortChoice {
    Q_OBJECT
public:
    TSortParagraphsDlg(QWidget* AOwner, TDatei* ADatei);

    // The direction index of an options text: the number after the last
    // "D" (or "d") entry; 0 ascending when there is none.
    static int32_t DirectionOf(const QByteArray& Options);
    QByteArray OptionsText() const;

    TFrameSorting& Sorting() override { return *FrameSorting; }
    QByteArray SortKey(const QString& Text) override;
    bool Descending() const override;

    void accept() override;

    QGroupBox* RGDirection = nullptr;
    QButtonGroup* Direction = nullptr;  // 0 ascending, 1 descending
    QRadioButton* RBAscending = nullptr;
    QRadioButton* RBDescending = nullptr;
    TFrameSorting* FrameSorting = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BuildControls();
    void LoadOptions();
};

// The dialog run modally for the window Owner; after OK the hidden dialog
// is the sort choice, none after Cancel.
std::unique_ptr<TSortParagraphsDlg> ExecuteSortParagraphsDlg(QWidget* Owner, TDatei* D);
