#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// The autotext list as the autotext commands use it. The default looks in
// the program's list (ShortCuts()) and reads 4 to 6 hexadecimal digits as
// a character code; adding an entry needs the autotext dialog, which the
// default does not have: it says so. Tests install fakes.
class TAutotextSource {
public:
    virtual ~TAutotextSource() = default;

    // The expansion of the abbreviation that ends Before (its length in
    // characters in Length); false when none matches.
    virtual bool GetText(const QString& Before, int32_t& Length, QByteArray& Text);
    // The longest abbreviation to look back for.
    virtual int32_t MaxLength();
    // A new entry for the marked-up text, its abbreviation asked for.
    virtual void New(const QByteArray& Text);

    static TAutotextSource& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TAutotextSource> source);
};
