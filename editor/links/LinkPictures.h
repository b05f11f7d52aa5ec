#pragma once

#include <QImage>

// The picture of graphic links, plain and faded for hidden links; made on
// first use from the program's resource, null images when it cannot be read.
namespace LinkPictures {

const QImage& Plain();
const QImage& Faded();

}  // namespace LinkPictures
