#pragma once

#include "editor/bibliography/TBiblioListThing.h"
#include "editor/bibliography/TBiblioReferenceItem.h"
#include "reference/biblio/TBiblioFields.h"

#include <QJsonObject>
#include <memory>
#include <vector>

// The citation field: a computed field ("{T10|B...|C...|P...|R...\...\T}")
// that cites items of one of the document's bibliographies in order, each
// with its locator, texts and author mode. Its content is the citation as
// the bibliography's processor formats it, or the quick citation made from
// the items' quotes. The engine reaches it as a TBiblioCitation.
class TBiblioReference : public TBiblioListThing, public TBiblioCitation {
public:
    static constexpr int32_t TypeID = 10;
    static constexpr bool Editable = false;
    static constexpr int32_t RegistryOrder = 10;  // 1-based place in the field registry

    struct TProperties {
        int32_t noteIndex = 0;
        bool unsorted = false;
    };

    TBiblioReference(TDCFile* AF, int32_t AA);

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;

    int32_t GetCount() const override { return int32_t(FItems.size()); }
    QString GetItemKey(int32_t index) const override;
    const void* GetItemAsObject(int32_t index) const override;
    using TBiblioListThing::AddItem;
    using TBiblioListThing::DeleteItem;
    void AddItem(const QString& key) override;
    void DeleteItem(int32_t index) override;
    bool ItemUp(int32_t index);
    bool ItemDown(int32_t index);
    bool HasItem(const QString& key) const;
    TBiblioReferenceItem* Item(int32_t index) const;  // none out of range

    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    void GetUpdate(bool Force, QByteArray& S) override;
    void GetQuickUpdate(bool Force, QByteArray& S) override;
    // The citation from the items' quotes, without the processor.
    QByteArray QuickCitation() const;
    bool Dialog(QString* Content) override;
    // Dialog; on OK the parameters, this citation and the next ones citing
    // its keys are brought up to date in one undo step.
    bool Edit();
    void UpdateFollowing(QStringList keys);
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray XMLTag() const override;

    int32_t GetFootnoteNumber() const;
    int64_t BiblioID() const;
    int32_t Sequence() const { return FSequence; }
    void SetSequence(int32_t sequence) { FSequence = sequence; }

    // What the engine asks of a citation.
    TDCFile* Part() const override { return F; }
    int32_t Position() const override { return A; }
    QStringList Keys() const override { return ItemKeys(); }
    QString CitationID() const override;
    QJsonObject CSLCitation() const override;
    void Update() override { TTextField::Update(nullptr, false); }
    using TTextField::Update;

    QString citationID;
    TProperties Properties;

private:
    std::vector<std::unique_ptr<TBiblioReferenceItem>> FItems;  // owned, in citation order
    // The footnote that holds the citation; asked of the part while negative.
    mutable int32_t FFootnoteNumber = -1;
    int32_t FSequence = 0;  // place among the part's citations of the bibliography
};
