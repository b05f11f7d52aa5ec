#pragma once

#include "document/format/TBiblioBasic.h"

#include <QList>

// The stand-in bibliography until the bibliography engine comes: it keeps
// what the engine adds to the stored base (language, export mode, template
// ids and the cited items) as the texts it read, in their order, so that a
// document's bibliographies are written back byte for byte. It has no
// dialog: setting one up accepts the settings it has.
class TStoredBiblio : public TBiblioBasic {
public:
    explicit TStoredBiblio(TDateiFormatOwner* ADatei) : FDatei(ADatei) {}

    void FromStringParam(QByteArrayView s) override;
    QString RelativePath(const QString& path) const override;
    QString AbsolutePath(const QString& path) const override;
    QByteArray ToString() const override;
    std::unique_ptr<TBibliography> Clone() const override;
    bool Dialog() override { return true; }
    void Refresh() override {}
    void RefreshItems() override {}
    void PrepareXMLExport() override {}

    int32_t GetUsedItemCount() const override { return int32_t(FUsed.size()); }
    QByteArray GetUsedItem(int32_t i) const override;
    void AddItem(const QByteArray& item) override;

private:
    TDateiFormatOwner* FDatei;   // not owned; none for a free-standing format
    QList<QByteArray> FOwnFields;  // the engine's settings fields, as read
    QList<QByteArray> FUsed;       // the cited items' fields after "U", as stored
};
