/*
 * Runs the addresses and postal-codes subcommands of pelmo-batch. Each command creates a
 * QCoreApplication, checks its arguments and loads the book or the postal-code list it needs.
 * Results go to stdout and problems to stderr. Wrong usage prints the message with the usage text
 * and returns 2, failed work returns 1 and success returns 0. Every change to the book goes
 * through addEntries, which commits an Add edit merged into the book file as it is at that moment.
 */
#include "tools/batch/BatchAddresses.h"

#include "tools/batch/BatchFiles.h"

#include "addressbook/AddressBook.h"
#include "addressbook/AddressCsv.h"
#include "addressbook/PostalCodes.h"
#include "addressbook/SlipCustomers.h"
#include "storage/DataPaths.h"
#include "storage/FileErrors.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>

// usage() prints this text after each usage error of either command, so both commands share it.
const char *const AddressesUsage =
    "  pelmo-batch addresses import-slips\n"
    "      Adds the customers of the filed slips to the address book: one entry per customer\n"
    "      (name and first address line), the newest slip winning; customers already there are left.\n"
    "  pelmo-batch addresses import IN.csv\n"
    "      Adds the lines of a CSV file (UTF-8 or CP932, a header row naming the columns) and prints\n"
    "      what it took and skipped; exit status 1 when nothing could be taken.\n"
    "  pelmo-batch addresses export OUT.csv [--utf8]\n"
    "      Writes the address book as a CSV file, CP932 unless --utf8 is given.\n"
    "  pelmo-batch postal-codes lookup CODE|ADDRESS\n"
    "      Prints the towns of a postal code (or of its first digits), or the codes of an address\n"
    "      given in part, one per line; exit status 1 when nothing was found.\n"
    "  pelmo-batch postal-codes update KEN_ALL.CSV\n"
    "      Replaces the postal-code list with Japan Post's KEN_ALL.CSV for this user.\n";

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &errs()
{
    static QTextStream stream(stderr);
    return stream;
}

// Status 2 marks wrong usage, apart from status 1 for failed work.
int usage(const QString &message)
{
    errs() << "pelmo-batch: " << message << Qt::endl << Qt::endl << "Usage:" << Qt::endl
           << QString::fromUtf8(AddressesUsage);
    return 2;
}

// Adds entries to the book. Another window or PC that changed the book meanwhile loses nothing: the
// entries are added to the newer file.
bool addEntries(AddressBook &book, const QList<AddressRecord> &records)
{
    // An empty list commits nothing and counts as success, so adding nothing never rewrites the
    // book's file.
    if (records.isEmpty()) return true;
    QString error;
    AddressEdit edit{AddressEdit::Kind::Add, records};
    // Any outcome other than Saved is a failure, and the error is printed as the commit left it.
    if (book.commit(edit, AddressBook::WhenChanged::Merge, &error) != AddressBook::Outcome::Saved) {
        errs() << "pelmo-batch: " << error << Qt::endl;
        return false;
    }
    return true;
}

bool openBook(AddressBook &book)
{
    QString error;
    if (!book.load(&error)) {
        errs() << "pelmo-batch: " << error << Qt::endl;
        return false;
    }
    // Problems found while loading are printed but do not stop the command; only a failed load
    // does.
    for (const QString &problem : book.problems())
        errs() << "pelmo-batch: " << book.path() << ": " << problem << Qt::endl;
    return true;
}

QString lineOf(const AddressRecord &r)
{
    // Each printed line has the postal code, both address lines joined with no space, and the
    // name, separated by tabs.
    return r.postalCode + u'\t' + r.address1 + r.address2 + u'\t' + r.name;
}

} // namespace

int BatchAddressesCommand(const QStringList &args, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString action = args.value(0);
    AddressBook book(AddressBookPath(DataRoot()));
    if (action == QStringLiteral("import-slips")) {
        if (args.size() != 1) return usage(QStringLiteral("import-slips takes no arguments"));
        if (!openBook(book)) return 1;
        QStringList problems;
        const QList<AddressRecord> found =
            CustomersFromSlips(DataRoot() + SlipFolderName(), book.records(), &problems);
        for (const QString &p : problems)
            errs() << "pelmo-batch: " << p << Qt::endl;
        // The added entries are listed only after the commit has succeeded.
        if (!addEntries(book, found)) return 1;
        for (const AddressRecord &r : found)
            out() << QStringLiteral("追加: ") << lineOf(r) << Qt::endl;
        out() << found.size() << QStringLiteral("件を住所録に追加しました。") << Qt::endl;
        return 0;
    }
    if (action == QStringLiteral("import")) {
        if (args.size() != 2) return usage(QStringLiteral("import takes one CSV file"));
        if (!openBook(book)) return 1;
        const AddressCsvImport import = ReadAddressCsvFile(args.at(1), book.records());
        // Entries are committed only when the CSV import ends with Done. For any other status
        // nothing is saved, yet taken is still listed and the summary is printed.
        if (import.status == AddressCsvImport::Status::Done && !addEntries(book, import.taken)) return 1;
        for (const AddressRecord &r : import.taken)
            out() << QStringLiteral("追加: ") << lineOf(r) << Qt::endl;
        (import.taken.isEmpty() ? errs() : out()) << AddressImportSummary(import) << Qt::endl;
        return import.taken.isEmpty() ? 1 : 0;
    }
    if (action == QStringLiteral("export")) {
        QString path;
        bool utf8 = false;
        // The option and the file name may come in any order. A second file name or any other
        // option is a usage error.
        for (const QString &a : args.mid(1)) {
            if (a == QStringLiteral("--utf8"))
                utf8 = true;
            else if (a.startsWith(u'-'))
                return usage(QStringLiteral("unknown option ") + a);
            else if (path.isEmpty())
                path = a;
            else
                return usage(QStringLiteral("export takes one output file"));
        }
        if (path.isEmpty()) return usage(QStringLiteral("export needs OUT.csv"));
        // The export never replaces the address book itself or a file in the data folders.
        if (const int refused = batch::checkOutputs({path}, {book.path()})) return refused;
        if (!openBook(book)) return 1;
        QList<AddressRecord> records = book.records();
        // Sorting with AddressLessThan makes the CSV order independent of the book's stored order.
        std::sort(records.begin(), records.end(), AddressLessThan);
        QString why;
        if (!WriteFileSafely(path, ExportAddressCsv(records, utf8), &why)) {
            errs() << "pelmo-batch: " << path << QStringLiteral(" を書き込めません。") << FileErrorReason(why)
                   << Qt::endl;
            return 1;
        }
        out() << records.size() << QStringLiteral("件を ") << path << QStringLiteral(" に書き出しました。")
              << Qt::endl;
        return 0;
    }
    return usage(action.isEmpty() ? QStringLiteral("addresses needs import-slips, import or export")
                                  : QStringLiteral("unknown addresses command ") + action);
}

int BatchPostalCodesCommand(const QStringList &args, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString action = args.value(0);
    if (action == QStringLiteral("lookup")) {
        if (args.size() != 2) return usage(QStringLiteral("lookup takes one postal code or address"));
        PostalCodeTable table;
        QString error;
        if (!table.load(PostalCodePath(DefaultAppDataDir(), QCoreApplication::applicationDirPath()), &error)) {
            errs() << "pelmo-batch: " << error << Qt::endl;
            return 1;
        }
        const QList<PostalEntry> found = table.search(args.at(1));
        for (const PostalEntry &e : found) {
            // A seven-digit code is shown with a hyphen after the third digit, so 1000001 prints
            // as 100-0001. A code of any other length prints as stored.
            const QString code = e.code.size() == 7 ? e.code.left(3) + u'-' + e.code.mid(3) : e.code;
            out() << code << u'\t' << e.address() << Qt::endl;
        }
        if (found.isEmpty()) errs() << QStringLiteral("見つかりませんでした。") << Qt::endl;
        return found.isEmpty() ? 1 : 0;
    }
    if (action == QStringLiteral("update")) {
        if (args.size() != 2) return usage(QStringLiteral("update takes the KEN_ALL.CSV file"));
        QFile file(args.at(1));
        if (!file.open(QIODevice::ReadOnly)) {
            errs() << "pelmo-batch: " << args.at(1) << QStringLiteral(" を読めません。") << Qt::endl;
            return 1;
        }
        QList<PostalRow> rows;
        QString error;
        if (!ParseKenAll(file.readAll(), &rows, &error)) {
            errs() << "pelmo-batch: " << args.at(1) << ": " << error << Qt::endl;
            return 1;
        }
        const QString target = UserPostalCodePath(DefaultAppDataDir());
        // The per-user folder may not exist on first use, so mkpath creates it and its parents
        // before the write.
        QDir().mkpath(DefaultAppDataDir());
        const QByteArray bytes = BuildPostalCodeFile(rows);
        PostalCodeTable check;
        QString why;
        // The built bytes are first loaded as a table, so a list that would not load is never
        // written. Only after that does the safe write replace the user's file, and both failures
        // share one message.
        if (!check.loadBytes(bytes, &why) || !WriteFileSafely(target, bytes, &why)) {
            errs() << "pelmo-batch: " << target << QStringLiteral(" を書き込めません。") << FileErrorReason(why)
                   << Qt::endl;
            return 1;
        }
        // The count is the number of entries the check table loaded from the written bytes.
        out() << check.size() << QStringLiteral("件の郵便番号を ") << target << QStringLiteral(" に書き込みました。")
              << Qt::endl;
        return 0;
    }
    return usage(action.isEmpty() ? QStringLiteral("postal-codes needs lookup or update")
                                  : QStringLiteral("unknown postal-codes command ") + action);
}
