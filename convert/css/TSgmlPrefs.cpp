/*
 * Copies the three running preferences into a plain value; KeepMiddleDot is not read and stays
 * false.
 */
#include "convert/css/TSgmlPrefs.h"

#include "core/TPreferences.h"

TSgmlPrefs TSgmlPrefs::FromPreferences()
{
    const TPreferences& p = Preferences();
    TSgmlPrefs prefs;
    prefs.XMLUTF8 = p.XMLUTF8;
    prefs.HTMLNoNamedEntities = p.HTMLNoNamedEntities;
    prefs.XMLAbsoluteBox = p.XMLAbsoluteBox;
    return prefs;
}
