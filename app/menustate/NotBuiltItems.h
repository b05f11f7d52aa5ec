#pragma once

#include <span>

// The menu items and actions whose work this version does not have yet.
// The menu state greys them; their commands, reached another way (a key
// held by another item, a macro), say that they are not available. Work
// that brings one removes its name here.
std::span<const char* const> NotBuiltItems();
