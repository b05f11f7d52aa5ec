#pragma once

#include "editor/bibliography/TBiblioListThing.h"
#include "reference/biblio/TBiblioFields.h"

#include <QStringList>

// The bibliography-list field: an editable field ("{E11|B...|R...\...\E}")
// whose content is the bibliography of the items the document cites plus
// the keys the list names itself. The engine reaches it as a
// TBiblioListField.
class TBiblioList : public TBiblioListThing, public TBiblioListField {
public:
    static constexpr int32_t TypeID = 11;
    static constexpr bool Editable = true;
    static constexpr int32_t RegistryOrder = 11;  // the last of the field registry

    TBiblioList(TDCFile* AF, int32_t AA);

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;

    int32_t GetCount() const override { return int32_t(FItems.size()); }
    QString GetItemKey(int32_t index) const override;
    const void* GetItemAsObject(int32_t index) const override;
    using TBiblioListThing::AddItem;
    using TBiblioListThing::DeleteItem;
    // Only a key the list does not name yet.
    void AddItem(const QString& key) override;
    void DeleteItem(int32_t index) override;

    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    void GetUpdate(bool Force, QByteArray& S) override;
    bool Dialog(QString* Content) override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray XMLTag() const override { return QByteArrayLiteral("bibl"); }

    // What the engine asks of a list.
    int64_t BiblioID() const override;
    QStringList Keys() const override { return FItems; }
    void Update() override { TTextField::Update(nullptr, false); }
    using TTextField::Update;

private:
    QStringList FItems;  // the keys the list names itself, as read
};
