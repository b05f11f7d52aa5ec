#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TDateiFormat;

// What "Import Templates" offers and copies: the parts and templates of
// another document's format (ImpFrm) as a check list, which options the
// checked entries make sense for, and the copy into the receiving format
// (Frm). Entries for parts Frm lacks and templates that cannot be made
// are skipped.
class TTemplateImport {
public:
    enum TEntryKind { Text, Header, Notes, Apparatus, Paragraph, Font, Margin };
    struct TEntry {
        TEntryKind Kind;
        int32_t Nr;    // notes and apparatus parts: their number
        QString Name;  // templates: their name
    };
    struct TOptions {
        bool Section = true, Paragraph = true, Settings = true, Font = true;
    };

    TTemplateImport(TDateiFormat& AFrm, TDateiFormat& AImpFrm);

    const std::vector<TEntry>& Entries() const { return FEntries; }
    QStringList Captions() const;
    // The options that apply to the checked entries.
    TOptions Visible(const std::vector<bool>& checked) const;
    // Copies the checked entries with the options chosen.
    void Apply(const std::vector<bool>& checked, const TOptions& options);

private:
    void CopyPart(int32_t localID, int32_t importedID, const TOptions& options);
    void ImportParagraphTemplate(const QString& name, const TOptions& options);
    void ImportMarginTemplate(const QString& name, const TOptions& options);

    TDateiFormat& Frm;
    TDateiFormat& ImpFrm;
    std::vector<TEntry> FEntries;
};
