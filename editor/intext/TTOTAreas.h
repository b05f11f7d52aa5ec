#pragma once

#include "core/format/TMargVorl.h"
#include "editor/intext/TTextObject.h"

class TQRXObject;

// A siglum "{V" with an id: its hint lists its witnesses.
class TTOTSiglum : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    QString Hint() override;
    bool DblClick() override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};

// A command "{Q".
class TTOTCommand : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};

// A header reference "{N".
class TTOTHeaderReference : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};

// A chapter identifier "{C" of the main text.
class TTOTChapter : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }
    // The chapter meant by A1..A2; -1 when none.
    static int32_t GetPos(TDCFile& AF, int32_t A1, int32_t A2);

    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};

// An inner or outer margin text "{I"/"{O"; its menu chooses the template.
class TTOTMargin : public TTextObject {
public:
    TTOTMargin(TDCFile* AF, int32_t AA);
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }
    // The margin meant by A1..A2; -1 when none.
    static int32_t GetPos(TDCFile& AF, int32_t A1, int32_t A2);

    void Assign(const TTextObject& AT) override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
    int32_t TemplateID() const { return FMrg.ID; }

private:
    TMargVorl FMrg;
};

// An embedded object "{L": the object list's entry answers hint, double
// click and its own menu commands.
class TTOTObject : public TTextObject {
public:
    // Throws TSilentAbort when the area names no object.
    TTOTObject(TDCFile* AF, int32_t AA);
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    void Assign(const TTextObject& AT) override;
    QString Hint() override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;

private:
    TQRXObject* Obj = nullptr;  // not owned
};
