#include "totals/SlipTotals.h"

#include "core/Numbers.h"

#include <QFile>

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
        if (name.count(QLatin1Char('_')) >= 2 && name.contains(customer)) matching.append(name);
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
    const qint64 modified = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    const qint64 size = static_cast<qint64>(info.st_size);
    auto it = m_entries.find(name);
    if (it != m_entries.end() && it->modified == modified && it->size == size) return it->totals;
    ++m_filesRead;
    const StoredTotals totals = ReadStoredTotals(path);
    m_entries.insert(name, Entry{modified, size, totals});
    return totals;
}

SummedTotals SumSlipTotals(SlipTotalsCache &cache, const QString &folder, const QStringList &selectedNames)
{
    SummedTotals result;
    std::array<std::array<double, 3>, 2> sums{};
    for (const QString &name : selectedNames) {
        const StoredTotals totals = cache.totalsOf(folder, name);
        if (!totals.ok) {
            result.skipped.append(name);
            continue;
        }
        for (std::size_t r = 0; r < 2; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                sums[r][c] += totals.rows[r][c];
    }
    for (std::size_t r = 0; r < 2; ++r) {
        TotalsRow &row = result.rows[r];
        row.Base = PlainNumberText(sums[r][StoredTotals::Base]);
        row.Tax = PlainNumberText(sums[r][StoredTotals::Tax]);
        row.Gross = PlainNumberText(sums[r][StoredTotals::Gross]);
    }
    // Row 2 adds the two rows as they read on screen.
    auto both = [&](QString TotalsRow::*field) {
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
