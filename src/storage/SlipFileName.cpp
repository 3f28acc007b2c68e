#include "storage/SlipFileName.h"

#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "core/SlipDocument.h"
#include "core/SlipText.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

constexpr int FileNameByteLimit = 255; // the longest name (in UTF-8 bytes) the file system takes

// Characters that may stand in a file name as they are: none of the unsafe characters, and no control
// characters (surrogates are looked at by the callers, in pairs).
bool allowedInFileName(QChar c)
{
    return !UnsafeFileCharacters().contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7F;
}

} // namespace

QString UnsafeFileCharacters()
{
    return QStringLiteral("\"\\/:,;*?<>|");
}

QString WidenUnsafeText(const QString &text)
{
    const QString unsafe = UnsafeFileCharacters();
    bool hasUnsafe = false;
    for (QChar c : text) {
        if (unsafe.contains(c)) {
            hasUnsafe = true;
            break;
        }
    }
    QString out = hasUnsafe ? NarrowToWide(text) : text;
    out.replace(u'\\', u'￥');
    return out;
}

QString SafeCustomerName(const QString &customerName)
{
    if (customerName.isEmpty()) return QStringLiteral("-");
    QString out = WidenUnsafeText(customerName);
    out.replace(u'，', u'、');
    return out;
}

QString CustomerCommaRewritten(const QString &customerName)
{
    QString out = customerName;
    out.replace(u'，', u',');
    return out;
}

QString SlipDatePart(const QString &slipDate)
{
    QString part = FormatYymmdd(slipDate).left(6);
    while (part.size() < 6)
        part.append(u'-');
    return part;
}

QString SlipNumberPart(const QString &slipNumber)
{
    return FormatSixDigits(LeadingNumber(slipNumber));
}

QString FileCustomerPart(const QString &customerName)
{
    // Date and number take at most 14 + a few bytes; the customer part gets the rest of the limit. A name
    // that fits is kept whole (every name of 71 characters or fewer).
    return FileCustomerPart(customerName, FileNameByteLimit - 40);
}

QString FileCustomerPart(const QString &customerName, int byteBudget)
{
    QString out;
    const QString safe = SafeCustomerName(customerName);
    out.reserve(safe.size());
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        // Control characters and broken surrogate pairs cannot stand in a file name either.
        if (!allowedInFileName(c)) continue;
        if (c.isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(safe.at(++i));
            continue;
        }
        if (c.isSurrogate()) continue;
        out.append(c);
    }
    if (out.isEmpty())
        return QStringLiteral("-");
    // A name longer than the budget keeps its start and ends in "～" and eight hex digits drawn from the
    // whole name, so that two long names sharing their start still get files and number sequences of their
    // own.
    const int budget = std::max(byteBudget, 16);
    const QByteArray utf8 = out.toUtf8();
    if (utf8.size() <= budget)
        return out;
    const QString tag = QStringLiteral("～")
                        + QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex().left(8));
    const qsizetype room = budget - tag.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype keep = 0;
    while (keep < out.size()) {
        const bool pair = out.at(keep).isHighSurrogate() && keep + 1 < out.size();
        const uint code = pair ? QChar::surrogateToUcs4(out.at(keep), out.at(keep + 1)) : out.at(keep).unicode();
        const int width = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + width > room)
            break;
        bytes += width;
        keep += pair ? 2 : 1;
    }
    return out.left(keep) + tag;
}

QString SlipFileName(const QString &slipDate, const QString &slipNumber, const QString &customerName)
{
    QString name = SlipDatePart(slipDate) + u'_' + SlipNumberPart(slipNumber) + u'_';
    QString safeHead;
    for (QChar c : name)
        if (allowedInFileName(c) && !c.isSurrogate())
            safeHead.append(c);
    return safeHead + FileCustomerPart(customerName);
}

QString SlipFileName(SlipDocument &doc)
{
    QString &customer = doc.Party[PartyBlock::CustomerName];
    customer = CustomerCommaRewritten(customer);
    return SlipFileName(doc.SlipDate, doc.SlipNumber, customer);
}

QString SlipFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Pelmo_Data/ファイル_Data");
}

QString SlipFilePath(const QString &slipFolder, const QString &fileName)
{
    return slipFolder + u'/' + fileName;
}
