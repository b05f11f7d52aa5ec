#pragma once

#include "core/numbers/Geometry.h"

#include <QString>
#include <memory>

class QImage;
class TDCFile;

// The facsimile viewer as the graphic links reach it: loading a picture
// file and showing a linked image area in the viewer of a part. Until the
// program installs its own, pictures load from local files and no viewer
// shows.
class TFacsimileServices {
public:
    virtual ~TFacsimileServices() = default;

    // The name loaded, empty on failure. Only local files: a link in a
    // received document must not make the program fetch from the network.
    virtual QString LoadPicture(const QString& FN, QImage& Image);
    // The viewer of Part (the linked one or a new one) shows FileName with
    // Area selected and scrolled into view; false when there is none (the
    // default, which says that the viewer is not available).
    virtual bool ShowInViewer(TDCFile* Part, const QString& FileName, const TPolygonArray& Area);
    // Whether a graphics viewer of Part is open; none until the program
    // has its viewer.
    virtual bool HasViewer(TDCFile* Part) { return false; }
    // The open viewer of Part shows FileName with Area, without opening one.
    virtual void AssignGraphics(TDCFile* Part, const QString& FileName, const TPolygonArray& Area) {}

    static TFacsimileServices& Current();
    static void Install(std::unique_ptr<TFacsimileServices> services);
};

// True for a path on this machine: no scheme other than "file".
bool IsLocalPictureName(const QString& FN);
