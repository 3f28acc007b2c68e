#pragma once

#include <QWidget>

class CommandButton;
class QLabel;

// The continuous-print band (caption "　連続印刷（伝票内容同一）") laid over the top of the toolbar band
// while continuous printing is prepared; its 開始 button starts the run. Once shown it stays.
class GroupPrintBand : public QWidget
{
    Q_OBJECT

public:
    explicit GroupPrintBand(QWidget *parent);

    static constexpr double HeightMm = 14.5;

    void setInnerWidth(int width);

    QLabel *caption = nullptr;
    CommandButton *startButton = nullptr;
};
