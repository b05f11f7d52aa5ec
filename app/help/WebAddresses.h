#pragma once

#include <QString>

// The product's home page and user forum, which the Help menu opens. They
// are settings (section "Help", names "Homepage" and "Forum"), so that a
// moved site needs no new program; the defaults are the product's site.
QString HomepageAddress();
QString ForumAddress();

// Opens address with the desktop's default program; raises the error
// "Unable to connect to the internet" (string 70) when that fails.
void OpenWebAddress(const QString& address);
