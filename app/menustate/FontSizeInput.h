#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The size box's text as a size in tenths of a point. Points are read with
// the locale's decimal separator, multiplied by 10 and rounded to the
// nearest whole number, halves to the even neighbour.
namespace FontSizeInput {

constexpr int32_t ListMin = 30;     // tenths: 3 pt
constexpr int32_t ListMax = 1600;   // tenths: 160 pt
constexpr int32_t ListReadChars = 7;
constexpr int32_t EnterReadChars = 6;

// Tenths for the first maxChars characters of text; none when they are no number.
std::optional<int32_t> Tenths(const QString& text, QChar decimalPoint, int32_t maxChars);
// A choice from the list: the absolute value, capped at ListMax; sent only
// from ListMin on. None: nothing is sent.
std::optional<int32_t> FromList(const QString& text, QChar decimalPoint);
// Enter: as typed (0 when the text is no number), without the lower bound.
int32_t FromEnter(const QString& text, QChar decimalPoint);
// The design list of sizes, written with the locale's decimal separator.
QStringList DesignSizes(QChar decimalPoint);
// Up and Down on a typed size: the index of the first entry that begins
// with the size rounded to whole points; -1 when none does or the text is
// no number.
int32_t EntryForTyped(const QString& text, const QStringList& entries, QChar decimalPoint);

}  // namespace FontSizeInput
