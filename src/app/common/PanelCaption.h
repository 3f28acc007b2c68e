#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

// The dark caption band at the top of a panel ("　開　く", "　合計　計算" …).
inline QLabel *MakePanelCaption(const QString &text, QWidget *panel, int height)
{
    auto *caption = new QLabel(text, panel);
    caption->setAutoFillBackground(true);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x50, 0x40));
    palette.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(palette);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    caption->setGeometry(0, 0, panel->width(), height);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return caption;
}

// A thin outline round a panel of fixed size, laid over its edge.
inline void AddPanelBorder(QWidget *panel)
{
    auto *border = new QFrame(panel);
    border->setFrameShape(QFrame::Box);
    border->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #205040; background: transparent; }"));
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->setGeometry(panel->rect());
    border->raise();
}
