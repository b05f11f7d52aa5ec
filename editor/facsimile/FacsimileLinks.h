#pragma once

#include "core/numbers/Geometry.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;
class TDCFile;
class TGraphicLink;

// Graphic links between the text and the areas of a facsimile: the link a
// viewer makes from its selection, and the link whose area lies at a point
// of a picture.

// A new link of part (none for the clipboard and dragging), not yet in any
// text: the picture at address, a copy of area and the viewer's view
// parameters.
std::unique_ptr<TGraphicLink> MakeGraphicLink(TDCFile* part, const QString& address, const TPolygonArray& area,
                                              const QString& viewParams);

// A link's picture compared with a viewer's address: names from documents
// made on Windows write "\" for "/".
bool SameLinkedPicture(const QString& linkFile, const QString& address);

struct TFoundGraphicLink {
    TDCFile* Part = nullptr;  // not owned
    int32_t Pos = -1;         // the field's "{"
    TPolygonArray Area;
};

// The link to the picture at address whose area holds p (picture pixels),
// else the one whose outline is nearest; lastTarget (when it still belongs
// to an open document) is searched first, then every part of every open
// document in list order. Of links at equal distance the first found wins.
std::optional<TFoundGraphicLink> FindGraphicLinkAt(const QString& address, TPoint p, TDCFile* lastTarget);

// Puts the caret of the found link's part on the field. For an entry part
// the document's other windows follow the entry and the main text's window
// (or the viewer when it has none) comes to the front.
void ShowFoundGraphicLink(const TFoundGraphicLink& found, QWidget* viewer);
