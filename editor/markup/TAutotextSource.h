#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

class TDCFile;

// The autotext list as the autotext commands use it: the expansion that
// ends at a place of a part, and new entries. The default finds nothing and
// keeps nothing; the program installs TShortCutsAutotext (its own list),
// tests install fakes.
class TAutotextSource {
public:
    virtual ~TAutotextSource() = default;

    // Where the abbreviation or character code that ends at B of F begins,
    // its marked-up expansion in Text; -1 when none does.
    virtual int32_t GetText(TDCFile& F, int32_t B, QByteArray& Text) { return -1; }
    // A new entry for the marked-up text, its abbreviation asked for.
    virtual void New(const QByteArray& Text) {}

    static TAutotextSource& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TAutotextSource> source);
};
