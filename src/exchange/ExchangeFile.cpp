/*
 * Names the exchange files, builds their paths, escapes commas in values, writes a file of lines
 * and reads one back through ExchangeReader. The reader decodes the whole file in its constructor,
 * splitting it at CR LF and recording for each line whether its bytes were clean CP932. next, skip
 * and nextOptional then hand the lines out in order. The first failure records a problem naming
 * the file and the line, and after that every read returns false.
 */
#include "exchange/ExchangeFile.h"

#include "storage/Cp932.h"
#include "storage/FileErrors.h"
#include "storage/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace ExchangeFiles {
QString TransferHandOver()
{
    return QStringLiteral("add5.sys");
}
QString AddressBookSend()
{
    return QStringLiteral("add5r.sys");
}
QString AccountingEntries()
{
    return QStringLiteral("ntok.sys");
}
QString PostalCodeResult()
{
    return QStringLiteral("ynoC.sys");
}
QString ParcelSlip()
{
    return QStringLiteral("fromPV.sys");
}
QString ParcelGift()
{
    return QStringLiteral("pm_gift.sys");
}
QString AddressPrintOrder()
{
    return QStringLiteral("qvAddNList.sys");
}
QString AddressVersionMarker(int majorVersion)
{
    return QStringLiteral("add") + QString::number(majorVersion) + QStringLiteral("L.ini");
}
} // namespace ExchangeFiles

QString ExchangeFilePath(const QString &appDataDir, const QString &name)
{
    return appDataDir + QLatin1Char('/') + name;
}

QString EscapeExchange(QString text)
{
    // text is a copy taken by value, so replacing in place leaves the caller's string alone; a
    // value that already held "#$%&" reads back with a comma there.
    return text.replace(QLatin1Char(','), QStringLiteral("#$%&"));
}

QString UnescapeExchange(QString text)
{
    return text.replace(QStringLiteral("#$%&"), QStringLiteral(","));
}

bool WriteExchangeFile(const QString &path, const QStringList &lines, QString *error)
{
    QString systemError;
    if (WriteTextLines(path, lines, &systemError)) return true;
    // error is optional; when given, it receives the reason FileErrorReason derives from the
    // system's error text.
    if (error) *error = FileErrorReason(systemError);
    return false;
}

ExchangeReader::ExchangeReader(const QString &path) : m_name(QFileInfo(path).fileName())
{
    QFile file(path);
    // A missing file is not a problem: exists() stays false, every read returns false and
    // problem() stays empty.
    if (!file.exists()) return;
    m_exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        stop(QStringLiteral("ファイルを開けません（") + FileErrorReason(file.errorString()) +
             QStringLiteral("）"));
        return;
    }
    if (file.size() > MaxBytes) {
        stop(QStringLiteral("ファイルが大きすぎます"));
        return;
    }
    const QByteArray bytes = file.readAll();
    // Each line is decoded on its own, so one bad line marks only itself.
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Only CR LF splits lines, so a lone LF stays inside a line. A trailing CR LF adds no
        // empty last line: for "a\r\nb\r\n", the loop yields "a" and "b" and then start equals the
        // size.
        qsizetype end = bytes.indexOf("\r\n", start);
        const bool last = end < 0;
        if (last) end = bytes.size();
        const DecodedText line = DecodeCp932(bytes.mid(start, end - start));
        m_lines.append(line.text);
        m_clean.append(line.clean);
        // On the last line, start jumps to the end, which ends the loop.
        start = last ? bytes.size() : end + 2;
    }
}

void ExchangeReader::stop(const QString &why)
{
    if (m_problem.isEmpty())
        m_problem = m_name + QStringLiteral(" の ") + QString::number(m_index + 1) +
                    QStringLiteral(" 行目を読めませんでした（") + why +
                    QStringLiteral("）。\nそれまでに読んだ内容だけを取り込みました。");
}

bool ExchangeReader::next(QString *value)
{
    if (stopped() || !m_exists) return false;
    // Asking past the last line means the file was shorter than expected.
    if (m_index >= m_lines.size()) {
        stop(QStringLiteral("ファイルが途中で終わっています"));
        return false;
    }
    // m_index does not advance past the bad line, so the message and linesRead() point at it.
    if (!m_clean[m_index]) {
        stop(QStringLiteral("文字として読めないバイトがあります"));
        return false;
    }
    *value = m_lines[m_index++];
    return true;
}

bool ExchangeReader::skip(int count)
{
    QString ignored;
    for (int i = 0; i < count; ++i) {
        // Lines skipped before a failure stay consumed.
        if (!next(&ignored)) return false;
    }
    return true;
}

bool ExchangeReader::nextOptional(QString *value)
{
    // Only a clean read that sits exactly at the end gives an empty value without stopping.
    // m_index does not move, so a later next() still reports the file as ended.
    if (!stopped() && m_exists && m_index >= m_lines.size()) {
        value->clear();
        return true;
    }
    return next(value);
}
