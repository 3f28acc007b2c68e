#pragma once

#include <QString>
#include <QStringList>

struct SlipDocument;

// Reading a slip file into a document. Reading stops at the first failure; what was read so far stays in
// the document. Stages: 1 once the file is open; older format 2 after the party block, 3 after the rows,
// 4 after the tax mode, 5 before the extension marker, 6 at the end; current format 12 after the party
// block, 13 after the rows, 14 after the tax mode, 15 after the last line, 16 at the end.
struct SlipReadResult
{
    // Error numbers, in the program's long-standing numbering.
    static constexpr int FileNotFound = 53;
    static constexpr int ReadPastEnd = 62;
    static constexpr int PathAccess = 75;
    static constexpr int BadOptionIndex = 340; // a tax mode or layout code out of range
    static constexpr int BadMark = 380;        // a reduced-rate mark other than 0 or 1

    bool ok = false;
    int errorNumber = 0;
    int stage = 0;        // 0 when the file could not be opened
    bool current = false; // the file starts with the version line
    bool clean = true;    // false when some bytes were not CP932 (they read as U+FFFD)

    // "ファイル読込エラー" + error number + "-" + stage (no stage when the file could not be opened).
    QString message() const;
};

// Bytes that were not CP932 text read as U+FFFD, which no slip file can hold: each such character becomes
// "？" so that the slip can be saved again. Returns the names of the fields that held one, in form order
// ("品名(2行目)", "メッセージ", …).
QStringList ReplaceUndecodable(SlipDocument &doc);

// The fields that hold a user-defined character (外字), named as ReplaceUndecodable names them; they print
// as "〓".
QStringList UserDefinedCharacterFields(const SlipDocument &doc);
// The window's notice naming those fields.
QString UserDefinedCharacterNotice(const QStringList &fields);

// Fills doc from the lines of a slip file (split at CR LF), in file order.
SlipReadResult ReadSlipLines(const QStringList &lines, SlipDocument &doc);

// Reads the file at path and fills doc from it.
SlipReadResult ReadSlipFile(const QString &path, SlipDocument &doc);
