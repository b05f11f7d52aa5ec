#pragma once

#include "witnesses/facsimile/PictureFiles.h"

#include <QImage>
#include <QString>

class QWidget;

// A picture as the facsimile viewer loaded it.
struct TLoadedPicture {
    QImage Image;
    QString Loaded;            // the file actually read; empty when nothing loaded
    TPictureKind Kind = TPictureKind::Bitmap;
    double PhysWidthTmm = 0;   // from the file read, before a downloaded copy goes
    // Why nothing was loaded, or that what was loaded is damaged.
    TPictureProblem Problem = TPictureProblem::Missing;
};

// Loads a picture from a readable local file, else from the web when the
// address may be fetched (WebAddressToFetch): the body goes to a private
// temporary file through the download window, is read and removed however
// reading ends. Nothing loaded leaves Loaded empty; a failed download
// reports nothing of its own.
TLoadedPicture LoadPicture(QWidget* owner, const QString& address, TAddressOrigin origin);
