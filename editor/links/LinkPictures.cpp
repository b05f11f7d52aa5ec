/*
 * Decodes the graphic link picture once, derives the faded one from it, and hands out references
 * that stay valid until the program ends.
 */
#include "editor/links/LinkPictures.h"

#include "editor/DrawPictureScaled.h"
#include "resources/GraphicLinkPicture.h"

namespace {

struct TPictures {
    QImage Plain;
    QImage Faded;
    TPictures()
    {
        Plain = QImage::fromData(GraphicLinkPng(), "PNG");
        // Without a decoded picture there is nothing to fade, so both images stay null.
        if (Plain.isNull())
            return;
        TPicture picture;
        picture.Image = Plain;
        FadePicture(picture);
        Faded = picture.Image;
    }
};

const TPictures& Pictures()
{
    static const TPictures pictures;
    return pictures;
}

}  // namespace

namespace LinkPictures {

const QImage& Plain()
{
    return Pictures().Plain;
}

const QImage& Faded()
{
    return Pictures().Faded;
}

}  // namespace LinkPictures
