#pragma once

// Loads (save false) or stores (save true) the program-wide preferences:
// every value of PreferenceItems() in its order, with the lists that belong
// to other objects (the current folder, the macro keys, the recent files
// and fonts, the search histories, the autotext list). Loading comes once
// at start, after the shell's globals exist; storing once at close.
void ReadWritePreferences(bool save);

// Stores what the "General Options" dialog chooses (every value of
// PreferenceItems() and the macro keys) at once, when its OK is taken: a
// crash before the program closes must not take the choices with it.
void StorePreferenceChoices();
