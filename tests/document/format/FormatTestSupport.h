#pragma once

#include "document/format/TDateiFormat.h"
#include "document/format/TDateiFormatOwner.h"

#include <QString>
#include <memory>
#include <vector>

// A document that owns a format and keeps the document values the Format
// part carries.
class TFormatOwner : public TDateiFormatOwner {
public:
    explicit TFormatOwner(bool withFiles = false, const QString& path = QString());

    bool HasUndos() const override { return false; }
    void AddUndo(std::unique_ptr<TUndo>, int32_t) override {}
    void SetUndo(int32_t, bool) override {}
    TDateiFormatBasic* DateiFormat() override { return Format.get(); }
    TDCFile* TxtFile() override;
    void UpdateWordChanges() override {}
    double DateiID() const override { return 0.5; }

    QString DocumentPath() const override { return Path; }
    int32_t GetTextChanged() const override { return TextChanged; }
    void SetTextChanged(int32_t value) override { TextChanged = value; }
    QString GetConsolidateMaster() const override { return Master; }
    void SetConsolidateMaster(const QString& path) override { Master = path; }
    std::vector<int32_t> GetConsolidated() const override { return Consolidated; }
    void SetConsolidated(const std::vector<int32_t>& pages) override { Consolidated = pages; }
    bool GetIsAutoBackup() const override { return AutoBackup; }
    void SetIsAutoBackup(bool value) override { AutoBackup = value; }

    QString Path;
    int32_t TextChanged = -1;
    QString Master;
    std::vector<int32_t> Consolidated;
    bool AutoBackup = false;
    std::unique_ptr<TDateiFormat> Format;
};

// The items of a Format part text as "key=value" lines.
std::vector<QByteArray> FormatItems(const QByteArray& text);
// The keys of the items, in order.
std::vector<QByteArray> FormatKeys(const QByteArray& text);
// The value of the first item with the key; a null array when none.
QByteArray FormatValue(const QByteArray& text, const QByteArray& key);
// The items one a line, for readable comparisons.
QByteArray OneItemPerLine(const QByteArray& text);
