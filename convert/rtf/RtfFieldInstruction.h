#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

// An RTF field instruction as collected: marked-up text in which the
// instruction's backslashes stand as "^/". Its first word names the field,
// switches are "^/" and a letter, followed by a value.
class TRtfFieldInstruction {
public:
    explicit TRtfFieldInstruction(const QByteArray& collected);

    const QByteArray& Name() const { return FName; }
    // The word after the name; empty when none.
    QByteArray Argument() const;
    // The value of switch letter c: a quoted value with its quotes, else up
    // to the next space; nullopt when the switch is absent.
    std::optional<QByteArray> Switch(char c) const;
    // The first quoted text after the name (a link's target), quotes
    // removed; nullopt when there is none before the first switch.
    std::optional<QByteArray> QuotedArgument() const;

    // A symbol field's character code: decimal (33 or less gives 33) or
    // hexadecimal after "0x"; nullopt for anything else.
    static std::optional<char32_t> SymbolCode(QByteArrayView word);
    static QByteArray Unquoted(const QByteArray& value);

private:
    QByteArray FText;  // trimmed
    QByteArray FName;
    qsizetype FRest = 0;  // where the text after the name begins
};
