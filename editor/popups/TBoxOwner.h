#pragma once

class QWidget;

// The window that boxes shown through the user-interaction seam belong to,
// for as long as the object lives. The seam passes only texts; callers that
// know their window name it here, the others get the active window.
class TBoxOwner {
public:
    explicit TBoxOwner(QWidget* owner);
    ~TBoxOwner();
    TBoxOwner(const TBoxOwner&) = delete;
    TBoxOwner& operator=(const TBoxOwner&) = delete;

    // The named owner, else the application's active window (may be none).
    static QWidget* Current();

private:
    QWidget* FPrevious;  // restored when this one goes
};
