#pragma once

#include <memory>

class QWidget;
struct TSchrift;

// The dialogs the document format dialog opens whose classes come with
// other work: the font dialog. Until the program installs the real ones
// they cancel and change nothing. Held by the application context; tests
// install recording fakes.
class TFormatSubDialogs {
public:
    virtual ~TFormatSubDialogs() = default;

    // The font dialog on Schrift, offering OpenType features when asked;
    // true on OK with Schrift changed.
    virtual bool SchriftDlg(QWidget* Owner, TSchrift& Schrift, bool OpenType) { return false; }
};

// The running program's: the font dialog itself, without "not set" states,
// since the page number's font is always wholly set.
class TWindowedFormatSubDialogs : public TFormatSubDialogs {
public:
    bool SchriftDlg(QWidget* Owner, TSchrift& Schrift, bool OpenType) override;
};

TFormatSubDialogs& FormatSubDialogs();
void SetFormatSubDialogs(std::unique_ptr<TFormatSubDialogs> dialogs);
