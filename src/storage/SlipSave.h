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
    bool renumbered = false; // the number was taken meanwhile and the user chose the next free one
    QString replacedFileName; // the slip's earlier file, removed once the new one was written
};

// Writes the slip to slipFolder/SlipFileName in the current format. With confirmName the user first
// confirms the file name; an existing file is replaced only after the user agrees. When the folder is
// missing or the file cannot be written the user is told that the slip was not saved and why, and the old
// file stays as it was. A slip whose file does not exist yet is created only if no file has taken its name
// meanwhile (another PC on a shared folder); then the user is told and offered the next free number, which,
// when taken, goes into the document. Rewrites "，" to "," in the document's customer name.
//
// filedName names the file the slip was opened from (or last saved to). When the slip's date, customer or
// number (a new number from 「No」 too) now gives it another name, the user is asked whether the new file replaces that one:
// Yes writes the new file safely and then removes the old one (replacedFileName), No keeps both, Cancel
// saves nothing (declined).
SlipSaveResult SaveSlip(SlipDocument &doc, const QString &slipFolder, bool confirmName,
                        const QString &filedName = QString());
