#pragma once

#include "document/text/TUndo.h"

#include <cstdint>
#include <memory>

class TDocUndos;

// How many records of the class the undo stream holds.
int32_t CountUndoRecords(TDocUndos& undos, int32_t classIndex);

// The newest record of class T in the undo stream; none when there is none.
template <class T>
std::unique_ptr<T> LastUndoRecord(TDocUndos& undos);
