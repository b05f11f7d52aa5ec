#pragma once

#include "editor/fields/TTextField.h"

// A field whose content lists the headings of the laid-out main text down
// to level Levels with their page numbers. Editing the content by hand
// lasts until the next update.
class TTableOfContents : public TTextField {
public:
    TTableOfContents(TDCFile* AF, int32_t AA) : TTextField(AF, AA) { Init(); }

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    bool UpdateWithReferences() const override { return true; }
    void SetNeedUmbruch() override;
    bool Dialog(QString* Content) override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    // Rebuilds the entries when the document's pagination is complete.
    void Update(::TLocation* HasChanged, bool Quick) override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray XMLTag() const override { return QByteArrayLiteral("divGen"); }
    bool FromTEI(const QByteArray& Element);

    int32_t FLevels = 3;
};
