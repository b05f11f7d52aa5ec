#pragma once

#include "editor/fields/TFieldKind.h"
#include "editor/fields/TTextField.h"

#include <QString>

// The field kinds in registry order as far as this frame knows them: type
// id, opening and name. The references, links and tables of contents have
// their own kinds (editor/links), and so have the counters (editor/counters)
// and the citations and bibliography lists (editor/bibliography); the index
// is put in by the program; until then a field of such a kind keeps its
// content and its parameters as they stand.
class TMinimalFieldKind : public TFieldKind {
public:
    TMinimalFieldKind(const char* AName, int32_t ATypeID, bool AEditable, bool AReference)
        : FName(QString::fromLatin1(AName)), FTypeID(ATypeID), FEditable(AEditable), FReference(AReference)
    {
    }
    int32_t TypeID() const override { return FTypeID; }
    bool Editable() const override { return FEditable; }
    std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const override;
    const QString& Name() const { return FName; }

private:
    QString FName;
    int32_t FTypeID;
    bool FEditable;
    bool FReference;  // a text reference, with an id that pasting renumbers
};

// A field of a minimal kind: its parameters read back as they were written.
class TMinimalField : public TTextReference {
public:
    TMinimalField(const TMinimalFieldKind& AKind, TDCFile* AF, int32_t AA);
    const TFieldKind& Kind() const override { return FKind; }
    void SetParam(const QByteArray& P) override { FParams.push_back(P); }
    QByteArray GetParam() const override;

private:
    const TMinimalFieldKind& FKind;
    std::vector<QByteArray> FParams;
};

namespace MinimalFieldKinds {

// The eleven kinds, in registry order.
std::vector<const TFieldKind*> All();

}  // namespace MinimalFieldKinds
