/*
 * Walks through the tags of an HTML bibliography once and builds marked-up text from what lies
 * between them. Text runs go through HtmlTextToMarkup, which decodes entities and then escapes the
 * result, while the tags themselves decide on paragraph breaks, blanks and font spans. Two pieces
 * of state travel along: whether the walk is inside an entry, and the stack of spans still to be
 * closed.
 */
#include "reference/biblio/BiblioHtmlStandIn.h"

#include "core/markup/MarkupEscapes.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString HtmlEntityText(const QString& entity)
{
    static const QHash<QString, QString> named{{"amp", "&"},   {"lt", "<"},     {"gt", ">"},  {"quot", "\""},
                                               {"apos", "'"},  {"nbsp", "\u00A0"}, {"ndash", "–"}, {"mdash", "—"},
                                               {"hellip", "…"}, {"lsquo", "‘"}, {"rsquo", "’"}, {"ldquo", "“"},
                                               {"rdquo", "”"}, {"laquo", "«"},  {"raquo", "»"}};
    // Handles decimal and "#x" hexadecimal references. One that is no number, is zero, is a
    // surrogate or lies above 0x10FFFF yields nothing, whereas an unknown name is put back as it
    // was written.
    if (entity.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = entity.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? entity.mid(2).toUInt(&ok, 16)
                                                                                       : entity.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = char32_t(code);
            return QString::fromUcs4(&c, 1);
        }
        return {};
    }
    return named.value(entity, QLatin1Char('&') + entity + QLatin1Char(';'));
}

QByteArray HtmlTextToMarkup(const QString& text)
{
    static const QRegularExpression entity(QStringLiteral("&(#?[A-Za-z0-9]+);"));
    QString plain;
    qsizetype from = 0;
    // Decoded text is not searched again, so "&amp;lt;" ends as the four characters "&lt;" and not
    // as "<". Escaping has to wait until after this loop, or characters that came from entities
    // would go out unescaped.
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain += text.mid(from, m.capturedStart() - from) + HtmlEntityText(m.captured(1));
        from = m.capturedEnd();
    }
    plain += text.mid(from);
    return EscapeMarkupA(plain.toUtf8(), false);
}

}  // namespace

QByteArray BiblioHtmlStandIn::ToMarkup(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>"));
    QByteArray out;
    bool inEntry = false;
    qsizetype from = 0;
    // The closing text of each open inline tag, so that spans always close.
    QList<QByteArray> open;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString between = html.mid(from, m.capturedStart() - from);
        // White space between tags outside an entry is only the layout of the HTML. Inside an
        // entry it is kept, since a blank between two spans separates words.
        if (!inEntry && between.trimmed().isEmpty())
            between.clear();
        out += HtmlTextToMarkup(between.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        from = m.capturedEnd();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("div") || name == QLatin1String("p")) {
            // Blocks end the entry text; the space between them is layout.
            inEntry = false;
            if (!closing && m.captured(3).contains(QLatin1String("csl-entry"))) {
                // The line break separates entries, so none stands before the first.
                if (!out.isEmpty())
                    out += "\r\n";
                inEntry = true;
            } else if (!closing && m.captured(3).contains(QLatin1String("csl-right-inline"))) {
                out += ' ';  // after the number or label of the entry
                inEntry = true;
            } else if (!closing && m.captured(3).contains(QLatin1String("csl-")) &&
                       !m.captured(3).contains(QLatin1String("csl-bib-body"))) {
                inEntry = true;
            }
            continue;
        }
        const QByteArray span = name == QLatin1String("i") || name == QLatin1String("em") ? "{Fi+\\"
                                : name == QLatin1String("b") || name == QLatin1String("strong") ? "{Fb+\\"
                                                                                                  : QByteArray();
        if (span.isEmpty())
            continue;
        // Both kinds of span end with the same text, so a closing tag simply takes the innermost
        // open one, and a closing tag with nothing open is dropped.
        if (!closing) {
            out += span;
            open << "\\F}";
        } else if (!open.isEmpty()) {
            out += open.takeLast();
        }
    }
    if (const QString rest = html.mid(from); !rest.trimmed().isEmpty())
        out += HtmlTextToMarkup(rest);
    // Spans left open by the HTML are closed here, after the remaining text, so that this text
    // still belongs to them.
    while (!open.isEmpty())
        out += open.takeLast();
    return out;
}
