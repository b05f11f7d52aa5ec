#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;
class TDatei;
class TDCFile;
class TDateiFormat;
struct TAbsatz;
struct TMargin;
struct TSchrift;

// The dialogs and pickers the format commands open: each edits what it is
// given and answers true on OK. The defaults cancel every dialog, so a
// program without its dialogs changes nothing; the windowed start installs
// the real ones and tests install scripted fakes.
class TFormatDialogs {
public:
    virtual ~TFormatDialogs() = default;

    virtual bool FontDialog(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed)
    {
        return false;
    }
    virtual bool ParagraphDialog(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType)
    {
        return false;
    }
    virtual bool TabsDialog(QWidget* Owner, TAbsatz& Absatz, bool DelTabs) { return false; }
    virtual bool MarginDialog(QWidget* Owner, TDatei& D, TMargin& Margin) { return false; }
    // Edits the part's own settings in place.
    virtual bool PartSettingsDialog(QWidget* Owner, TDCFile& Part) { return false; }
    // Name in: the template to preselect (empty: the first entry); out: the one chosen.
    virtual bool FontTemplatePicker(QWidget* Owner, TDateiFormat& Format, QString& Name) { return false; }
    virtual bool ParagraphTemplatePicker(QWidget* Owner, TDateiFormat& Format, QString& Name) { return false; }

    static TFormatDialogs& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TFormatDialogs> dialogs);
};
