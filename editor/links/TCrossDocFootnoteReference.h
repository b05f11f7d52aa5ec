#pragma once

#include "editor/links/TCrossDocReference.h"

// The mark of a footnote in the target's main text, found by the note's
// reference id.
class TCrossDocFootnoteReference : public TCrossDocReference {
public:
    TCrossDocFootnoteReference(TDCFile* AF, int32_t AA) : TCrossDocReference(AF, AA) { Init(); }

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    void GetUpdate(bool Force, QByteArray& S) override;
    void SetNeedUmbruch() override { MarkTargetNeed(1); }
    bool FindTarget() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray XMLTag() const override { return QByteArrayLiteral("ref"); }
    bool FromTEI(const QByteArray& Element);

    int64_t Ref = 0;

private:
    // The "{" of the target's note mark with the id, or -1; its text in Text.
    int32_t FindMark(TTxtFile& Text, QByteArray* Content) const;
};
