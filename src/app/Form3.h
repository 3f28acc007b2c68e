#pragma once

#include <QDialog>

#include <array>

class QLabel;

// The receipt window. Created hidden at start-up (its rate captions are set then) and only hidden
// afterwards, so its fields persist between openings.
class Form3 : public QDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent);

    std::array<QLabel *, 17> LabelQ{}; // 14/15 the rate captions
};
