#pragma once

#include "editor/links/TFacsimileServices.h"

class TMainForm;

// The graphics viewer as the graphic links, their hover hint and the caret
// synchronisation reach it in the running program: the main window's
// viewer of a part, and pictures loaded as the viewer loads them, from a
// web address only when a document names it with http:// or https://.
class TWindowedFacsimileServices : public TFacsimileServices {
public:
    QString LoadPicture(const QString& FN, QImage& Image) override;
    bool ShowInViewer(TDCFile* Part, const QString& FileName, const TPolygonArray& Area) override;
    bool HasViewer(TDCFile* Part) override;
    void AssignGraphics(TDCFile* Part, const QString& FileName, const TPolygonArray& Area) override;
};

// Fills the main window's viewer maker and picture opener with the
// graphics viewer.
void InstallGraphicsViewers(TMainForm& form);
