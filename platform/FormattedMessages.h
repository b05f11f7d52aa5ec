#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// String-table texts with their %s placeholders filled in order, and the
// self-closing box that shows one (TUserInteraction.cpp).
QString FmtLoadStr(int32_t formatId, const QStringList& args);
int32_t ResFmtTimeOutBox(int32_t formatId, int32_t captionId, const QStringList& args, uint32_t flags,
                         uint32_t timeoutMs);
