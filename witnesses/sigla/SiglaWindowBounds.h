#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

// Where the sigla window stood and its list's font height, as the value of
// settings section "SiglaWindow" keeps them: left, top, width, height and
// font height, decimal, separated by ",". Each entry that is a valid
// integer is taken, in that order; the others stay as they were.
struct TSiglaWindowBounds {
    std::optional<int32_t> Left;
    std::optional<int32_t> Top;
    std::optional<int32_t> Width;
    std::optional<int32_t> Height;
    std::optional<int32_t> FontHeight;

    static TSiglaWindowBounds Parse(const QString& value);
    static QString Format(const QRect& bounds, int32_t fontHeight);
    // The rectangle with the entries given applied over r.
    QRect Apply(QRect r) const;
};

// r kept on the screen: a negative left or top becomes 0, and a window
// reaching past the right or bottom edge moves back to end there.
QRect KeptOnScreen(QRect r, const QRect& screen);

// The font heights the "Larger font" and "Smaller font" buttons stay within.
constexpr int32_t SiglaFontMin = 8;
constexpr int32_t SiglaFontMax = 36;
