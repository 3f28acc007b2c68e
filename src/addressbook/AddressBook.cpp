/*
 * Keeps the address book in memory and writes changes back under a lock. load and commit read
 * through readDisk and remember whether the file existed and a hash of its bytes. readInto parses
 * the bytes into m_records and m_problems. commit checks the edit, locks, rereads the file and
 * compares it with the remembered hash. Then, per WhenChanged, it stops, rebases on the newer file
 * or keeps its own records, apply changes them, and the new text replaces the book.
 */
#include "addressbook/AddressBook.h"

#include "addressbook/CsvText.h"
#include "export/CsvField.h"
#include "storage/Cp932.h"
#include "storage/FileErrors.h"
#include "storage/SafeWrite.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

namespace {

// Used only to tell whether the file's bytes differ from those last read or written.
QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Rows with any other count, such as 8 or 10 fields, are reported as damaged.
constexpr int FieldCount = 9; // id and the eight data fields

} // namespace

QString AddressBookPath(const QString &dataRoot)
{
    return AddressBookFolder(dataRoot) + QStringLiteral("/住所録.csv");
}

AddressBook::AddressBook(const QString &path) : m_path(path) {}

QString AddressBook::header()
{
    return QStringLiteral("ID,") + AddressFieldNames().join(u',');
}

// The id goes first on each line, before the eight field values, and every line ends with CR LF.
// An empty list gives the header line alone.
QByteArray AddressBook::encode(const QList<AddressRecord> &records)
{
    QString text = header() + QStringLiteral("\r\n");
    for (const AddressRecord &r : records)
        text += CsvLine(QStringList{r.id} + AddressFieldValues(r)) + QStringLiteral("\r\n");
    return EncodeCp932(text);
}

// The pointer points into m_records and stays valid only until a load or a successful commit
// replaces that list.
const AddressRecord *AddressBook::find(const QString &id) const
{
    for (const AddressRecord &r : m_records) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// *exists is set in every case, so a missing file (no bytes, no error) differs from a failed read
// (no bytes, *error set when given). The size is checked before anything is read.
QByteArray AddressBook::readDisk(bool *exists, QString *error) const
{
    QFile file(m_path);
    *exists = file.exists();
    if (!*exists) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = m_path + QStringLiteral(" を読めません。") + FileErrorReason(file.errorString());
        return {};
    }
    if (file.size() > AddressBookSizeLimit) {
        if (error) *error = m_path + QStringLiteral(" は住所録として大きすぎるため、読み込めません。");
        return {};
    }
    return file.readAll();
}

// On failure the records, problems and remembered hash keep their old values. A missing file gives
// an empty book with m_readExists false, so a file that appears later counts as a change.
bool AddressBook::load(QString *error)
{
    bool exists = false;
    QString why;
    const QByteArray bytes = readDisk(&exists, &why);
    if (!why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    m_readExists = exists;
    m_readHash = exists ? hashOf(bytes) : QByteArray();
    readInto(bytes);
    m_keepDamaged = !m_problems.isEmpty();
    return true;
}

// Row 0 is skipped only when it equals the header exactly. Each row reports only its first failing
// check, in the order below. An empty id is judged after trimming but duplicates untrimmed. The
// first row with an id wins, and later rows with it are reported.
bool AddressBook::readInto(const QByteArray &bytes)
{
    m_records.clear();
    m_problems.clear();
    const CsvParse parsed = ParseCsv(DecodeCp932(bytes).text);
    QSet<QString> ids;
    for (int i = 0; i < parsed.rows.size(); ++i) {
        const CsvRow &row = parsed.rows.at(i);
        if (i == 0 && row.fields.join(u',') == header()) continue;
        // Field 4 is the name; cut to 40 characters, it only labels the row in problem messages.
        const QString name = row.fields.value(4).left(40);
        auto damaged = [&](const QString &why) {
            QString where = QString::number(row.line) + QStringLiteral("行目");
            if (!name.isEmpty() && !name.contains(QChar(0xFFFD))) where += u'（' + name + u'）';
            m_problems << where + QStringLiteral(": ") + why;
        };
        const QString joined = row.fields.join(u',');
        if (joined.contains(QChar(0xFFFD))) {
            damaged(QStringLiteral("文字として読めないデータがあります"));
        } else if (parsed.unterminated && i == parsed.rows.size() - 1) {
            damaged(QStringLiteral("引用符が閉じられていません"));
        } else if (row.fields.size() != FieldCount) {
            damaged(QStringLiteral("項目の数が違います"));
        } else if (row.fields.at(0).trimmed().isEmpty() || ids.contains(row.fields.at(0))) {
            damaged(row.fields.at(0).trimmed().isEmpty() ? QStringLiteral("IDがありません")
                                                          : QStringLiteral("IDが重複しています"));
        } else {
            AddressRecord record;
            record.id = row.fields.at(0);
            SetAddressFieldValues(record, row.fields.mid(1));
            ids.insert(record.id);
            m_records << record;
        }
    }
    return m_problems.isEmpty();
}

bool AddressBook::changedOnDisk() const
{
    bool exists = false;
    const QByteArray bytes = readDisk(&exists, nullptr);
    if (exists != m_readExists) return true;
    return exists && hashOf(bytes) != m_readHash;
}

// Each record matches the first entry with its id; an empty id never matches. Add and Update
// replace a match or append. Remove of an id not present, for example one another writer already
// removed, does nothing.
void AddressBook::apply(QList<AddressRecord> &records, const AddressEdit &edit)
{
    for (AddressRecord r : edit.records) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (!r.id.isEmpty() && records.at(i).id == r.id) {
                at = i;
                break;
            }
        }
        switch (edit.kind) {
        case AddressEdit::Kind::Add:
        case AddressEdit::Kind::Update:
            if (r.id.isEmpty()) r.id = NewAddressId();
            // An entry removed meanwhile by another writer comes back with the own change.
            if (at >= 0)
                records[at] = r;
            else
                records << r;
            break;
        case AddressEdit::Kind::Remove:
            if (at >= 0) records.removeAt(at);
            break;
        }
    }
}

AddressBook::Outcome AddressBook::commit(const AddressEdit &edit, WhenChanged whenChanged, QString *error)
{
    // Removals are not checked; any other record that AddressRecordProblem rejects refuses the
    // whole edit before the disk is touched.
    for (const AddressRecord &r : edit.records) {
        const QString problem = edit.kind == AddressEdit::Kind::Remove ? QString() : AddressRecordProblem(r);
        if (!problem.isEmpty()) {
            if (error) *error = problem;
            return Outcome::Refused;
        }
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = info.absolutePath() + QStringLiteral(" を作れません。");
        return Outcome::Failed;
    }
    // The lock sits beside the book (hidden), so that writers on other PCs see it too.
    QLockFile lock(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
    // A lock older than 30 seconds counts as stale, and a live one is waited on for up to 5
    // seconds. The lock is released on every return.
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(5000)) {
        if (error)
            *error = QStringLiteral("住所録は別の画面かパソコンで保存中です。しばらくしてからもう一度保存してください。");
        return Outcome::Failed;
    }
    bool exists = false;
    QString why;
    // Reread under the lock, so the comparison and the write below see the same file.
    const QByteArray disk = readDisk(&exists, &why);
    if (!why.isEmpty()) {
        if (error) *error = why;
        return Outcome::Failed;
    }
    QList<AddressRecord> next = m_records;
    const bool changed = exists != m_readExists || (exists && hashOf(disk) != m_readHash);
    if (changed) {
        if (whenChanged == WhenChanged::Stop) return Outcome::ChangedMeanwhile;
        if (whenChanged == WhenChanged::Merge) {
            AddressBook fresh(m_path);
            fresh.readInto(disk);
            next = fresh.m_records;
            m_problems = fresh.m_problems;
            m_keepDamaged = !m_problems.isEmpty();
        }
    }
    apply(next, edit);
    // The copy is written from the bytes just read and before the book, so if it fails the book
    // stays untouched.
    if (m_keepDamaged && exists) {
        const QString copy = m_path + QStringLiteral(".破損-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (WriteFileAtomically(copy, disk, SafeWriteMode::Replace, &why) != SafeWriteOutcome::Written) {
            if (error) *error = copy + QStringLiteral(" を書き込めません。") + FileErrorReason(why);
            return Outcome::Failed;
        }
        m_damagedCopy = copy;
    }
    const QByteArray bytes = encode(next);
    if (WriteFileAtomically(m_path, bytes, SafeWriteMode::Replace, &why) != SafeWriteOutcome::Written) {
        if (error) *error = m_path + QStringLiteral(" を書き込めません。") + FileErrorReason(why);
        return Outcome::Failed;
    }
    // Remembering the written bytes keeps changedOnDisk false until another writer changes the
    // file.
    m_records = next;
    m_readExists = true;
    m_readHash = hashOf(bytes);
    m_keepDamaged = false;
    m_problems.clear();
    return Outcome::Saved;
}
