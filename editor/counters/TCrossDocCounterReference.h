#pragma once

#include "editor/links/TCrossDocReference.h"

#include <cstdint>

class TCounter;

// Shows the number of a counter of another document, found by its id,
// while that document is open.
class TCrossDocCounterReference : public TCrossDocReference {
public:
    static constexpr int32_t TypeID = 5;

    TCrossDocCounterReference(TDCFile* AF, int32_t AA) : TCrossDocReference(AF, AA) { Init(); }

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    void GetUpdate(bool Force, QByteArray& S) override;
    void SetNeedUmbruch() override { MarkTargetNeed(1); }
    bool FindTarget() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;

    int64_t Ref = 0;  // the target counter's id
};

// The counter with the id in D's parts, in part order and text order; null
// when there is none.
std::unique_ptr<TCounter> FindCounter(TDatei* D, int64_t Id);
