/*
 * Asks fontconfig to list the installed faces of one family and reports whether there are any.
 */
#include "platform/fonts/FontFamilyLookup.h"

#include <fontconfig/fontconfig.h>

// A list, never a match: fontconfig matches every family to some font.
bool FindFontFamilyExact(const QString& family, QString& fullName)
{
    // Cleared before any return, so that no earlier name survives a failed lookup.
    fullName.clear();
    if (family.isEmpty())
        return false;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // Listed patterns carry only the properties named here, so the full name must be among them to
    // be read below.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (fonts == nullptr)
        return false;
    const bool found = fonts->nfont > 0;
    FcChar8* full = nullptr;
    // The string belongs to the font set and is copied before the set is destroyed.
    if (found && FcPatternGetString(fonts->fonts[0], FC_FULLNAME, 0, &full) == FcResultMatch && full != nullptr)
        fullName = QString::fromUtf8(reinterpret_cast<const char*>(full));
    FcFontSetDestroy(fonts);
    return found;
}
