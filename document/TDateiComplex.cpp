// The complex-script question: text with Hebrew, Arabic or Syriac
// characters offers complex rendering to a document that renders basically.
#include "document/TDatei.h"

#include "core/text/Utf8.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/format/TDateiFormat.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

constexpr uint32_t QuestionTimeout = 6000;  // ms before the box closes itself

// 2 for a character of U+0700..U+0FFF (Syriac and on), 1 for one of
// U+0591..U+06FF (Hebrew and Arabic), else 0. Nothing below a byte D0 can
// start such a character.
uint8_t ComplexLevel(QByteArrayView PC)
{
    qsizetype first = 0;
    while (first < PC.size() && uint8_t(PC[first]) < 0xD0)
        ++first;
    uint8_t level = 0;
    const char* p = PC.data() + first;
    const char* const end = PC.data() + PC.size();
    while (p < end) {
        const TUtf8Char c = DecodeUtf8Char(p, end);
        if (c.Cp >= 0x0700 && c.Cp <= 0x0FFF)
            return 2;
        if (c.Cp >= 0x0591 && c.Cp <= 0x06FF)
            level = 1;
        p += std::max(c.Length, 1);
    }
    return level;
}

}  // namespace

bool TDatei::ComplexPending() const
{
    return Format != nullptr && Format->Rendering == 0 && ComplexAsked == 0;
}

void TDatei::CheckComplex(QByteArrayView PC)
{
    if (ComplexAsked == 2 || Format == nullptr || Format->Rendering != 0)
        return;
    const uint8_t level = ComplexLevel(PC);
    if (level <= ComplexAsked)
        return;
    const int32_t answer = TAppContext::Current().UI().TimeOutBox(
        LoadStr(level == 2 ? 233 : 234), LoadStr(232), MsgBox::YesNo | MsgBox::IconQuestion, QuestionTimeout);
    if (answer != MsgBox::IdYes) {
        ComplexAsked = std::max(ComplexAsked, level);
        return;
    }
    auto undo = std::make_unique<TUndoDocumentFormat>();
    undo->Prepare1(*Format, -1, -1);
    Format->Rendering = 1;
    undo->Prepare2(*Format, false);
    if (HasUndos())
        AddUndo(std::move(undo));
    IsDirty = true;
}
