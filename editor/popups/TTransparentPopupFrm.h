#pragma once

#include <QWidget>

// An invisible cover over its owner: it takes the mouse input while the
// owner's windows are half updated. Created with the owner's size, centred
// on it, fully transparent; the owner shows it with blend value 1.
class TTransparentPopupFrm : public QWidget {
    Q_OBJECT
public:
    explicit TTransparentPopupFrm(QWidget* AOwner);
};
