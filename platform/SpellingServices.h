#pragma once

// The system's own spelling services the program would use beside its
// dictionaries: the desktop's spell checker and the word processor's,
// reached by automation. Neither exists on Linux: the layer reports both
// unavailable, and the back-ends built on them refuse every language.
namespace SpellingServices {
bool SystemSpellCheckerAvailable();  // always false here
bool WordProcessorAvailable();       // always false here
}  // namespace SpellingServices
