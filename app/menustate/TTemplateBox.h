#pragma once

#include <QComboBox>
#include <functional>

class QMenu;

// A template box of the tool bar: an empty first entry ("no template")
// and the document's template names. Choosing an entry hands its name
// on (U+0001 for the empty entry); the right button opens the box's
// pop-up menu; closing the list gives the focus back.
class TTemplateBox : public QComboBox {
public:
    static constexpr int32_t NameShown = 32;  // characters of a name in the list
    static constexpr int32_t NameSent = 31;   // characters of a name sent as a command
    static constexpr char16_t NoTemplate = 0x0001;

    // Kind 1 paragraph templates, 2 font templates (the mark drawn beside each entry).
    TTemplateBox(int32_t kind, QWidget* parent);

    void Fill(const QStringList& names);
    // Selects the entry of that name, the empty entry for an empty name,
    // none when the name is missing.
    void SelectName(const QString& name);

    std::function<void(const QString& name)> OnChoose;
    std::function<void()> OnCloseUp;
    QMenu* PopupMenu = nullptr;  // not owned

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hidePopup() override;

private:
    void Chosen(int index);
    int32_t FKind;
};
