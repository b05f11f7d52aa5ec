#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct TSiglum;

// "Mss Grouping Rules": the rules text of one siglum. OK (also Ctrl+Enter
// in the memo) stores the memo in the legacy code page; Esc and Cancel
// leave the rules as they were. "Create New Simple Rules" fills the memo
// from the simple-groups dialog; only OK stores it.
class TMssRulesDlg : public QDialog {
    Q_OBJECT
public:
    TMssRulesDlg(QWidget* owner, TSiglum& sig);

    QPlainTextEdit* MRules = nullptr;
    QPushButton* BSimpleRules = nullptr;
    QPushButton* BOK = nullptr;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BSimpleRulesClick();

    TSiglum& FSig;
};
