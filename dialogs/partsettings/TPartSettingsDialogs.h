#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;
struct TSchrift;

// The dialogs the part settings dialog opens: the font dialog, the
// reference options and the transliteration tables. Until the program
// installs the real ones they cancel and change nothing. Held by the
// application context; tests install recording fakes.
class TPartSettingsDialogs {
public:
    virtual ~TPartSettingsDialogs() = default;

    // True on OK, Schrift then changed. OpenType and AllowGrayed as
    // ExecuteSchriftDlg takes them.
    virtual bool Schrift(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) { return false; }
    // True on OK with the options and the raster of imposed bits changed.
    virtual bool ReferenceFlags(QWidget* Owner, uint32_t& Flags, uint32_t& Raster) { return false; }
    // True on OK, FileName then the table chosen.
    virtual bool Transliteration(QWidget* Owner, QString& FileName) { return false; }
};

// The running program's: the dialogs through their launchers.
class TWindowedPartSettingsDialogs : public TPartSettingsDialogs {
public:
    bool Schrift(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) override;
    bool ReferenceFlags(QWidget* Owner, uint32_t& Flags, uint32_t& Raster) override;
    bool Transliteration(QWidget* Owner, QString& FileName) override;
};

TPartSettingsDialogs& PartSettingsDialogs();
void SetPartSettingsDialogs(std::unique_ptr<TPartSettingsDialogs> dialogs);
