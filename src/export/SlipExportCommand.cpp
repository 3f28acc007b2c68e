/*
 * Runs a slip export to the desktop: names the file, checks the path, asks for confirmation
 * (warning when the file exists), writes the lines and opens the result. ExportOutcome carries the
 * path, status and error back. A refusal or a failed write sets Failed, a declined question leaves
 * the status at its default, and only a finished write sets Written.
 */
#include "export/SlipExportCommand.h"

#include "outputs/OutputGuard.h"

#include "core/Prompt.h"
#include "core/Shell.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool WriteSlipExport(const QString &path, const SlipDocument &slip, const ExportCaptions &captions,
                     ExportKind kind, QString *error)
{
    return WriteTextLines(path, SlipExportLines(slip, captions, kind), error);
}

ExportOutcome ExportSlip(SlipDocument &slip, const ExportCaptions &captions, ExportKind kind)
{
    ExportOutcome outcome;
    // The file name is built first, since doing so rewrites the slip's customer name before the
    // lines are written.
    const QString fileName = ExportFileName(slip, kind);
    outcome.path = QDir(DesktopFolder()).filePath(fileName);
    // A refused path is reported and nothing is asked or written.
    if (const OutputVerdict verdict = CheckOutput(outcome.path); !verdict.allowed()) {
        outcome.status = ExportOutcome::Status::Failed;
        prompts().notify(OutputRefusalNotice(outcome.path, verdict), PromptIcon::Exclamation);
        return outcome;
    }

    QString question =
        QStringLiteral("デスクトップにファイル名を ") + fileName + QStringLiteral(" として出力します");
    if (QFileInfo::exists(outcome.path))
        question +=
            QStringLiteral("\nすでに ") + fileName + QStringLiteral(" は出力されています。上書きしますか？");
    const QString title =
        kind == ExportKind::Text ? QStringLiteral("テキスト出力") : QStringLiteral("CSV出力");
    // Any answer but Yes returns with nothing written.
    if (prompts().ask(title, question, PromptIcon::None, PromptButtons::YesNo) != PromptAnswer::Yes)
        return outcome;

    if (!WriteSlipExport(outcome.path, slip, captions, kind, &outcome.error)) {
        outcome.status = ExportOutcome::Status::Failed;
        // The system reason is added only when the write returned one.
        prompts().ask(title,
                      fileName + QStringLiteral(" を出力できませんでした。\n") + outcome.path +
                          (outcome.error.isEmpty() ? QString() : QStringLiteral("\n") + outcome.error),
                      PromptIcon::Exclamation, PromptButtons::Ok);
        return outcome;
    }
    outcome.status = ExportOutcome::Status::Written;
    // The path goes to the desktop as one argument; no command line is built from it.
    if (!shell().openFile(outcome.path))
        prompts().ask(title, fileName + QStringLiteral(" を出力しました。\n保存先: ") + outcome.path,
                      PromptIcon::Information, PromptButtons::Ok);
    return outcome;
}
