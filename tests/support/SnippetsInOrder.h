#pragma once

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

// Each snippet found in text after the one before it.
inline void ExpectSnippetsInOrder(const QByteArray& text, const std::vector<QByteArray>& snippets)
{
    qsizetype from = 0;
    for (const QByteArray& snippet : snippets) {
        const qsizetype at = text.indexOf(snippet, from);
        EXPECT_GE(at, 0) << "[" << snippet.constData() << "] in\n[" << text.constData() << "]";
        if (at >= 0)
            from = at + snippet.size();
    }
}
