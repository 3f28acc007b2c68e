#pragma once

#include "catalogue/ProductCatalogue.h"
#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "storage/Cp932.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Version k of each file that the saving helper writes again and again, and the exact bytes of it, so that
// a file found after a kill can be told to be one complete version and nothing else.
namespace churn {

inline QString marker(qint64 k)
{
    return QStringLiteral("K=") + QString::number(k) + QStringLiteral(";");
}

inline QByteArray crLfJoined(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return EncodeCp932(text);
}

inline SlipDocument slip(qint64 k)
{
    SlipDocument doc;
    doc.SlipKind = QStringLiteral("納品書");
    doc.SlipNumber = QStringLiteral("000001");
    doc.SlipDate = QStringLiteral("2026/12/13");
    doc.Party[PartyBlock::CustomerName] = QStringLiteral("耐久テスト");
    // Versions differ in length too, so a cut-off file cannot pass for a shorter version.
    doc.Message = marker(k) + QString(int(k % 50), QChar(u'伝'));
    for (int i = 0; i < SlipRowCount; ++i)
        doc.row(i).ProductName = QStringLiteral("品目") + QString::number(k + i);
    return doc;
}

inline QByteArray slipBytes(qint64 k)
{
    return crLfJoined(SlipFileLines(slip(k)));
}

// Version k saved as a new slip of its own number (a new name every time).
inline SlipDocument numberedSlip(qint64 k)
{
    SlipDocument doc = slip(k);
    doc.SlipNumber = QString::number(k + 1);
    return doc;
}

inline QByteArray numberedSlipBytes(qint64 k)
{
    return crLfJoined(SlipFileLines(numberedSlip(k)));
}

// Version k as an issued PDF kept in the archive.
inline QByteArray issuedPdf(qint64 k)
{
    return "%PDF-1.4 " + marker(k).toLatin1() + QByteArray(int(k % 3000), 'p') + "\n%%EOF\n";
}

inline ArchiveEntry issuedEntry(qint64 k)
{
    return {QStringLiteral("20261213"), QStringLiteral("耐久テスト"), k, QStringLiteral("納品書"),
            QString::number(k + 1), {}, {}};
}

inline SettingsFile settings(qint64 k)
{
    SettingsFile s;
    s.InvoiceTitle = marker(k) + QString(int(k % 40), QChar(u'請'));
    return s;
}

inline QByteArray settingsBytes(qint64 k)
{
    QByteArray bytes;
    for (const QByteArray &line : SettingsLines(settings(k)))
        bytes += line + "\r\n";
    return bytes;
}

inline RegisteredProduct product(qint64 k)
{
    RegisteredProduct p;
    p.slot = 1;
    p.name = QStringLiteral("耐久商品");
    p.unitPrice = QString::number(k);
    p.remarks = QStringLiteral("備考");
    return p;
}

inline QByteArray productBytes(qint64 k)
{
    return crLfJoined(ProductFileLines(PlainNumberText(double(k)), QStringLiteral("備考")));
}

// The version whose marker the bytes hold, or -1.
inline qint64 versionIn(const QByteArray &bytes, bool priceFirst = false)
{
    if (priceFirst) {
        bool ok = false;
        const qint64 k = bytes.left(bytes.indexOf('\r')).toLongLong(&ok);
        return ok ? k : -1;
    }
    const qsizetype at = bytes.indexOf("K=");
    if (at < 0) return -1;
    const qsizetype end = bytes.indexOf(';', at);
    bool ok = false;
    const qint64 k = bytes.mid(at + 2, end - at - 2).toLongLong(&ok);
    return ok && end > at ? k : -1;
}

} // namespace churn
