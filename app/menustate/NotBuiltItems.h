#pragma once

#include <span>

class TMenuUpdater;

// The menu items and actions whose work this version does not have yet.
// They are greyed after every menu state, whatever the window; their
// commands, reached another way (a key held by another item, a macro),
// say that they are not available. Work that brings one removes its name
// here.
std::span<const char* const> NotBuiltItems();
void GreyNotBuiltItems(const TMenuUpdater& updater);
