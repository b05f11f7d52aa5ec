/*
 * Walks the entry marks of an apparatus and prints each readable one in file order, so that a test
 * can check a whole collation against one string.
 */
#pragma once

#include "core/witnesses/TAppEintrag.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/markup/AreaScan.h"

#include <QString>
#include <QStringList>

// An apparatus as "W1[-W2] fFLAG: text | ..." per entry, for comparing
// what a collation wrote.
inline QString ApparatusEntryList(TAppFile& app)
{
    QStringList out;
    TAppEintrag e;
    // Searching on from p + 2 passes the mark just found, so an unreadable entry cannot hold the
    // loop.
    for (int32_t p = app.Search(0, "{W"); p >= 0; p = app.Search(p + 2, "{W")) {
        if (!app.ReadEintrag(p, e, nullptr))
            continue;
        const int32_t closing = AreaScan::ClosingOf(app, p);
        const int32_t end = app.GetReferenceEnd(p);
        QString words = QString::number(e.W1);
        if (e.W2 > e.W1)
            words += u'-' + QString::number(e.W2);
        const QByteArray text = end >= closing + 3 ? app.GetPlainString(closing + 3, end, 0) : QByteArray();
        // The mask drops the top bit: a flag of 0x81 prints as f1.
        out << words + QStringLiteral(" f") + QString::number(e.Flag & 0x7F) + QStringLiteral(": ") +
                   QString::fromUtf8(text).trimmed();
    }
    return out.join(QStringLiteral(" | "));
}
