#pragma once

#include "core/witnesses/TMs.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDateiFormat;
class TDeviceContext;

// The row of witnesses under a message: each witness as the sigla that
// stand for it alone (every one of them), else as its number; 10 pixels
// between items, lines of FontHeight pixels, and an item that would reach
// past Width starts the next line unless it is the first of its line.
// The height the rows take; with Draw false only measured.
int32_t DrawSiglaRow(TDateiFormat& format, TDeviceContext& dc, const std::vector<TMs>& mss, int32_t width,
                     int32_t fontHeight, const QString& faceName, bool draw);
