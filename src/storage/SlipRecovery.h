#pragma once

#include <QString>

#include <optional>

struct SlipDocument;

// The slip that was on screen, unsaved, when the program was ended without being able to ask (a signal, the
// end of the desktop session). It is kept in the slip file format in the per-user folder, and the next
// start offers to bring it back.

// "未保存の伝票.txt" in the given per-user folder.
QString RecoveryFilePath(const QString &appDataDir);

// Writes the slip there safely. Returns false with the reason (in Japanese) when nothing was written.
bool WriteRecoveryFile(const QString &appDataDir, const SlipDocument &doc, QString *reason = nullptr);

// The kept slip, when there is one that reads as a slip file.
std::optional<SlipDocument> ReadRecoveryFile(const QString &appDataDir);

// Removes the kept slip.
void RemoveRecoveryFile(const QString &appDataDir);
