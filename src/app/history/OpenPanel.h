#pragma once

#include "app/shell/Command.h"

#include <QWidget>

#include <map>

class CommandButton;

// The open panel (caption "　開　く"): the history of filed slips with its search box, and the buttons
// 閉じる, 開く, 削除 and 計算. The history list itself lives in historyArea.
class OpenPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OpenPanel(QWidget *parent);

    static constexpr double WidthMm = 112.0;
    static constexpr double HeightMm = 124.0;

    const std::map<Command, CommandButton *> &images() const { return m_images; }
    QWidget *historyArea = nullptr;

private:
    std::map<Command, CommandButton *> m_images;
};
