#pragma once

class TFontStore;

// Tells the user, once for each, the characters no installed font has
// (TFontStore::MissingCharacters) that pages drawn so far met: by code
// point and Unicode name, so that the text can be found and a font that
// has them installed.
void TellMissingCharacters(TFontStore& fonts);
