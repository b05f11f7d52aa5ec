#pragma once

#include <functional>
#include <span>

class TDatei;

// How the windowed run fills a seam.
enum class TSeamFill {
    Installed,   // the windowed start installs the program's implementation
    OwnDefault,  // the default is the program's own work, and nothing replaces it
    Pending,     // its work comes later; until then the default says "not available"
};

// One seam of the program: the name its header declares it by (the class
// with the Install, the type a Set... routine takes, or a hook named as
// Class::Member), how the windowed run fills it, and Where: the file that
// installs it, why the default serves, or the title of the work that will
// install it. Every row tells whether its seam is at its default and can
// put the default back; a pending row whose default a user command reaches
// can run that command on an open document (Probe), which must then say
// that it is not available. NeedsDisplay: only an X display has what the
// real side reads, so without one the default stays.
struct TProgramSeam {
    const char* Name;
    TSeamFill Fill;
    const char* Where;
    std::function<bool()> IsAtDefault;
    std::function<void()> Restore;
    std::function<void(TDatei& D)> Probe;
    bool NeedsDisplay = false;
};

// Every seam of the program. A new seam adds its row here, in the same
// branch that installs its real side in app/TProgramSteps.cpp.
std::span<const TProgramSeam> ProgramSeams();
