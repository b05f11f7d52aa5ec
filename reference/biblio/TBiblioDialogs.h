#pragma once

#include <QString>
#include <memory>

class TBiblio;

// The dialogs the bibliography engine opens: the settings of a
// bibliography, and the authorisation of an online library (shows where
// the user grants access and takes the verification code). Until the
// program installs its own, the settings are accepted as they stand and
// the authorisation is cancelled.
class TBiblioDialogs {
public:
    virtual ~TBiblioDialogs() = default;

    // True when closed with OK; the dialog edits B in place.
    virtual bool Settings(TBiblio& B) { return true; }
    // Caption names the library; on OK true with the code.
    virtual bool Authorize(const QString& caption, const QString& address, QString& code) { return false; }

    static TBiblioDialogs& Current();
    // None puts the default back.
    static void Install(std::unique_ptr<TBiblioDialogs> dialogs);
};
