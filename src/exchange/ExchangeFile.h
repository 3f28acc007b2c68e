#pragma once

#include <QString>
#include <QStringList>

// The exchange files shared with the companion programs: CP932 text with CR LF line ends in AppDataDir,
// read line by line, a value's meaning given by its line number. "Escaped" values carry every "," as
// "#$%&".

namespace ExchangeFiles {
QString TransferHandOver();    // "add5.sys": to the money-transfer companion, and from the address companion
QString AddressBookSend();     // "add5r.sys": to the address companion
QString AccountingEntries();   // "ntok.sys": to the accounting companion
QString PostalCodeResult();    // "ynoC.sys": from the postal-code search
QString ParcelSlip();          // "fromPV.sys": from the parcel companion
QString ParcelGift();          // "pm_gift.sys": from the parcel companion, deleted after reading
QString AddressPrintOrder();   // "qvAddNList.sys": the address companion's printing order
// "add" + the major version + "L.ini": the address companion's version marker (only its presence counts).
QString AddressVersionMarker(int majorVersion);
} // namespace ExchangeFiles

// appDataDir + "/" + name.
QString ExchangeFilePath(const QString &appDataDir, const QString &name);

// "," as "#$%&", and back.
QString EscapeExchange(QString text);
QString UnescapeExchange(QString text);

// Writes the lines with CR LF in CP932, safely (the old file or the new one, never half of it). A
// character CP932 cannot hold is written as "?". false with *error (in Japanese) when nothing was written.
bool WriteExchangeFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// Reads an exchange file line by line. Reading stops at the first line that is missing (a short file) or
// holds bytes that are not CP932 text; a file larger than any companion writes is not read at all. Lines
// after the expected ones are never looked at, so a long file reads like a complete one.
class ExchangeReader
{
public:
    explicit ExchangeReader(const QString &path);

    bool exists() const { return m_exists; }
    // The next line; false (and value untouched) once reading has stopped.
    bool next(QString *value);
    // Skips lines; false once reading has stopped.
    bool skip(int count);
    // The next line, or empty at the end of a file that was read cleanly so far (an optional last line).
    // false only when that line holds bytes that are not CP932 text.
    bool nextOptional(QString *value);
    // 1-based number of the last line read.
    int linesRead() const { return m_index; }
    bool stopped() const { return !m_problem.isEmpty(); }
    // Why reading stopped, in Japanese and naming the file and the line; empty while all went well.
    QString problem() const { return m_problem; }

    // The largest exchange file that is read (a few hundred lines of text at most in practice).
    static constexpr qint64 MaxBytes = 256 * 1024;

private:
    void stop(const QString &why);

    QString m_name;
    QStringList m_lines;
    QList<bool> m_clean;
    bool m_exists = false;
    int m_index = 0;
    QString m_problem;
};
