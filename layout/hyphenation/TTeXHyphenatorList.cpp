/*
 * Keeps one counted hyphenator per language id and bounds how many of their tables are loaded at
 * once. InitTeXHyphenator finds or appends the item and adds a reference; ReleaseTeXHyphenator
 * removes the item when the count runs out. In between, TeXHyphenate gets the item through
 * FindTeXHyphenator, which makes room before a table has to be loaded. The free functions work on
 * the list of the current application context.
 */
#include "layout/hyphenation/TTeXHyphenatorList.h"

#include "layout/hyphenation/HyphenationClock.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <cstring>

TTeXHyphenatorList::~TTeXHyphenatorList()
{
    // The items are destroyed one by one, so no Link may still lead to one already gone.
    for (const auto& item : FItems)
        item->Link = nullptr;
}

TTeXHyphenator* TTeXHyphenatorList::Find(int32_t LangID) const
{
    for (const auto& item : FItems)
        if (item->LangID() == LangID)
            return item.get();
    return nullptr;
}

void TTeXHyphenatorList::Limit(int32_t LangID)
{
    const int64_t now = HyphenationTicks();
    int32_t loaded = 0;
    for (const auto& item : FItems) {
        if (item->Loaded() && now - item->TimeStamp() > IdleMs)
            item->Unload();
        loaded += item->Loaded() ? 1 : 0;
    }
    // With five loaded, one has to go already, as another is about to be loaded: 5 become 4, then
    // 5 again. A call unloads at most one table here, besides the idle ones above.
    if (loaded < MaxLoaded)
        return;
    TTeXHyphenator* oldest = nullptr;
    for (const auto& item : FItems)
        if (item->Loaded() && item->LangID() != LangID &&
            (oldest == nullptr || item->TimeStamp() < oldest->TimeStamp()))
            oldest = item.get();
    if (oldest != nullptr)
        oldest->Unload();
}

TTeXHyphenator& TTeXHyphenatorList::Append()
{
    FItems.push_back(std::make_unique<TTeXHyphenator>(*this));
    return *FItems.back();
}

// The first hyphenator that used the table loads its own on its next use;
// the others use the first one's.
void TTeXHyphenatorList::Remove(TTeXHyphenator& item)
{
    TTeXHyphenator* heir = nullptr;
    for (const auto& other : FItems) {
        if (other->Link != &item)
            continue;
        // If B and C link to the removed A, B gets null and becomes the heir, then C gets B.
        other->Link = heir;
        if (heir == nullptr)
            heir = other.get();
    }
    // This destroys item, so the links must be moved before it and the reference is dead after it.
    std::erase_if(FItems, [&item](const auto& other) { return other.get() == &item; });
}

TTeXHyphenatorList& TeXHyphenators()
{
    return TAppContext::Current().Global<TTeXHyphenatorList>();
}

bool InitTeXHyphenator(int32_t LangID, const QString& FileName, int32_t Codepage, const QString& MacroFile)
{
    TTeXHyphenatorList& list = TeXHyphenators();
    TTeXHyphenator* item = list.Find(LangID);
    if (item == nullptr) {
        list.Limit(LangID);
        item = &list.Append();
    }
    // Counted before the file is read, so a call that returns false holds a reference too.
    ++item->ReferenceCount;
    return item->Initialize(LangID, FileName, Codepage, MacroFile);
}

void TeXHyphProc(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH)
{
    TeXHyphenate(LangID, S, lS, PH, 1, 1);
}

void TeXHyphenate(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH, int32_t minBefore, int32_t minAfter)
{
    TTeXHyphenator* item = FindTeXHyphenator(LangID);
    if (item == nullptr)
        return;
    // All lS marks are cleared, though at most INT32_MAX characters go to the hyphenator.
    std::memset(PH, 0, lS);
    item->Hyphenate(S, int32_t(std::min<uint32_t>(lS, INT32_MAX)), minBefore, minAfter, PH);
}

void ReleaseTeXHyphenator(int32_t LangID)
{
    TTeXHyphenatorList& list = TeXHyphenators();
    TTeXHyphenator* item = list.Find(LangID);
    if (item == nullptr || --item->ReferenceCount > 0)
        return;
    list.Remove(*item);
}

TTeXHyphenator* FindTeXHyphenator(int32_t LangID)
{
    TTeXHyphenatorList& list = TeXHyphenators();
    TTeXHyphenator* item = list.Find(LangID);
    if (item != nullptr && item->NeedsTable())
        list.Limit(LangID);
    return item;
}

void LimitTeXHyphenators(int32_t LangID)
{
    TeXHyphenators().Limit(LangID);
}
