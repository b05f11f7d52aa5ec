#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The program's message texts by id. An unknown id gives an empty text.
QString LoadStr(int32_t id);

// Every id of the table in table order, for checks of the table itself.
std::vector<int32_t> StringTableIds();
