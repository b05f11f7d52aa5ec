/*
 * Keeps the one set of command operations in a function-local static, built with the defaults on
 * first use, and hands it out by reference.
 */
#include "editor/window/TDChildCommandOps.h"

#include "editor/window/TDChild.h"

namespace {

std::unique_ptr<TDChildCommandOps>& InstalledDChildCommandOps()
{
    static std::unique_ptr<TDChildCommandOps> ops = std::make_unique<TDChildCommandOps>();
    return ops;
}

}  // namespace

TDChildCommandOps& TDChildCommandOps::Current()
{
    return *InstalledDChildCommandOps();
}

void TDChildCommandOps::Install(std::unique_ptr<TDChildCommandOps> ops)
{
    // The previous object dies here, so no reference from Current() may be kept across an install.
    InstalledDChildCommandOps() = ops ? std::move(ops) : std::make_unique<TDChildCommandOps>();
}

void TDChildCommandOps::ShiftReferences(TDChild& W, int32_t Diff)
{
    W.ShiftReferences(Diff);
}

void TDChildCommandOps::Synchronize(TDChild& W, int32_t Wort1, int32_t Wort2, bool Exp)
{
    W.Synchronize(Wort1, Wort2, Exp);
}
