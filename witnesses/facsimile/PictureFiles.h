#pragma once

#include <QImage>
#include <QString>

// The picture formats the facsimile viewer reads and the rules for which
// addresses it may fetch from the web. One registry serves the loader, the
// open dialog's filter and IsGraphicFile, so they never disagree.

// "*.bmp *.jpg ..." for every format the loader reads (bitmaps through
// QImageReader, SVG through QtSvg), lower case.
QString PictureFilterPatterns();
// True when the name's extension, with its dot and in lower case, occurs
// anywhere in the filter text; a name without an extension gives false.
bool IsGraphicFile(const QString& fileName);

enum class TPictureKind { Bitmap, Jpeg, Svg };
// The kind by the file's contents, not its name (a downloaded copy has ours).
TPictureKind PictureKindOf(const QString& fileName);

// Why a picture file gave no picture, or only part of one (Damaged with
// an image: a JPEG cut short, its missing part grey).
enum class TPictureProblem { None, Missing, Unreadable, NotAPicture, TooLarge, Damaged };

struct TPictureRead {
    QImage Image;
    TPictureProblem Problem = TPictureProblem::None;
};

// Reads a local picture file: SVG rendered at its own size, everything
// else through QImageReader, bounded by the size and pixel format its
// header names: at most 1 GB of decoded pixels and 512 million pixels.
TPictureRead ReadPicture(const QString& fileName);
// The image alone; null when the file cannot be read.
QImage ReadPictureFile(const QString& fileName);

// Where an address came from: typed or chosen in the viewer's address box,
// or named by a document (links, the collation confirmation), which the
// user did not write and may come from anyone.
enum class TAddressOrigin { AddressBox, Document };

// The web address to fetch for an address that is not a readable file, or
// an empty text when it must not be fetched. Local paths ("/", "./",
// "../", "~", drive letters, "\") never are; from a document only http:// and
// https:// addresses are; from the address box a bare name is tried as
// http://name. No other scheme is ever fetched.
QString WebAddressToFetch(const QString& address, TAddressOrigin origin);

// The file-name part of an address after the last "/" ("\" reads as "/").
QString AddressFileName(const QString& address);
