#pragma once

class TFindData;
class TSearchData;

// Records a search pattern into the macro being recorded as find-option
// messages (1025) that set the same data when played: the text always, then
// the formats and templates that are set, and for the find data each option
// that is on and a search area other than all. Without find the data is
// the replacement.
void RecordFindReplace(const TSearchData& data, const TFindData* find);
