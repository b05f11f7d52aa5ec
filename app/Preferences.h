#pragma once

// Loads (save false) or stores (save true) the program-wide preferences.
// Until the preferences land in full, loading fills the line layout's
// preferences from the settings and storing keeps what the settings hold.
void ReadWritePreferences(bool save);
