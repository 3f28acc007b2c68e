#pragma once

#include "app/common/PanelButtons.h"

#include <QWidget>

// The open panel (caption "　開　く"): the history of filed slips with its search box, and the buttons
// 閉じる, 開く, 削除 and 計算. The history list itself lives in historyArea.
class OpenPanel : public QWidget, public PanelButtons
{
    Q_OBJECT

public:
    explicit OpenPanel(QWidget *parent);

    static constexpr double WidthMm = 112.0;
    static constexpr double HeightMm = 124.0;

    QWidget *historyArea = nullptr;
};
