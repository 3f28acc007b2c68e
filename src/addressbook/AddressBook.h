#pragma once

#include "addressbook/AddressRecord.h"
#include "storage/DataPaths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The address book file: CP932 text with CR LF line ends, a header line
// "ID,郵便番号,住所1,住所2,名前,電話番号,敬称,よみがな,メモ" and one line per entry, fields quoted as in a
// CSV file. It lives in the address book's folder under the data root and is written only with the safe
// writer.
//
// The book may lie on a shared folder that two PCs use. Before every write the file on disk is compared
// with what was last read; when another window or PC has changed it meanwhile the write is held back and
// the caller asks the user whether to add the own change to the newer content (nothing is lost) or to
// overwrite it. A lock file next to the book keeps two writers from checking and writing at once.

// AddressBookFolder(dataRoot) (storage/DataPaths.h) is the book's folder.
// The folder + "/住所録.csv".
QString AddressBookPath(const QString &dataRoot);

// One change to the book.
struct AddressEdit
{
    enum class Kind { Add, Update, Remove };
    Kind kind = Kind::Add;
    QList<AddressRecord> records; // Add: new entries (ids are given when empty); Update, Remove: by id
};

class AddressBook
{
public:
    explicit AddressBook(const QString &path);

    QString path() const { return m_path; }

    // Reads the file. A missing file is an empty book. Entries that cannot be read (bytes that are not
    // CP932 text, a wrong number of fields, a missing or repeated id) are left out and named in
    // problems(); the rest is read. False with *error only when the file exists and cannot be read.
    bool load(QString *error = nullptr);
    const QList<AddressRecord> &records() const { return m_records; }
    const AddressRecord *find(const QString &id) const;
    // One line per entry that could not be read: "5行目（見本商事）: …".
    QStringList problems() const { return m_problems; }

    // True when the file on disk is no longer what was last read or written.
    bool changedOnDisk() const;

    enum class Outcome {
        Saved,
        ChangedMeanwhile, // nothing written: another writer changed the file since it was read
        Refused,          // nothing written: an entry holds a character the file cannot hold (*error)
        Failed,           // nothing written: the file could not be written or locked (*error)
    };
    enum class WhenChanged {
        Stop,      // report ChangedMeanwhile
        Merge,     // read the newer file and apply the edit to it
        Overwrite, // write the own entries with the edit over the newer file
    };
    // Applies the edit and writes the book. After Saved, records() hold the written entries.
    Outcome commit(const AddressEdit &edit, WhenChanged whenChanged = WhenChanged::Stop,
                   QString *error = nullptr);

    // The text of a whole book file, and the reading of one (both used by the load and by tests).
    static QByteArray encode(const QList<AddressRecord> &records);
    static QString header();

    // After a load that found damaged entries, the first write keeps the damaged file beside the book as
    // "住所録.csv.破損-yyyyMMdd-hhmmss" so nothing in it is lost; the name is given here once it was made.
    QString damagedCopy() const { return m_damagedCopy; }

private:
    bool readInto(const QByteArray &bytes);
    QByteArray readDisk(bool *exists, QString *error) const;
    static void apply(QList<AddressRecord> &records, const AddressEdit &edit);

    QString m_path;
    QList<AddressRecord> m_records;
    QStringList m_problems;
    QByteArray m_readHash; // hash of the bytes last read or written; empty for a missing file
    bool m_readExists = false;
    bool m_keepDamaged = false;
    QString m_damagedCopy;
};

// The largest address book file read (far beyond any shop's customer list).
constexpr qint64 AddressBookSizeLimit = 64 * 1024 * 1024;
