/*
 * Reads the totals stored in slip files and sums them. A cache keyed by file name reads a file
 * again only when its modification time or size changes. FindSlipRepeats drops copies of identical
 * content and notes different slips that share a number and customer. SumSlipTotals adds the two
 * rate rows and derives the combined row. Callers run FindSlipRepeats and then SumSlipTotals with
 * the same cache and folder, so the second pass reads nothing again; the message helpers turn
 * their lists into text, one file per line.
 */
#include "totals/SlipTotals.h"

#include "core/Numbers.h"
#include "core/SlipCalculation.h"

#include <QFile>

#include <cmath>

#include <sys/stat.h>

QString SlipPathIn(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QString OlderSlipNameMessage()
{
    return QStringLiteral("以前のバージョンで作成されたデータからは計算できません");
}

std::optional<QString> SlipNameCustomer(const QString &slipFileName)
{
    // The customer is everything after the second underscore: "1_2_A B" gives "A B". A name with
    // fewer than two underscores has none, so SlipsOfCustomer never matches it.
    const qsizetype first = slipFileName.indexOf(QLatin1Char('_'));
    if (first < 0) return std::nullopt;
    const qsizetype second = slipFileName.indexOf(QLatin1Char('_'), first + 1);
    if (second < 0) return std::nullopt;
    return slipFileName.mid(second + 1);
}

QStringList SlipsOfCustomer(const QStringList &names, const QString &customer)
{
    QStringList matching;
    for (const QString &name : names) {
        if (SlipNameCustomer(name) == customer) matching.append(name);
    }
    return matching;
}

void SlipTotalsCache::clear()
{
    m_entries.clear();
    m_folder.clear();
}

StoredTotals SlipTotalsCache::totalsOf(const QString &folder, const QString &name)
{
    // Entries are keyed by bare name, so changing folder empties the cache. A path that is missing
    // or not a regular file drops its entry and gives a default-built StoredTotals.
    if (folder != m_folder) {
        m_entries.clear();
        m_folder = folder;
    }
    const QString path = SlipPathIn(folder, name);
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        m_entries.remove(name);
        return {};
    }
    // The time is kept to the nanosecond, so a rewrite within the same second is still seen, as
    // long as the time or the size changes.
    const qint64 modified = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    const qint64 size = static_cast<qint64>(info.st_size);
    auto it = m_entries.find(name);
    if (it != m_entries.end() && it->modified == modified && it->size == size) return it->totals;
    ++m_filesRead;
    const StoredTotals totals = ReadStoredTotals(path);
    m_entries.insert(name, Entry{modified, size, totals});
    return totals;
}

SlipRepeats FindSlipRepeats(SlipTotalsCache &cache, const QString &folder, const QStringList &names)
{
    SlipRepeats result;
    QHash<QByteArray, QString> byContent;
    QHash<QString, QString> byNumber; // number + customer -> the first such file
    for (const QString &name : names) {
        const StoredTotals totals = cache.totalsOf(folder, name);
        if (!totals.ok) {
            // Kept so that SumSlipTotals names it in skipped.
            result.kept.append(name); // reported by the sums as unreadable
            continue;
        }
        // The first file with a given content digest is the original. Later files with that digest
        // go into copies and are neither summed nor compared by number.
        if (const auto it = byContent.constFind(totals.contentDigest); it != byContent.constEnd()) {
            result.copies.append({name, *it});
            continue;
        }
        byContent.insert(totals.contentDigest, name);
        result.kept.append(name);
        // A blank number is never compared. The NUL between number and customer keeps "1"+"23"
        // apart from "12"+"3".
        if (totals.number.trimmed().isEmpty()) continue;
        const QString key = totals.number.trimmed() + QChar(0) + totals.customer.trimmed();
        if (const auto it = byNumber.constFind(key); it != byNumber.constEnd())
            result.sameNumber.append({*it, name});
        else
            byNumber.insert(key, name);
    }
    return result;
}

QString SlipRepeatsMessage(const SlipRepeats &repeats)
{
    QStringList parts;
    if (!repeats.copies.isEmpty()) {
        QString text = QStringLiteral("次のファイルは同じ内容の伝票のため一度だけ数えました");
        for (const auto &[dropped, original] : repeats.copies)
            text += QStringLiteral("\n") + dropped + QStringLiteral("（") + original + QStringLiteral(" と同じ）");
        parts << text;
    }
    if (!repeats.sameNumber.isEmpty()) {
        QString text = QStringLiteral("同じ伝票No・納品先で内容の違う伝票があります");
        for (const auto &[first, second] : repeats.sameNumber)
            text += QStringLiteral("\n") + first + QStringLiteral(" と ") + second;
        parts << text;
    }
    return parts.join(QLatin1Char('\n'));
}

SummedTotals SumSlipTotals(SlipTotalsCache &cache, const QString &folder, const QStringList &selectedNames,
                           const InvoiceTaxRule &rule)
{
    SummedTotals result;
    std::array<std::array<double, 3>, 2> sums{};
    bool allExclusive = true;
    for (const QString &name : selectedNames) {
        const StoredTotals totals = cache.totalsOf(folder, name);
        if (!totals.ok) {
            result.skipped.append(name);
            continue;
        }
        // Under the invoice basis, tax is computed on the base only when every summed slip was
        // tax-exclusive. A single tax-inclusive slip makes the whole bucket gross and inclusive.
        allExclusive = allExclusive && totals.exclusiveTax;
        for (std::size_t r = 0; r < 2; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                sums[r][c] += totals.rows[r][c];
    }
    for (std::size_t r = 0; r < 2; ++r) {
        TotalsRow &row = result.rows[r];
        if (rule.basis == InvoiceTaxBasis::Invoice) {
            // One tax per rate over the summed amounts.
            const double bucket = allExclusive ? sums[r][StoredTotals::Base] : sums[r][StoredTotals::Gross];
            // The summed amount is rounded to the nearest whole number, then the tax is computed
            // once at that row's rate.
            row = RateTotals(static_cast<std::int64_t>(std::llround(bucket)), rule.rates[static_cast<int>(r)],
                             allExclusive ? TaxMode::Exclusive : TaxMode::Inclusive, rule.roundHalfUp);
            continue;
        }
        // Under the slips basis, each slip's stored tax is added as it stands.
        row.Base = PlainNumberText(sums[r][StoredTotals::Base]);
        row.Tax = PlainNumberText(sums[r][StoredTotals::Tax]);
        row.Gross = PlainNumberText(sums[r][StoredTotals::Gross]);
    }
    // Row 2 adds the two rows as they read on screen.
    auto both = [&](QString TotalsRow::*field) {
        // Reads back the texts just made, so row 2 equals what rows 0 and 1 show, also when
        // RateTotals formatted them.
        return PlainNumberText(LeadingNumber(result.rows[0].*field) + LeadingNumber(result.rows[1].*field));
    };
    result.rows[2] = TotalsRow{both(&TotalsRow::Base), both(&TotalsRow::Tax), both(&TotalsRow::Gross)};
    return result;
}

QString SkippedSlipsMessage(const QStringList &skipped)
{
    if (skipped.isEmpty()) return {};
    return QStringLiteral("次のファイルは読み込めないため合計から除きました") + QStringLiteral("\n") +
           skipped.join(QLatin1Char('\n'));
}
