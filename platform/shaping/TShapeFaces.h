#pragma once

#include "platform/shaping/TShapeFace.h"

#include <QString>
#include <map>
#include <memory>
#include <utility>

// Every face the shaping has opened, each file and face once, for the
// store's lifetime. One per application context (Global<TShapeFaces>());
// main thread only.
class TShapeFaces {
public:
    const TShapeFace& Face(const QString& file, int32_t faceIndex);

private:
    std::map<std::pair<QString, int32_t>, std::unique_ptr<TShapeFace>> FFaces;
};
