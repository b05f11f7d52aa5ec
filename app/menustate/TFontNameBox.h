#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

// The font box of the tool bar: the recent fonts first, a separator, then
// every font family. Its first entries mirror the recent-font list, which
// it keeps: a chosen or shown font moves to the top, at most MaxRecent
// are kept. The separator is never handed on as a font.
class TFontNameBox : public QComboBox {
public:
    static constexpr int32_t MaxRecent = 6;
    static const QString Separator;

    // recent: the program's recent-font list, kept in step with the box; not owned.
    TFontNameBox(QStringList& recent, QWidget* parent);

    // Clears the box and fills it with the families after the recent fonts.
    void FillFontNames(const QStringList& families);
    // Moves name to the top of the recent fonts and of the box, drops the
    // oldest beyond MaxRecent and selects the top entry.
    void SelectRecentFont(const QString& name);
    // Shows no font (a mixed selection).
    void ShowNoFont();

    // A font was chosen; the box moves it to the top afterwards.
    std::function<void(const QString& name)> OnChoose;

private:
    void Chosen(int index);
    QStringList& FRecent;
};
