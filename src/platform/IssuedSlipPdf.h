#pragma once

#include "storage/IssuedArchive.h"

struct SlipDocument;
struct SlipPrintOptions;

// Keeps one slip of a run (continuous printing, a headless PDF of several slips) in the archive of issued
// documents as a PDF of its own: the slip is printed alone, with its copies, to a temporary PDF that the
// archive takes under the slip's date, customer and amount. A run's combined PDF is not one document and
// is not kept as a whole.
ArchiveResult ArchiveSlipAsOwnPdf(const QString &dataRoot, const SlipDocument &slip,
                                  const SlipPrintOptions &options);
