#pragma once

#include "core/witnesses/TMs.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class TDateiFormat;

// A message box that shows a row of witnesses under its text, each as the
// sigla that stand for it alone (SiglaRowDrawing), else as its number. The
// text is at most 240 pixels wide and wraps; the row is drawn in FaceName
// (empty: the dialog's font). One button "OK" (also Esc).
class TMsgWithSiglaDlg : public QDialog {
    Q_OBJECT
public:
    TMsgWithSiglaDlg(QWidget* owner, const QString& text, const QString& caption, TDateiFormat& format,
                     std::vector<TMs> mss, const QString& faceName = QString());

    QLabel* LText = nullptr;
    QWidget* PaintBox = nullptr;
    QPushButton* BOK = nullptr;

protected:
    // The variant's buttons go where this one has its OK.
    TMsgWithSiglaDlg(QWidget* owner, const QString& text, const QString& caption, TDateiFormat& format,
                     std::vector<TMs> mss, const QString& faceName, bool yesCancel);
    QPushButton* BCancel = nullptr;
};

// The same with "Yes" (the result Accepted) and "Cancel".
class TMsgWithSiglaDlgYesCancel : public TMsgWithSiglaDlg {
    Q_OBJECT
public:
    TMsgWithSiglaDlgYesCancel(QWidget* owner, const QString& text, const QString& caption, TDateiFormat& format,
                              std::vector<TMs> mss, const QString& faceName = QString());
};
