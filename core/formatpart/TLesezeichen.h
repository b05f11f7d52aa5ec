#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

// The four bookmarks of a document: positions in its main text, 0 where a
// bookmark is not set.
struct TLesezeichen {
    static constexpr int32_t Count = 4;

    std::array<int32_t, Count> Pos{};

    // Each position followed by ",".
    QByteArray ToString() const;
    // Up to four ","-separated integers in order; an item that is no
    // integer leaves its bookmark as it was.
    void FromString(QByteArrayView text);

    bool operator==(const TLesezeichen&) const = default;
};
