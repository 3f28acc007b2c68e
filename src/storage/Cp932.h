#pragma once

#include <QByteArray>
#include <QString>

// Text in the Japanese ANSI code page (CP932), the encoding of every file the program reads and writes.

struct DecodedText
{
    QString text;
    bool clean = true; // false when some bytes were not valid CP932 and became U+FFFD
};

// Decodes any bytes; invalid or truncated sequences become U+FFFD and mark the result unclean.
DecodedText DecodeCp932(const QByteArray &bytes);

// Replaces the characters that Linux input methods type for CP932's own: 〜 − ‖ ¢ £ ¬ become ～ － ∥ ￠ ￡ ￢.
QString MapLookalikes(QString text);

// Encodes after mapping the lookalikes. A character CP932 cannot hold becomes "?" and clears *ok.
QByteArray EncodeCp932(const QString &text, bool *ok = nullptr);

// The first character (after mapping lookalikes) that CP932 cannot hold, or an empty string when all can.
QString FirstUnencodable(const QString &text);

// User-defined characters (外字): CP932 F040–F9FC, read as the private-use characters U+E000–U+E757. No face
// holds them, so they print as "〓"; the file keeps them as they are.
bool IsUserDefinedCharacter(QChar c);
bool HasUserDefinedCharacter(const QString &text);
// The text as printed: each user-defined character as "〓".
QString WithUserDefinedMarked(QString text);

// Text saved as UTF-8 (by a Linux editor or a spreadsheet): valid UTF-8 that holds more than ASCII. CP932
// Japanese text is almost never valid UTF-8, while UTF-8 often decodes as (wrong) CP932 without an error.
bool IsNonAsciiUtf8(const QByteArray &bytes);
