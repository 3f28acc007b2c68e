// A helper for the reliability tests: saves slips, the settings file and a product the way the program
// does, while the test kills it or runs a second copy against the same folder.
//
//   pelmo-saver churn <folder> <first version> <unnamed temporary files 0|1>
//       writes version after version of <folder>/slips/<slip>, <folder>/pelm7.ini and product 1 in
//       <folder>/products, saves each version as a new slip in <folder>/new and keeps it as an issued PDF in
//       the archive under <folder>/, until it is killed.
//   pelmo-saver archive <data root> <writer> <count>
//       keeps count issued PDFs in the archive under the data root (the same entries as every other writer,
//       contents of its own), one line per PDF: "kept <file name>".
//   pelmo-saver share <slip folder> <writer> <count>
//       saves count new slips, each numbered after the largest number in the folder, and prints one line
//       per slip: "saved <file name>", plus "asked-overwrite <file name>" for an overwrite question (answered
//       No) and "renumbered <file name>" when the number was taken meanwhile (answered Yes).

#include "ChurnVersions.h"

#include "catalogue/ProductCatalogue.h"
#include "core/Prompt.h"
#include "storage/IssuedArchive.h"
#include "storage/SafeWrite.h"
#include "storage/SettingsFile.h"
#include "storage/SlipHistory.h"
#include "storage/SlipNumbering.h"
#include "storage/SlipSave.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

class SharePrompt : public Prompt
{
public:
    QStringList said;
    PromptAnswer ask(const QString &, const QString &text, PromptIcon, PromptButtons) override
    {
        if (text.contains(QStringLiteral("上書き"))) {
            said << QStringLiteral("asked-overwrite");
            return PromptAnswer::No;
        }
        if (text.contains(QStringLiteral("次の空き番号"))) {
            said << QStringLiteral("renumbered");
            return PromptAnswer::Yes;
        }
        said << QStringLiteral("said");
        return PromptAnswer::Ok;
    }
};

class YesPrompt : public Prompt
{
public:
    PromptAnswer ask(const QString &, const QString &, PromptIcon, PromptButtons) override
    {
        return PromptAnswer::Yes;
    }
};

int churnFiles(const QString &folder, qint64 first, bool unnamed)
{
    SetUnnamedTemporaryFilesAllowed(unnamed);
    YesPrompt yes;
    PromptGuard guard(&yes);
    ProductCatalogue catalogue;
    catalogue.setFolder(folder + QStringLiteral("/products"));
    for (qint64 k = first;; ++k) {
        SlipDocument doc = churn::slip(k);
        if (!SaveSlip(doc, folder + QStringLiteral("/slips"), false).saved) return 2;
        if (!WriteSettings(folder + QStringLiteral("/pelm7.ini"), churn::settings(k))) return 3;
        if (!catalogue.registerProduct(churn::product(k)).ok) return 4;
        SlipDocument fresh = churn::numberedSlip(k);
        if (!SaveSlip(fresh, folder + QStringLiteral("/new"), false).saved) return 5;
        if (!ArchiveIssuedPdf(folder + u'/', churn::issuedPdf(k), churn::issuedEntry(k)).ok) return 6;
    }
}

int keepIssued(const QString &dataRoot, const QString &writer, int count)
{
    QTextStream out(stdout);
    for (int i = 0; i < count; ++i) {
        // Every writer keeps the same documents (the same names) with contents of its own.
        const qint64 k = writer.toLongLong() * 1000 + i;
        const ArchiveResult result = ArchiveIssuedPdf(dataRoot, churn::issuedPdf(k), churn::issuedEntry(i));
        if (!result.ok) {
            std::fputs(qPrintable(result.error + u'\n'), stderr);
            return 1;
        }
        out << "kept " << result.entry.fileName << '\n';
        out.flush();
    }
    return 0;
}

int shareFolder(const QString &folder, const QString &writer, int count)
{
    QTextStream out(stdout);
    for (int i = 0; i < count; ++i) {
        SharePrompt prompt;
        PromptGuard guard(&prompt);
        SlipDocument doc = churn::slip(0);
        doc.Message = writer + QStringLiteral(":") + QString::number(i);
        AssignSlipNumber(doc, ListSlipFileNames(folder), 1);
        const SlipSaveResult result = SaveSlip(doc, folder, false);
        for (const QString &line : prompt.said)
            out << line << ' ' << result.fileName << '\n';
        if (result.saved) out << "saved " << result.fileName << ' ' << doc.Message << '\n';
        out.flush();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QStringLiteral("churn"))
        return churnFiles(args.at(2), args.at(3).toLongLong(), args.at(4) == QStringLiteral("1"));
    if (args.size() == 5 && args.at(1) == QStringLiteral("archive"))
        return keepIssued(args.at(2), args.at(3), args.at(4).toInt());
    if (args.size() == 5 && args.at(1) == QStringLiteral("share"))
        return shareFolder(args.at(2), args.at(3), args.at(4).toInt());
    std::fputs("usage: pelmo-saver churn <folder> <first> <0|1> | share <folder> <writer> <count>"
               " | archive <data root> <writer> <count>\n", stderr);
    return 1;
}
