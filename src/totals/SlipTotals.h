#pragma once

#include "core/SlipDocument.h"
#include "totals/StoredTotals.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <optional>

// Totals across slips: the filed slips of one customer and the sums of their stored totals by tax rate.

// The path of a slip: folder + "/" + name, or the name itself when no folder is given (a path named on the
// command line).
QString SlipPathIn(const QString &folder, const QString &name);

// "以前のバージョンで作成されたデータからは計算できません": a slip named without two "_" (from an older
// version).
QString OlderSlipNameMessage();

// The customer part of a slip file name yymmdd_NNNNNN_customer: the text after the second "_". None when the
// name does not hold two "_".
std::optional<QString> SlipNameCustomer(const QString &slipFileName);

// The names (in the given order) that hold two "_" and whose customer part (after the second "_") is exactly
// customer: the slips of 山田 are not those of 山田商店.
QStringList SlipsOfCustomer(const QStringList &names, const QString &customer);

// The stored totals of the files of a slip folder, each file read once: a file is read again only when its
// modification time or size changed, so a change of the selection costs a look at each file's time.
class SlipTotalsCache
{
public:
    StoredTotals totalsOf(const QString &folder, const QString &name);
    // The number of files actually read so far (tests and benchmarks watch it).
    int filesRead() const { return m_filesRead; }
    void clear();

private:
    struct Entry
    {
        qint64 modified = 0; // nanoseconds
        qint64 size = -1;
        StoredTotals totals;
    };
    QString m_folder;
    QHash<QString, Entry> m_entries;
    int m_filesRead = 0;
};

// The slips of a list that are one slip filed twice. A file of the same content as one before it (another
// folder's copy, a backup) is dropped and named with the one it repeats. Two files of the same slip number
// and customer whose dates or contents differ (a re-dated leftover) are both kept, and named as a pair, so
// that they are never summed without a word.
struct SlipRepeats
{
    QStringList kept;                                 // the names without the dropped copies, in list order
    QList<std::pair<QString, QString>> copies;        // (dropped, the earlier file of equal content)
    QList<std::pair<QString, QString>> sameNumber;    // (earlier, later): one number and customer, two slips
};
SlipRepeats FindSlipRepeats(SlipTotalsCache &cache, const QString &folder, const QStringList &names);
// "次のファイルは同じ内容の伝票のため一度だけ数えました" and each dropped name with the one it repeats; and
// "同じ伝票No・納品先で内容の違う伝票があります" and each pair. Empty when there is nothing to tell.
QString SlipRepeatsMessage(const SlipRepeats &repeats);

// How a combined invoice states its tax. Slips: each slip is the qualified invoice, the invoice adds their
// taxes. Invoice: the invoice is the qualified invoice and computes each rate's tax once from the summed
// amounts (from the summed bases when every slip added its tax, else from the summed tax-included
// amounts), rounded as a slip is (RateTotals).
enum class InvoiceTaxBasis { Slips = 0, Invoice = 1 };
struct InvoiceTaxRule
{
    InvoiceTaxBasis basis = InvoiceTaxBasis::Slips;
    TaxRates rates;
    bool roundHalfUp = false; // the settings' 四捨五入 switch for the exclusive tax
};

// The three sums of the totals panel: row 0 the standard rate, row 1 the reduced rate, row 2 both; each as
// the plain decimal text. Files that cannot be read, or that end before their totals, are left out and
// named in `skipped` (in list order); the other files are still summed.
struct SummedTotals
{
    std::array<TotalsRow, TotalsRowCount> rows;
    QStringList skipped;
};

SummedTotals SumSlipTotals(SlipTotalsCache &cache, const QString &folder, const QStringList &selectedNames,
                           const InvoiceTaxRule &rule = {});

// The notice the panel gives for skipped files: "次のファイルは読み込めないため合計から除きました" and the
// names.
QString SkippedSlipsMessage(const QStringList &skipped);
