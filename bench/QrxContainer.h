#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// A document file's text container: BOM, header, the parts in the order
// given, each framed by its name, and the end byte.
inline QByteArray QrxContainer(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    return bytes + '\x01';
}
