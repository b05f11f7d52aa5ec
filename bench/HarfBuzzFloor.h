#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <hb.h>

// Shapes Text once with Font, reusing Buffer: the bare shaping every line
// engine pays at least, run beside our own layout as its floor.
inline void ShapeOnce(hb_buffer_t* Buffer, hb_font_t* Font, const QString& Text)
{
    hb_buffer_clear_contents(Buffer);
    hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t*>(Text.utf16()), int(Text.size()), 0,
                        int(Text.size()));
    hb_buffer_guess_segment_properties(Buffer);
    hb_shape(Font, Buffer, nullptr, 0);
    benchmark::DoNotOptimize(hb_buffer_get_length(Buffer));
}
