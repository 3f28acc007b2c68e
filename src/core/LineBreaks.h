#pragma once

#include <QString>

// Files keep line breaks as CR LF; multi-line edit boxes hold LF.
inline QString EditorLines(QString fileText)
{
    return fileText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

inline QString FileLines(QString editorText)
{
    return editorText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
