#pragma once

#include "core/search/TFindData.h"
#include "core/search/TSearchData.h"

#include <QString>
#include <memory>
#include <vector>

// The recent find and replace patterns, newest first; the find window's
// drop-down lists show them.
constexpr int32_t FindHistoryLength = 24;
using TFindHistory = std::vector<std::unique_ptr<TFindData>>;
using TReplaceHistory = std::vector<std::unique_ptr<TSearchData>>;

// Same text, template names, paragraph format and character format.
bool SameSearch(const TSearchData& a, const TSearchData& b);
// A character format, a paragraph format or a template to match.
bool HasSearchFormat(const TSearchData& d);

// Puts a copy of d at the front; an equal older entry goes, and the list
// keeps FindHistoryLength entries at most.
void AddToHistory(TFindHistory& history, const TFindData& d);
void AddToHistory(TReplaceHistory& history, const TSearchData& d);

// The list's text of an entry: its text without tabs and line ends, or
// "-- Format --" for a format alone, or nothing.
QString HistoryItemText(const TSearchData& d);
