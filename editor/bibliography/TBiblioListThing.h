#pragma once

#include "editor/fields/TTextField.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TBiblio;
class TDateiFormat;

// The common base of the citation and the bibliography-list fields: the
// bibliography the field belongs to (none when it was deleted), the keys of
// the items it names, the commands both answer and the re-binding to
// another bibliography. A field made by the registry starts with the
// document's active bibliography; its "B" parameter then names its own.
class TBiblioListThing : public TTextField {
public:
    TBiblioListThing(TDCFile* AF, int32_t AA);

    virtual int32_t GetCount() const = 0;
    int32_t Count() const { return GetCount(); }
    virtual QString GetItemKey(int32_t index) const = 0;
    // The item as an identity the dialogs keep in their lists.
    virtual const void* GetItemAsObject(int32_t index) const = 0;
    virtual void AddItem(const QString& key) = 0;
    virtual void DeleteItem(int32_t index) = 0;
    // A negative index adds an item with an empty key, otherwise the key of
    // the source's item at that index.
    void AddItem(int32_t sourceIndex);
    void DeleteItem(const void* object);
    int32_t GetItemIndex(const QString& key) const;
    // The keys in order, repeated ones included.
    QStringList ItemKeys() const;

    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    int32_t UpdateInsertFlags() const override { return 0; }
    void OnPaste(TDateiBasic& DOld) override;

    // True with a bibliography; without one asks to attach the field to the
    // active bibliography.
    bool CheckBiblio();
    // Takes the field's items over into B (from its bibliography, else from
    // the pool of deleted ones), binds the field to B and rewrites its
    // parameters; reports the items that could not be found.
    bool AttachToBiblio(TBiblio* B);

    TBiblio* Biblio = nullptr;  // not owned; the document's format holds it

protected:
    // Commands both kinds answer alike; 0 for any other.
    int32_t PerformCommon(int32_t Msg, int32_t MakeTextQuestion);
    TDateiFormat* Format() const;

private:
    int64_t FBiblioID = -1;  // as the text names it; -1 when it names none
};
