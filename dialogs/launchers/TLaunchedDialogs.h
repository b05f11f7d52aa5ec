#pragma once

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QWidget;
class TDateiFormat;

// The kinds of part the part-number dialog chooses among.
constexpr int32_t NotesPartKind = 2;
constexpr int32_t ApparatusPartKind = 3;

// The dialogs behind launchers whose dialog classes come with later work:
// the part-number dialog and the sigla window. Until a window system installs
// its own, the part-number dialog cancels and no sigla window exists. Held
// by the application context; tests install recording fakes.
class TLaunchedDialogs {
public:
    virtual ~TLaunchedDialogs() = default;

    // "Show ": one of Count parts of a kind (2 notes, 3 apparatus), starting
    // on Selected; the chosen number on OK, else 0.
    virtual int32_t AppNotNrDialog(QWidget* Owner, int32_t Count, int32_t Kind, int32_t Selected) { return 0; }

    // The sigla window, of which there is at most one.
    virtual bool SiglaWindowExists() { return false; }
    virtual void BringUpSiglaWindow() {}
    // Shown modeless, owned by Owner, freed when it closes.
    virtual void ShowSiglaWindow(QWidget* Owner, TDateiFormat& Format, uint32_t Selection) {}
    // Shown modally; true when it closed with OK.
    virtual bool ExecuteSiglaWindow(QWidget* Owner, TDateiFormat& Format, uint32_t Selection) { return false; }
};

TLaunchedDialogs& LaunchedDialogs();
void SetLaunchedDialogs(std::unique_ptr<TLaunchedDialogs> dialogs);
