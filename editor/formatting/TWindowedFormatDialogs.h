#pragma once

#include "editor/formatting/TFormatDialogs.h"

// The format dialogs of the running program, through their launchers, and
// the template pickers.
class TWindowedFormatDialogs : public TFormatDialogs {
public:
    bool FontDialog(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) override;
    bool ParagraphDialog(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType) override;
    bool TabsDialog(QWidget* Owner, TAbsatz& Absatz, bool DelTabs) override;
    bool MarginDialog(QWidget* Owner, TDatei& D, TMargin& Margin) override;
    bool PartSettingsDialog(QWidget* Owner, TDCFile& Part) override;
    // Name in: the template to preselect; out: the one chosen, U+0001 for "- Standard -".
    bool FontTemplatePicker(QWidget* Owner, TDateiFormat& Format, QString& Name) override;
    bool ParagraphTemplatePicker(QWidget* Owner, TDateiFormat& Format, QString& Name) override;
};
