#pragma once

#include "editor/links/TCrossDocCommandReference.h"

// The index number of the range between two anchors in the target's main
// text, written in the index font of the field's own part.
class TCrossDocIndexReference : public TCrossDocCommandReference {
public:
    TCrossDocIndexReference(TDCFile* AF, int32_t AA) : TCrossDocCommandReference(AF, AA) { Init(); }

    const TFieldKind& Kind() const override;
    QByteArray RendValue() const override { return QByteArrayLiteral("index"); }
    void GetUpdate(bool Force, QByteArray& S) override;
    QByteArray Placeholder() const override { return QByteArrayLiteral("{Fv+\\*\\F}"); }
    void SetNeedUmbruch() override { MarkTargetNeed(68); }
    bool DblClick() override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};
