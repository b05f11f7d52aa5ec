#include "document/MacroDateien.h"

#include "document/TDatei.h"
#include "document/text/store/TUndoSteps.h"

#include <algorithm>
#include <optional>

namespace {

// Process-wide like MacroPlaying(), not a global of the context: documents
// leave the list as they go, and a context frees them after its younger
// globals. A play removes the list when it ends, whatever happens.
std::optional<std::vector<TDatei*>>& List()
{
    static std::optional<std::vector<TDatei*>> list;  // not owned
    return list;
}

}  // namespace

bool MacroDateienExist()
{
    return List().has_value();
}

void BeginMacroDateien()
{
    List().emplace();
}

void AddMacroDatei(TDatei* D)
{
    auto& list = List();
    if (D != nullptr && list && std::find(list->begin(), list->end(), D) == list->end())
        list->push_back(D);
}

void ForgetMacroDatei(TDatei* D)
{
    if (!MacroDateienExist())
        return;
    auto& list = *List();
    list.erase(std::remove(list.begin(), list.end(), D), list.end());
}

void EndMacroDateien()
{
    auto& list = List();
    if (!list)
        return;
    // Taken out first: a step closed now is a real one, and a document that
    // goes while its step closes finds no list to leave.
    const std::vector<TDatei*> noted = std::move(*list);
    list.reset();
    for (TDatei* D : noted) {
        try {
            D->SetUndo(TUndoSteps::Macro, false);
        } catch (...) {
            // the others still get their step
        }
    }
}

std::vector<TDatei*> MacroDateien()
{
    return MacroDateienExist() ? *List() : std::vector<TDatei*>();
}
