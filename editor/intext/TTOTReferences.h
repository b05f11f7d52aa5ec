#pragma once

#include "editor/intext/TTextObject.h"

// An entry reference "{W" of an apparatus or notes part: Ctrl+click shows
// its words in the main text, double click formats it.
class TTOTTextReference : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    bool Click(Qt::KeyboardModifiers Shift) override;
    bool DblClick() override { return FormatEntry(); }
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;

    void ShowWords();
    bool FormatEntry();
    // Moves both word numbers by an asked count, then refreshes the text.
    void ShiftReference();
};

// A line cross-reference "{R".
class TTOTLineReference : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    bool Click(Qt::KeyboardModifiers Shift) override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};

// A footnote mark "{ " of the main text.
class TTOTFootnote : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    bool Click(Qt::KeyboardModifiers Shift) override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;

private:
    // Opens the mark's notes or apparatus part at the word of Pos; false
    // when there is no such part.
    bool ShowNote(int32_t Pos, bool Store);
};

// A footnote reference "{ " that names the note it refers to.
class TTOTFootnoteReference : public TTextObject {
public:
    using TTextObject::TTextObject;
    static const TTextObjectClass& StaticClass();
    const TTextObjectClass& Class() const override { return StaticClass(); }

    bool Click(Qt::KeyboardModifiers Shift) override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;
};

// The edit commands that end every object menu.
void AppendEditTail(std::vector<int32_t>& Commands);
