#pragma once

#include <QObject>

class THyphenationDlg;

// The keys of the hyphenation dialog, taken application-wide while the
// dialog exists, so that they act whichever of its buttons (or the window
// behind) has the focus: Left and Right move the caret, Up undoes, Down
// goes to the next line, the minus key of the main keyboard hyphenates.
// They act and are swallowed (press and release) only while the
// hyphenation panel is enabled; with the options open they reach the edits.
// Every other key passes.
class THyphenationKeys : public QObject {
public:
    explicit THyphenationKeys(THyphenationDlg& Dlg);
    ~THyphenationKeys() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THyphenationDlg& FDlg;
};
