#pragma once

#include <QString>

// Why a file could not be written, in words a user understands. The system's own error texts are English
// ("No space left on device"); the common causes are told in Japanese, anything else as the system's text
// after a Japanese lead-in.
QString FileErrorReason(const QString &systemErrorText);
// The same for an error number (errno).
QString FileErrorReasonOf(int errorNumber);
