#pragma once

#include <QString>

// The address checks of hyperlinks. The patterns must match the whole text:
// a text that merely contains an address somewhere ("/home/u/run.sh
// http://x") is none.
namespace HyperlinkAddress {

// "(https?|ftp)://" with a host, no white space.
bool IsWebAddress(const QString& S);
// At least one character, "@", two characters, ".", two characters.
bool IsEmailAddress(const QString& S);
// What may be handed to the desktop: an absolute http, https or ftp URL
// with a host, or a "mailto:" address.
bool MayOpen(const QString& Address);

}  // namespace HyperlinkAddress
