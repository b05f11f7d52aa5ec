#pragma once

#include <QByteArray>

// HTML as the clipboard hands it over, made ready for the HTML parser.
//
// Data from Windows programs (and our own copies) starts with a header of
// byte offsets: "StartHTML:", "EndHTML:", "StartFragment:",
// "EndFragment:". The HTML between StartHTML and EndHTML is kept and the
// fragment is marked with the empty elements <startfragment /> and
// <endfragment />, so that the elements around the fragment still give
// their formats while only the fragment is inserted. Data without a header
// (the usual text/html of Linux programs) is inserted whole.
struct THtmlClipboardText {
    QByteArray Html;              // UTF-8
    bool WithinFragment = true;   // false: text waits for <startfragment />

    // False when nothing is left to read: empty data, an empty range.
    bool Read(const QByteArray& data);
};
