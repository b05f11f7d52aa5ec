/*
 * Holds the single autotext source the program uses, built as the default on first use; the holder
 * is never left empty.
 */
#include "editor/markup/TAutotextSource.h"

namespace {

std::unique_ptr<TAutotextSource>& Installed()
{
    static std::unique_ptr<TAutotextSource> source = std::make_unique<TAutotextSource>();
    return source;
}

}  // namespace

TAutotextSource& TAutotextSource::Current()
{
    return *Installed();
}

// The previous source is destroyed here, so a reference from Current must not be kept across the
// call.
void TAutotextSource::Install(std::unique_ptr<TAutotextSource> source)
{
    Installed() = source ? std::move(source) : std::make_unique<TAutotextSource>();
}
