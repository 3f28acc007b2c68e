#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Issuer records: each issuer's five lines kept as a named text file in the folder the address companion
// shares, so a user who issues slips for several businesses recalls them into the issuer block.
//
// A record is a file without extension named by the record name: 13 lines, CP932, CR LF; lines 3 to 7 are
// the issuer lines (party lines 5 to 9) as typed, line 8 the issuer's registration number (登録番号, empty
// when none; older readers take only lines 3 to 7), every other line empty. Its seal is an optional bitmap of
// the same name in the "はんこ" sub-folder.

constexpr int IssuerRecordLineCount = 13;

// dataRoot + "Corvid_Data/Pelmo_納品元" (dataRoot ends with a separator). The address companion creates it;
// this program creates it too on the first save, so both share the records whichever came first.
QString IssuerRecordFolder(const QString &dataRoot);

// The record name offered for saving: the issuer's name line trimmed, or "無題" when that is empty.
QString IssuerRecordNameFor(const QString &issuerNameLine);

// The name a record is saved under: the whole name widened to full-width characters when it holds one of
// the characters that never stand in a file name (a slash among them), and a name of dots only ("." and
// "..") widened too, so no record name can lead outside the folder.
QString SafeIssuerRecordName(const QString &name);

// The record file of a name, or empty when the name is not a plain file name in the folder (empty, a
// separator, "." or "..").
QString IssuerRecordPath(const QString &folder, const QString &name);
// The record's seal bitmap: folder + "/はんこ/" + name + ".bmp" (empty for a name IssuerRecordPath refuses).
QString IssuerRecordSealPath(const QString &folder, const QString &name);

// The record names in the folder, in ascending order (files only; the seal folder is not listed).
QStringList IssuerRecordNames(const QString &folder);

// The 13 lines of a record for the five issuer lines.
QStringList IssuerRecordLines(const std::array<QString, 5> &issuerLines,
                              const QString &registrationNumber = {});

enum class IssuerSaveResult { Saved, Declined, Failed };

// Saves the five issuer lines under SafeIssuerRecordName(name) (which *savedName receives). An existing
// record is replaced only after the question "<name> は既に存在します。上書き保存しますか？" (titled "保存")
// is answered Yes. The folder is created when missing. A failed write is reported and leaves the old
// record whole.
IssuerSaveResult SaveIssuerRecord(const QString &folder, const QString &name,
                                  const std::array<QString, 5> &issuerLines, QString *savedName = nullptr,
                                  const QString &registrationNumber = {});

// The issuer lines of a record, as many as the file holds (at most five: lines 3 to 7); std::nullopt and
// the notice "ファイルがありません" (titled "開く") when no record of that name exists. *registrationNumber
// receives line 8 (empty for a record without one).
std::optional<QStringList> RecallIssuerRecord(const QString &folder, const QString &name,
                                              QString *registrationNumber = nullptr);

// Deletes a record after the question "<name> を削除しますか？" (titled "削除"): its seal bitmap first, when
// there is one, then the record. Nothing happens when no such record exists. True when it was deleted.
bool DeleteIssuerRecord(const QString &folder, const QString &name);
