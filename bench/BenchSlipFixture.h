/*
 * Builds a benchmark home folder for the headless tool and the environment a child process needs
 * to use it. makeHome writes a settings file and numbered slip files, each made by fullSlip.
 * homeEnvironment points HOME and the config folder at that home. Call makeHome before starting
 * the process so the files exist when it reads them.
 */
#pragma once

// A home folder for whole-process benchmarks of the headless tool: settings that print every slip with
// all three copies (控１..控３), and full-sheet slips of 28 rows with both tax rates.

#include "core/SlipDocument.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>

namespace bench_fixture {

inline SlipDocument fullSlip(int n)
{
    SlipDocument doc;
    doc.SlipKind = QStringLiteral("納品書");
    doc.SlipNumber = QString::number(n);
    doc.SlipDate = QStringLiteral("2024/05/01");
    doc.Honorific = QStringLiteral("様");
    doc.Party[0] = QStringLiteral("100-0001");
    doc.Party[1] = QStringLiteral("東京都千代田区千代田1-1");
    doc.Party[3] = QStringLiteral("株式会社山田商店 %1").arg(n);
    doc.Party[4] = QStringLiteral("03-1234-5678");
    doc.Party[8] = QStringLiteral("Qavo商会");
    doc.TaxMode = TaxMode::Exclusive;
    doc.Layout = RowLayout::FullSheet28;
    long long base[2] = {0, 0};
    // Only the first LiveRows rows are filled. Every third row, starting at row 0, goes to the
    // reduced bucket 1 and the rest go to bucket 0: row 0 adds 1 × 120 = 120 to bucket 1, and row
    // 1 adds 2 × 240 = 480 to bucket 0.
    for (int i = 0; i < LiveRows(doc.Layout); ++i) {
        const int reduced = i % 3 == 0 ? 1 : 0;
        const int quantity = 1 + i % 5;
        const int price = 120 * (i + 1);
        doc.row(i) = {QStringLiteral("商品その%1 特選品 箱入り").arg(i + 1),
                      QString::number(quantity),
                      QString::number(price),
                      QString::number(quantity * price),
                      QStringLiteral("備考%1").arg(i),
                      reduced};
        base[reduced] += quantity * price;
    }
    // Integer division truncates each tax: 10 % of bucket 0 and 8 % of bucket 1, so a base of
    // 1,085 gives 108 and 86.
    const long long tax[2] = {base[0] / 10, base[1] * 8 / 100};
    for (int k = 0; k < 2; ++k)
        doc.totals(k) = {QString::number(base[k]), QString::number(tax[k]),
                         QString::number(base[k] + tax[k])};
    // The third totals entry adds both rates' base, tax and gross together.
    doc.totals(2) = {QString::number(base[0] + base[1]), QString::number(tax[0] + tax[1]),
                     QString::number(base[0] + base[1] + tax[0] + tax[1])};
    doc.Message = QStringLiteral("毎度ありがとうございます。");
    return doc;
}

// Fills home with config/pelmo/pelm7.ini (three copies) and slips/000001.. ; returns the slip paths.
inline QStringList makeHome(const QString &home, int slipCount)
{
    QDir(home).mkpath(QStringLiteral("config/pelmo"));
    QDir(home).mkpath(QStringLiteral("slips"));
    SettingsFile settings;
    settings.Layout = RowLayout::FullSheet28;
    settings.PrintCopies = {1, 1, 1};
    settings.CopyNames = {QStringLiteral("控"), QStringLiteral("受領書"), QStringLiteral("請求書")};
    // The settings go under config/pelmo, inside the folder that homeEnvironment sets as
    // XDG_CONFIG_HOME.
    WriteSettings(home + QStringLiteral("/config/pelmo/pelm7.ini"), settings);
    QStringList paths;
    for (int n = 1; n <= slipCount; ++n) {
        // Names are padded to six digits, so slip 7 becomes slips/000007 and the names sort in
        // number order.
        const QString path = home + QStringLiteral("/slips/%1").arg(n, 6, 10, QLatin1Char('0'));
        WriteTextLines(path, SlipFileLines(fullSlip(n)));
        paths << path;
    }
    return paths;
}

inline QProcessEnvironment homeEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // With DISPLAY and WAYLAND_DISPLAY removed, the child has no display server to reach.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

} // namespace bench_fixture
