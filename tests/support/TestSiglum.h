#pragma once

#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"

#include <QString>
#include <cstdint>

// A siglum with its id, text and witness list written as in a document.
inline TSiglum TestSiglum(uint32_t id, const char* text, const char* mss)
{
    TSiglum s;
    s.ID = id;
    s.Txt = QString::fromLatin1(text);
    ParseMsList(mss, s.Mss);
    return s;
}
