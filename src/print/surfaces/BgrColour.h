#pragma once

#include <QColor>

// Colours are stored as &H00BBGGRR integers (red in the low byte), as the settings file keeps them.
inline QColor BgrColor(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline quint32 ColorBgr(const QColor &color)
{
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8)
         | (static_cast<quint32>(color.blue()) << 16);
}
