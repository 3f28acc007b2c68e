#pragma once

// Ends a headless command that ran under a GUI application, with its exit code, once its output is
// complete: the application is not torn down. Tearing it down makes the platform's font database load
// fontconfig's whole configuration only to free it again, which costs a one-slip PDF more than all its
// printing when the print fonts were read from their own files. Standard output and error are flushed;
// everything else the command opened has been closed by then.
[[noreturn]] void EndBatchProcess(int exitCode);
