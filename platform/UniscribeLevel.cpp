#include "platform/UniscribeLevel.h"

#include "platform/TAppContext.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>

namespace {

// Kept in the application context, so that each test starts from the
// full level.
struct TLevel {
    int32_t Value = UniscribeLevel::Full;
};

int32_t& Level()
{
    return TAppContext::Current().Global<TLevel>().Value;
}

// A limit that is not one of the levels lowers nothing.
int32_t Lowered(int32_t level, int32_t limit)
{
    return limit >= 0 && limit < UniscribeLevel::Full ? std::min(level, limit) : level;
}

}  // namespace

namespace UniscribeLevel {

int32_t Get()
{
    return TAppContext::Exists() ? Level() : Full;
}

void Start(int32_t settingsLevel)
{
    int32_t level = Lowered(Full, settingsLevel);
    const QByteArray env = qgetenv("LECTIORA_SHAPING_LEVEL");
    bool ok = false;
    const int32_t fromEnv = env.trimmed().toInt(&ok);
    if (ok)
        level = Lowered(level, fromEnv);
    Level() = level;
}

void Set(int32_t level)
{
    Level() = std::clamp(level, 0, Full);
}

}  // namespace UniscribeLevel
