#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDateiFormat;
class TDCFile;
struct TAbsatz;
class TAbschnitt;

// What "Copy Settings From" offers and copies: the parts and paragraph
// templates of a format (the caller's, or another document file's) as
// sources, and the paragraph format, section and part settings of the
// caller's entry as targets. A target or source that is missing makes its
// option do nothing.
class TSettingsCopyModel {
public:
    TSettingsCopyModel(TDateiFormat& AFormat, TAbsatz* AAbs, TAbschnitt* AAbschnitt, TDCFile* ADCF);
    ~TSettingsCopyModel();

    // "Text", "Header & Footer", "Notes n", "Apparatus n", then the
    // paragraph templates' names.
    QStringList Sources() const;
    // Takes source i of Sources(); the section and settings options apply
    // only to the text, notes and apparatus parts.
    void Choose(int32_t i);
    bool SectionEnabled() const { return FSectionEnabled; }
    bool SettingsEnabled() const { return FSettingsEnabled; }

    // The sources become those of another document file, read without
    // keeping it open; false (nothing changed) when it is no document.
    bool OpenFile(const QString& FileName);
    QString FileCaption() const { return FFileCaption; }  // its name without folder and extension
    QString FileHint() const { return FFileHint; }        // its description

    // Copies what the options ask from the chosen source onto the targets.
    void Apply(bool font, bool paragraph, bool section, bool settings);

    bool HasAbs() const { return Abs != nullptr; }
    bool HasAbschnitt() const { return Abschnitt != nullptr; }
    bool HasDCF() const { return DCF != nullptr; }

private:
    void ClearSource();
    void CopyParagraph(bool font, bool paragraph);

    TDateiFormat* Frm;                     // the sources' format; not owned
    std::unique_ptr<TDateiFormat> NewFrm;  // another file's format, once opened
    TAbsatz* Abs;                          // targets, each possibly none
    TAbschnitt* Abschnitt;
    TDCFile* DCF;
    const TAbsatz* ActAbs = nullptr;       // the chosen source
    const TAbschnitt* ActAbschnitt = nullptr;
    TDCFile* ActDCF = nullptr;
    bool FSectionEnabled = true;
    bool FSettingsEnabled = true;
    QString FFileCaption;
    QString FFileHint;
};
