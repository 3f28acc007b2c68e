#pragma once

// Slip files: names, the file format, reading, saving and numbering.
//
//   SlipFolder(dataRoot)            the folder of slip files (no trailing separator)
//   SlipFileName(doc)               yymmdd_NNNNNN_customer
//   SlipFileLines / ReadSlipFile    the 281-line current format; the older 58/163-line format is read
//   OpenSlipFile(path, doc)         reads a file into a document and reports a read error to the user
//   SaveSlip(doc, folder, confirm)  writes the slip, asking first; tells the user when nothing was written
//   AssignSlipNumber(doc, names, shift)   the next number per customer, or over all slips
//   OpenSlip / SaveSlip / AssignSlipNumber on a SlipEditor and the history list (SlipFileCommands.h)

#include "storage/SlipFileCommands.h"
#include "storage/SlipFileFormat.h"
#include "storage/SlipFileName.h"
#include "storage/SlipFileReader.h"
#include "storage/SlipNumbering.h"
#include "storage/SlipSave.h"

#include <QString>

struct SlipDocument;

// Reads the slip file at path into doc. On a read failure the user sees "ファイル読込エラー" with the error
// number and stage (OK, no icon) and doc keeps what was read up to that point. Nothing is recalculated:
// the totals are the texts of the file.
SlipReadResult OpenSlipFile(const QString &path, SlipDocument &doc);
