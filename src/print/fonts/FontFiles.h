#pragma once

#include <QList>
#include <QString>

// Font files as fontconfig knows them: the file and the face index in a collection (FC_FILE, FC_INDEX).
struct FontFile
{
    QString path;
    int index = 0;
    bool operator==(const FontFile &other) const { return path == other.path && index == other.index; }
};

// The installed faces for a family, weight regular or bold, in fontconfig's order of preference for it:
// the family's own faces first, then the faces fontconfig falls back to, each adding characters the
// faces before it lack.
QList<FontFile> FontFilesFor(const QString &family, bool bold);

// The first of those faces (from index `after` on) whose character set holds every character of a text,
// or else its first character; -1 when none has it.
int FontFileWithCharacters(const QString &family, bool bold, const QString &text, int after = 0);
