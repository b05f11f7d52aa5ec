#pragma once

#include "tests/editor/NavigationTestSupport.h"

#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

class TDCFile;
class TRecordingClipboard;

// A document window over a recording system clipboard that renders what
// the program announced from the kept block, as the real one does.
struct TClipboardWindow {
    TClipboardWindow(TDChildFixture& fx, const QByteArray& text, QSize size = QSize(700, 300));
    ~TClipboardWindow();
    // The caret just after the n-th occurrence of before.
    void CaretAfter(const QByteArray& before, int n = 0);
    // Selects the first occurrence of s.
    void Select(const QByteArray& s);
    // The main text before its closing section tag.
    QByteArray Body() const;

    TRecordingClipboard& Clip;
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

// Another program's data on the system clipboard, in its order.
void OfferForeign(TRecordingClipboard& clip, const std::vector<std::pair<QString, QByteArray>>& formats);

struct TPreferencesScope {
    TPreferencesScope() : Saved(Preferences()) {}
    ~TPreferencesScope() { Preferences() = Saved; }
    TPreferences Saved;
};
