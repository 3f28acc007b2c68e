/*
 * Filters repeated input names by file identity and vets a command's outputs before anything is
 * read or written, reporting each case on standard error. eachFileOnce compares each existing
 * name's FileIdentity with the names kept so far, and compares resolved paths for names that do
 * not exist. checkOutputs passes each output to CheckOutput together with the inputs and the
 * outputs checked before it. It returns the status the caller should end with.
 */
#include "tools/batch/BatchFiles.h"

#include "tools/batch/BatchSlip.h"

#include "outputs/OutputGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>
#include <utility>


namespace batch {

namespace {

void refuse(const QString &output, const QString &reason)
{
    err() << "pelmo-batch: " << output << ": refused as output: " << reason << "; nothing written"
          << Qt::endl;
}

} // namespace

// Each existing file is compared with every identity kept before it. first ends up holding the
// earlier name that reached the same file, or stays empty for a file not seen yet.
QStringList eachFileOnce(const QStringList &names)
{
    QStringList kept;
    QList<std::pair<FileIdentity, QString>> files;
    QStringList missing; // resolved names of files that do not exist
    for (const QString &name : names) {
        QString first;
        if (const std::optional<FileIdentity> id = IdentityOf(name)) {
            for (const auto &[known, knownName] : files)
                if (known == *id) first = knownName;
            if (first.isEmpty()) files.append({*id, name});
        } else {
            const QString place = ResolvedPath(name);
            // Missing files are matched only by resolved path. first is set to the name itself, so
            // the message below says "named more than once" rather than naming another spelling.
            const qsizetype at = missing.indexOf(place);
            if (at >= 0)
                first = name;
            else
                missing.append(place);
        }
        if (first.isEmpty()) {
            kept.append(name);
        } else if (first == name) {
            err() << "pelmo-batch: " << name << ": named more than once, taken once" << Qt::endl;
        } else {
            err() << "pelmo-batch: " << name << ": the same file as " << first << ", taken once" << Qt::endl;
        }
    }
    return kept;
}

int checkOutputs(const QStringList &outputs, const QStringList &inputs, bool standardOutputAllowed)
{
    QList<std::pair<QString, OutputVerdict>> cannotTake; // refused with status 1, told after the others
    QStringList earlier;
    for (const QString &output : outputs) {
        const OutputVerdict verdict = CheckOutput(output, inputs, earlier, standardOutputAllowed);
        // Appended whatever the verdict, so CheckOutput can compare the next output with this one
        // as well.
        earlier.append(output);
        switch (verdict.kind) {
        case OutputVerdict::Allowed:
        case OutputVerdict::StandardOutput:
            break;
        case OutputVerdict::NotAFile:
        case OutputVerdict::ReadOnly:
            cannotTake.append({output, verdict});
            break;
        case OutputVerdict::Protected:
        case OutputVerdict::IsInput:
        case OutputVerdict::SameAsOutput:
        case OutputVerdict::NoStandardOutput:
            refuse(output, verdict.reason);
            // A status-2 refusal returns at once, before any status-1 case collected so far is
            // reported.
            return 2;
        }
    }
    // Only the first output that cannot take the content is reported, even when several were
    // collected.
    if (!cannotTake.isEmpty()) {
        const auto &[output, verdict] = cannotTake.constFirst();
        if (verdict.kind == OutputVerdict::ReadOnly)
            err() << "pelmo-batch: " << output << ": " << verdict.reason << "; nothing written" << Qt::endl;
        else
            err() << "pelmo-batch: " << output << ": cannot be written: " << verdict.reason << "; nothing written"
                  << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace batch
