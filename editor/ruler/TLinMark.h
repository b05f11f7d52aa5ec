#pragma once

#include <QWidget>
#include <cstdint>

class TLineal;

enum class TLinMarkArt : uint8_t { lmAll, lmLeft, lmIndent, lmRight, lmTab };

// A marker on the ruler: the left margin, the first-line indent, the right
// margin, the whole paragraph, or (TLinTab) a tab stop. The user drags it;
// the ruler keeps the other markers in step and sends the format at the end.
class TLinMark : public QWidget {
public:
    static constexpr int32_t MarkWidth = 9;
    // The undefined value of the format records: no position.
    static constexpr int32_t NoPos = int32_t(0x80000000);

    TLinMark(TLineal& Ruler, TLinMarkArt Art);

    TLinMarkArt Art() const { return FArt; }
    int32_t Pos() const { return FPos; }
    bool Dragging() const { return Drag; }
    virtual void SetPos(int32_t Value);
    // Places the marker for the ruler's height.
    void PlaceVertically();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The pointer's x in the ruler's client coordinates.
    int32_t RulerX(QMouseEvent* event) const;

    TLineal& FRuler;
    TLinMarkArt FArt;
    int32_t FPos = 0;
    bool Drag = false;
};

// A tab-stop marker: kind letter, fill character and the place its drag
// started from.
class TLinTab : public TLinMark {
public:
    static constexpr int32_t NoOldPos = int32_t(0x80000001);

    explicit TLinTab(TLineal& Ruler);

    char Typ = 0;        // 0: no tab in this marker
    char16_t Fill = 0;   // 0 none, 1 the arrow
    int32_t OldPos = NoOldPos;
    bool Outside = false;  // dragged out of the ruler: not shown, deleted when released

    void SetPos(int32_t Value) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
