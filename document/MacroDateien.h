#pragma once

#include <vector>

class TDatei;

// The documents whose undo step was asked for while a macro plays. The list
// exists only while a play runs; a document closes no step of its own then
// (TDatei::SetUndo notes it here instead), and the end of the outermost play
// closes one step "Macro" in each, so one undo takes back the whole play.

bool MacroDateienExist();
// The outermost play begins: an empty list.
void BeginMacroDateien();
// Notes D once; nothing without a list.
void AddMacroDatei(TDatei* D);
// A document that goes leaves the list.
void ForgetMacroDatei(TDatei* D);
// Closes step "Macro" in every noted document, in the order noted; an
// exception in one does not keep the others from theirs. Frees the list.
void EndMacroDateien();
std::vector<TDatei*> MacroDateien();
