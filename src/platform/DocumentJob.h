#pragma once

#include "platform/PrintOutput.h"
#include "storage/IssuedArchive.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PageSurface;
class SettingsModel;
struct QualifiedFacts;
struct SlipDocument;
struct SlipPrintOptions;

// One issued document, from the settings to the archive: the completeness check of a qualified invoice,
// the output drawn and finished, and the copy kept in the archive of issued documents (電子保存) when the
// settings ask for it. The window (printer or desktop PDF) and pelmo-batch (a PDF file) both print through
// it; each says in its own words what the result tells.
class DocumentJob
{
public:
    explicit DocumentJob(const SettingsModel &settings);

    // When the settings ask for the check, asks about what the documents miss (as a simplified invoice
    // when the settings say so). True when printing goes on; false (戻る) sends the user back.
    bool confirmComplete(const QualifiedFacts &document) const;
    bool confirmComplete(const QList<QualifiedFacts> &documents) const;

    // Whether issued documents are kept in the archive (the settings' 電子保存).
    bool keepsIssuedDocuments() const;
    // Whether the PDFs this output writes are kept (keeping is on and the output is a PDF file).
    bool keepsPdf(const PrintOutput &output) const;

    enum class Outcome {
        Done,           // written (and kept when keeping applies)
        Stopped,        // the drawing stopped (its document could no longer be read): nothing written
        NotDrawn,       // the pages could not be drawn: nothing written
        NotWritten,     // the output could not be finished: nothing written (a PDF keeps its old contents)
        WrittenNotKept, // written, but its copy could not be kept in the archive
    };
    struct Result
    {
        Outcome outcome = Outcome::NotWritten;
        QString error;          // why it was not written (the output's reason)
        ArchiveResult archive;  // the keeping, when it was tried
        bool ok() const { return outcome == Outcome::Done; }
        bool written() const { return outcome == Outcome::Done || outcome == Outcome::WrittenNotKept; }
    };

    // Draws the pages on the output's surface and finishes it; then, when keeping applies and archiveEntry
    // is given, keeps the bytes written (never the file read back from its path). A draw that returns false
    // stops the job: the output is not finished and nothing is written.
    using Draw = std::function<bool(PageSurface &)>;
    Result run(PrintOutput &output, const Draw &draw,
               const std::optional<ArchiveEntry> &archiveEntry = std::nullopt) const;

    // In a run of several slips (continuous printing, a PDF of several slips) the run's PDF is not one
    // document: once the run is written and keepsPdf() says so, each slip is kept as a PDF of its own,
    // printed alone with its copies.
    ArchiveResult keepSlip(const SlipDocument &slip, const SlipPrintOptions &options) const;

private:
    const SettingsModel &m_settings;
};
