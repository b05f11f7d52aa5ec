/*
 * Keeps the installed chooser in the application context; the slot starts with the cancelling
 * default and a null Install restores it, so Current has an object to dereference.
 */
#include "convert/vrna/TVRNAChoices.h"

#include "platform/TAppContext.h"

namespace {

struct TVRNAChoicesSlot {
    std::unique_ptr<TVRNAChoices> Choices = std::make_unique<TVRNAChoices>();
};

}  // namespace

TVRNAChoices& TVRNAChoices::Current()
{
    return *TAppContext::Current().Global<TVRNAChoicesSlot>().Choices;
}

void TVRNAChoices::Install(std::unique_ptr<TVRNAChoices> choices)
{
    TAppContext::Current().Global<TVRNAChoicesSlot>().Choices =
        choices ? std::move(choices) : std::make_unique<TVRNAChoices>();
}
