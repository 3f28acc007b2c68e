#pragma once

#include <QString>

struct SlipDocument;

// Saving the current slip into the slip folder under its derived file name.
struct SlipSaveResult
{
    bool saved = false;
    bool declined = false; // the user answered No to one of the questions
    QString fileName;      // the derived name, also when nothing was written
    QString error;         // why nothing was written (already told to the user)
};

// Writes the slip to slipFolder/SlipFileName in the current format. With confirmName the user first
// confirms the file name; an existing file is replaced only after the user agrees. When the folder is
// missing or the file cannot be written the user is told that the slip was not saved and why, and the old
// file stays as it was. Rewrites "，" to "," in the document's customer name.
SlipSaveResult SaveSlip(SlipDocument &doc, const QString &slipFolder, bool confirmName);
