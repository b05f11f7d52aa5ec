#pragma once

#include <cstdint>
#include <memory>

class TDateiPrint;

// How the page make-up has a document draw its part of a side of the
// current page: Mode 2 printing, 4 preview; ActSeite the side (1 or 2) of
// a spread; Page2Offset (1/100 mm) where the side stands in a preview.
// The default is the document's own drawing on its device (D.DC); tests
// install a recording one.
class TPageDrawer {
public:
    virtual ~TPageDrawer() = default;
    virtual void DrawPage(TDateiPrint& D, int32_t Mode, int32_t ActSeite, int32_t Page2Offset);

    // The one installed in the application context.
    static TPageDrawer& Current();
    static void Install(std::unique_ptr<TPageDrawer> drawer);
};
