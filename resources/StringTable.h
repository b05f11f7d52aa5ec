#pragma once

#include <QString>
#include <cstdint>

// The program's message texts by id. An unknown id gives an empty text.
QString LoadStr(int32_t id);
