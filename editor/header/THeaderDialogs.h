#pragma once

#include <QByteArray>
#include <memory>

class QWidget;
class TDateiFormat;

// The dialogs the header and footer window opens whose windows come with
// other work: until those install theirs, each says that its command is
// not available and cancels. Tests install scripted ones.
class THeaderDialogs {
public:
    virtual ~THeaderDialogs() = default;

    // The header reference dialog over the reference's parameter text
    // (empty for a new one); on OK Text holds the complete reference tag.
    virtual bool HeaderReferenceDialog(QWidget* Owner, TDateiFormat& Format, QByteArray& Text);

    static THeaderDialogs& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<THeaderDialogs> dialogs);
};
