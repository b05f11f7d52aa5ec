/*
 * Holds the program's one set of text operation dialogs and the defaults that answer when no
 * others are installed. The defaults here report the command as not available and return the same
 * result as a cancelled dialog, so callers need no separate case.
 */
#include "editor/textops/TTextOpsDialogs.h"

#include "resources/NotAvailable.h"

namespace {

std::unique_ptr<TTextOpsDialogs>& Installed()
{
    static std::unique_ptr<TTextOpsDialogs> dialogs = std::make_unique<TTextOpsDialogs>();
    return dialogs;
}

}  // namespace

TTextOpsDialogs& TTextOpsDialogs::Current()
{
    return *Installed();
}

// The former object is destroyed by the assignment, so a reference obtained from Current() must
// not be kept across this call. Null is replaced by a default object, which lets Current()
// dereference without a test.
void TTextOpsDialogs::Install(std::unique_ptr<TTextOpsDialogs> dialogs)
{
    Installed() = dialogs ? std::move(dialogs) : std::make_unique<TTextOpsDialogs>();
}

std::unique_ptr<TSortChoice> TTextOpsDialogs::SortParagraphs(TDChild&)
{
    SayNotAvailable();
    return nullptr;
}

bool TTextOpsDialogs::ChooseSigla(TDChild&, std::vector<uint8_t>&)
{
    SayNotAvailable();
    return false;
}

std::optional<int32_t> TTextOpsDialogs::ChooseAlternate(TDChild&, const QString&, QPoint, const TSchrift&, int32_t)
{
    SayNotAvailable();
    return std::nullopt;
}

bool TTextOpsDialogs::ScaleObject(TQRXObjRef&)
{
    SayNotAvailable();
    return false;
}

std::optional<QByteArray> TTextOpsDialogs::HeaderReference(TDChild&, const QByteArray&)
{
    SayNotAvailable();
    return std::nullopt;
}
