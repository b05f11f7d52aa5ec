#pragma once

#include "dialogs/formattemplates/TTemplateTabDialogs.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>

class TDateiFormat;
struct TAbsatz;

// Records which dialog the tab opened; the answers are the test's.
class TRecordingTemplateDialogs : public TTemplateTabDialogs {
public:
    bool NewTemplate(QWidget*, QString& Name, int32_t& Kind) override;
    bool Absatz(QWidget*, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType) override;
    bool Schrift(QWidget*, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) override;
    bool MarginData(QWidget*, TDatei*, TMargin& Margin) override;
    void ImportTemplates(QWidget*, TDateiFormat& Frm, TDateiFormat& ImpFrm) override;
    void Hierarchy(QWidget*, TDateiFormat&) override { Calls << "Hierarchy"; }
    void TemplateSpacing(QWidget*, TDateiFormat&) override { Calls << "Spacing"; }

    QStringList Calls;
    std::deque<std::pair<QString, int32_t>> NewNames;  // empty: Cancel
    std::function<bool(TAbsatz&)> OnAbsatz;            // none: Cancel
    std::function<bool(TSchrift&)> OnSchrift;          // none: Cancel
    std::function<void(TDateiFormat&, TDateiFormat&)> OnImport;
};

// The recording dialogs, installed for the test's context; the object
// stays the context's.
TRecordingTemplateDialogs& InstallRecordingTemplateDialogs();

// A paragraph format in its text form, for comparisons that show values.
QByteArray AbsText(TDateiFormat& f, const TAbsatz& abs);
