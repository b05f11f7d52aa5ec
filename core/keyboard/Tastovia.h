#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>

// The binding to the outside multi-keyboard program Tastovia. Its library
// does not exist on Linux: every call answers its neutral value, and the
// first failed load turns the program's use off and tells the user once per
// run. Main thread only.

// The keyboard-program preference and the binding's state. One global
// object of the application context (TastoviaBinding()).
struct TTastoviaBinding {
    // 0 or 1: the program is used; 2: it is not (the default here, where
    // it cannot be).
    int32_t KeyboardProgram = 2;
    bool Loaded = false;
    bool FailureReported = false;
};

TTastoviaBinding& TastoviaBinding();

// Loads the library when needed; false when it cannot be loaded.
bool TastoviaLibrary();
// The name of layout number layout of group (1 to 3); empty and 0 without the library.
int32_t TastoviaLayoutName(int32_t group, int32_t layout, QByteArray& name);
int32_t TastoviaLayoutCount(int32_t group);
int32_t TastoviaLayoutGroup();  // 3 marks a right-to-left layout
void TastoviaSetState(int32_t state);
int32_t TastoviaCharToKey(int32_t c);
int32_t TastoviaSelectLayout(const QByteArray& name);
// The program's layout names: from the library, else the idents of section
// "Alias" of "Tastovia.INI" in the program's config folder. True when list
// got any.
bool TastoviaLayoutNames(QStringList& list);
