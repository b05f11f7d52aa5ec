/*
 * Keeps the ignored words in one list held by the application context.
 */
#include "editor/spelling/IgnoredWords.h"

#include "platform/TAppContext.h"

namespace {

struct TIgnoredWords {
    QStringList Words;
};

constexpr qsizetype MaxBeforeAdding = 510;

}  // namespace

QStringList& IgnoredWords()
{
    return TAppContext::Current().Global<TIgnoredWords>().Words;
}

bool IsIgnoredWord(const QString& Wort)
{
    return IgnoredWords().contains(Wort, Qt::CaseInsensitive);
}

void IgnoreWord(const QString& Wort)
{
    QStringList& words = IgnoredWords();
    // At 511 words the oldest goes first, so adding a new one makes 511 again.
    if (words.size() > MaxBeforeAdding)
        words.removeFirst();
    if (!words.contains(Wort, Qt::CaseInsensitive))
        words << Wort;
}
