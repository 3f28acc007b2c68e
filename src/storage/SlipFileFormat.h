#pragma once

#include <QString>
#include <QStringList>

struct SlipDocument;

// The slip file format. Text values stand on "field lines": ">" followed by the value with every ","
// written as the four characters "#$%&". The message keeps its line breaks as "<CRLF>". Numbers stand on
// number lines (a blank or "-", then the digits). The current format has 281 lines and starts with the
// version line; the older format (58 lines, 163 with the extension block) is still read.

QString FieldSeparator();  // "#$%&"
QString VersionLine();     // "[Ver.20191001]"
QString ExtensionMarker(); // "--ex--", line 58 of an older file with rows 8-28
constexpr int CurrentFormatLines = 281;
constexpr int OlderFormatLines = 58;
constexpr int OlderExtendedLines = 163;

// ">" + text with "," as "#$%&". Line breaks cannot stand inside a field line and are dropped.
QString EncodeFieldLine(const QString &text);
// Every "#$%&" back to ",", then the first character (the ">") dropped.
QString DecodeFieldLine(const QString &line);

// ">" + message with "," as "#$%&" and every line break (CR LF, or a lone CR or LF) as "<CRLF>".
QString EncodeMessageLine(const QString &message);
// "#$%&" back to ",", "<CRLF>" back to CR LF, then the first character dropped.
QString DecodeMessageLine(const QString &line);

// A number line: " 1", "-2".
QString NumberLine(int value);

// The slip in the current format, 281 lines (the last one empty), without line ends.
QStringList SlipFileLines(const SlipDocument &doc);
