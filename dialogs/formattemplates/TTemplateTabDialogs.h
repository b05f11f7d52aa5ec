#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;
class TAbschnitt;
class TDatei;
class TDateiFormat;
class TDCFile;
struct TAbsatz;
struct TMargin;
struct TSchrift;

// The dialogs the "Templates" tab opens on the working copy. Until the
// program installs the real ones they cancel and change nothing. Held by
// the application context; tests install recording fakes. "OK" answers
// are true exactly when the dialog was confirmed.
class TTemplateTabDialogs {
public:
    virtual ~TTemplateTabDialogs() = default;

    // "New Template": the name typed and the kind (0 paragraph, 1 font,
    // 2 margin template).
    virtual bool NewTemplate(QWidget* Owner, QString& Name, int32_t& Kind) { return false; }
    virtual bool Absatz(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType) { return false; }
    virtual bool Schrift(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) { return false; }
    virtual bool Tabs(QWidget* Owner, TAbsatz& Absatz, bool DelTabs) { return false; }
    // The section dialog on a part's section, as its first section.
    virtual bool Abschnitt(QWidget* Owner, TAbschnitt& Abschnitt, TDateiFormat& Frm, TDCFile* Part) { return false; }
    // The part settings dialog on a part of the working copy.
    virtual bool PartSettings(QWidget* Owner, TDCFile& Part, TDateiFormat& Frm) { return false; }
    virtual bool MarginData(QWidget* Owner, TDatei* D, TMargin& Margin) { return false; }
    // "Copy Settings From" onto the entry's formats (each possibly none).
    virtual void CopySettings(QWidget* Owner, TDateiFormat& Frm, TAbsatz* Abs, TAbschnitt* Abschnitt, TDCFile* Part) {}
    // The document file to import templates from; empty on Cancel.
    virtual QString ImportFileName(QWidget* Owner) { return QString(); }
    virtual void ImportTemplates(QWidget* Owner, TDateiFormat& Frm, TDateiFormat& ImpFrm) {}
    virtual void TemplateSpacing(QWidget* Owner, TDateiFormat& Frm) {}
    virtual void ReplaceFont(QWidget* Owner, TDateiFormat& SrcFrm, TDateiFormat& Frm) {}
    virtual void Hierarchy(QWidget* Owner, TDateiFormat& Frm) {}
};

// The running program's: the dialogs themselves.
class TWindowedTemplateTabDialogs : public TTemplateTabDialogs {
public:
    bool NewTemplate(QWidget* Owner, QString& Name, int32_t& Kind) override;
    bool Absatz(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType) override;
    bool Schrift(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed) override;
    bool Tabs(QWidget* Owner, TAbsatz& Absatz, bool DelTabs) override;
    bool Abschnitt(QWidget* Owner, TAbschnitt& Abschnitt, TDateiFormat& Frm, TDCFile* Part) override;
    bool PartSettings(QWidget* Owner, TDCFile& Part, TDateiFormat& Frm) override;
    bool MarginData(QWidget* Owner, TDatei* D, TMargin& Margin) override;
    void CopySettings(QWidget* Owner, TDateiFormat& Frm, TAbsatz* Abs, TAbschnitt* Abschnitt, TDCFile* Part) override;
    QString ImportFileName(QWidget* Owner) override;
    void ImportTemplates(QWidget* Owner, TDateiFormat& Frm, TDateiFormat& ImpFrm) override;
    void TemplateSpacing(QWidget* Owner, TDateiFormat& Frm) override;
    void ReplaceFont(QWidget* Owner, TDateiFormat& SrcFrm, TDateiFormat& Frm) override;
    void Hierarchy(QWidget* Owner, TDateiFormat& Frm) override;
};

TTemplateTabDialogs& TemplateTabDialogs();
void SetTemplateTabDialogs(std::unique_ptr<TTemplateTabDialogs> dialogs);
