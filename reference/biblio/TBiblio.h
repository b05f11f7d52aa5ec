#pragma once

#include "document/format/TBiblioBasic.h"
#include "reference/biblio/TBiblioItemData.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CslProcessor;
class TBiblioCitation;
class TBiblioSource;
class TDCFile;
class TDateiFormatOwner;

// One bibliography of a document: its settings (source, style, language,
// paragraph templates, export mode) and the items the document cites, in
// order of first use. Citations and lists are formatted by a CSL processor
// made for the used items, kept until the items or settings change; its
// HTML becomes marked-up text with break marks in URLs and DOIs.
class TBiblio : public TBiblioBasic {
public:
    static constexpr int32_t LangUndefined = int32_t(0x80000001);

    explicit TBiblio(TDateiFormatOwner* ADatei);
    ~TBiblio() override;

    // The maker installed for the program: a new bibliography with a new
    // ID that takes over the settings of Active, or the first settings.
    static std::unique_ptr<TBiblioBasic> Make(TDateiFormatOwner* ADatei, const TBiblioBasic* Active);

    void FromStringParam(QByteArrayView s) override;
    QString RelativePath(const QString& path) const override;
    QString AbsolutePath(const QString& path) const override;
    QByteArray ToString() const override;
    void AssignFrom(const TBibliography& b) override;
    std::unique_ptr<TBibliography> Clone() const override;
    bool Dialog() override;
    void Refresh() override;
    void RefreshItems() override;
    void PrepareXMLExport() override;

    int32_t GetUsedItemCount() const override { return int32_t(FUsedItems.size()); }
    QByteArray GetUsedItem(int32_t i) const override;
    void AddItem(const QByteArray& item) override;

    TDateiFormatOwner* Datei() const { return FDatei; }
    TBiblioSource& Src() const;
    int32_t Lang() const { return FLang; }
    void SetLang(int32_t lang) { FLang = lang; }
    bool XMLAsText() const { return FXMLAsText; }
    void SetXMLAsText(bool asText) { FXMLAsText = asText; }
    int32_t UsedItemCount() const { return GetUsedItemCount(); }
    const TBiblioItemData& UsedItem(int32_t i) const { return FUsedItems[size_t(i)]; }

    const TBiblioItemData* GetItem(const QString& key) const;
    QString GetItemCaption(const QString& key) const;
    void UseItem(const QString& key);
    QStringList GetUsedKeyList(QStringList AddKeys);
    QByteArray FormatBibliography(const QStringList& AddKeys, const QString& outputFormat);
    // Throws when the processor fails; the field shows its empty text.
    QByteArray Citation(const TBiblioCitation& C, const QString& outputFormat);
    QByteArray CitationEx(const std::vector<TBiblioCitation*>& citations, int32_t index, const QString& outputFormat);
    int32_t GetParaVorlID(int32_t kind) const;
    void SetParaVorlID(int32_t kind, int32_t value);
    static void GetSupportedStyles(QStringList& list);
    bool Edit();
    void Update();
    bool ListExists() const;
    bool IsExported(const QString& key);

    void CollectUsedItems();
    void ReleaseProcessor();
    // Processor output as marked-up text with break marks.
    QByteArray OutputToMarkup(const QString& text) const;

private:
    // The processor and its styles are there; shows the message otherwise.
    static bool ProcessorReady();
    CslProcessor& GetProcessor();
    void SetOutputFormat(const QString& format);
    QJsonObject CitationOf(const TBiblioCitation& C) const;
    QJsonObject TransientCitation(const QStringList& citedKeys) const;
    static bool HasItems(const QJsonObject& citation);
    int32_t UsedIndex(const QString& key) const;
    // A full update formats each part's citations in one pass, each one
    // after all before it; the replay of Citation stays the rule for one.
    const QByteArray* PreparedCitation(const TBiblioCitation& C, const QString& outputFormat);
    void PrepareCitations(TDCFile& part, const QString& outputFormat);
    void ForgetPreparedCitations();
    bool NumericStyle();

    TDateiFormatOwner* FDatei;                 // not owned; may be none
    std::unique_ptr<CslProcessor> FJCSL;       // none until first needed
    std::vector<TBiblioItemData> FUsedItems;
    QString FOutputFormat;
    int32_t FParaVorl[2] = {-1, -1};
    bool FXMLAsText = true;
    int32_t FLang = LangUndefined;
    std::optional<std::vector<bool>> Exported;  // none: every item counts as exported
    std::optional<std::pair<QString, bool>> FNumericStyle;  // style, and whether it numbers its items
    bool FUpdating = false;
    QString FPreparedFormat;
    std::set<TDCFile*> FPreparedParts;
    std::map<std::pair<TDCFile*, QString>, QByteArray> FPreparedTexts;  // by part and citation id
};
