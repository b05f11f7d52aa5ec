#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

struct TAbsatz;
struct TSchrift;

// A style button of the tool bar: down when the character format's flags,
// masked by Bits, equal On.
struct TStyleButtonBits {
    int32_t CommandId;  // the button's command
    uint32_t Bits;
    uint32_t On;
};
std::span<const TStyleButtonBits> StyleButtonBits();

// What the tool bar shows of the format at the caret.
struct TToolbarFormatView {
    // ---- from the paragraph format, when there is one ----
    bool HasAbsatz = false;
    bool Left = false, Right = false, Center = false, Justified = false;
    bool ParagraphRTL = false;
    // ---- from the character format, when there is one ----
    bool HasSchrift = false;
    std::optional<QString> FontName;  // none for a mixed font
    QString SizeText;                 // points; empty when the size is not set
    bool Underline = false;
    uint32_t Flags = 0;  // tested against StyleButtonBits
    bool StyleDown(const TStyleButtonBits& button) const { return HasSchrift && (Flags & button.Bits) == button.On; }
};

TToolbarFormatView ToolbarFormatOf(const TAbsatz* A, const TSchrift* S);
// A size in tenths of a point as the size box shows it: points in the
// shortest general form ("12", "7.5"), with the locale's decimal separator.
QString FontSizeText(int32_t tenths, QChar decimalPoint);
