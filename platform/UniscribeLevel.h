#pragma once

#include <cstdint>

// The shaping level this system offers, which caps every document's
// rendering level: 0 only the classic line engine, 1 shaping without
// OpenType features, 2 shaping with them. Shaping runs on HarfBuzz and ICU,
// which are linked into the program, so the level starts at 2; the
// settings value "ShapingLevel" of section "Preferences" and the
// environment variable LECTIORA_SHAPING_LEVEL can only lower it (for users
// who want the classic engine everywhere, and for tests). Fixed after
// start-up; kept in the application context; read without locking.
namespace UniscribeLevel {

constexpr int32_t Full = 2;

// The level in force.
int32_t Get();
// Sets the level from the full one lowered by a settings value (out of
// range or negative: no limit) and then by the environment variable.
void Start(int32_t settingsLevel);
// Sets the level directly (tests); held within 0..2.
void Set(int32_t level);

}  // namespace UniscribeLevel
