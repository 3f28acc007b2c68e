// A stand-in for the companion programs, for the tests of the companion exchange. It plays the companion
// named by its file name (copied into the program folder as "corvid", "ledra", "zipfin" or "transa") or by
// a first argument "--as=NAME" ("parcel" for the parcel companion, which has no executable of its own):
//
//   corvid  listens as "Corvid[Qavo Worksアプリ]"; on "123_1" keeps add5r.sys as standin-corvid.sys,
//           writes add5.sys (mode PELMO_STANDIN_MODE, group PELMO_STANDIN_GROUP, honorific line
//           PELMO_STANDIN_HONORIFIC) and, in mode 2, qvAddNList.sys with the group's "■" names in reverse
//           order, then sends "123_1" back to the program and ends
//   ledra   listens as "Ledra[Qavo Worksアプリ]"; on "123_1" keeps ntok.sys as standin-ledra.sys, adds a line
//           to standin-ledra-received.txt, takes PELMO_STANDIN_HANDLING_MS to handle it (0 by default;
//           the answer goes back only then) and ends
//   zipfin  started with "<caption>>>><postal code>": keeps the argument in standin-zipfin.txt, writes
//           ynoC.sys and sends "120_1" to the caption
//   transa  started with "qapp5a": keeps add5.sys as standin-transa.sys and ends
//   parcel  writes fromPV.sys and pm_gift.sys (slip date PELMO_STANDIN_DATE) and sends "122_1"
//
// With PELMO_STANDIN_SILENT=1 it starts and never answers (it ends after 20 seconds).

#include "exchange/ExchangeFile.h"
#include "platform/KeyMessage.h"
#include "storage/DataPaths.h"
#include "storage/GroupList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

const QString ProgramTitle = QStringLiteral("Pelmo[Qavo Worksアプリ]");

QString env(const char *name, const QString &fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

QString exchangePath(const QString &name)
{
    return ExchangeFilePath(DefaultAppDataDir(), name);
}

void keep(const QString &from, const QString &as)
{
    QFile::remove(exchangePath(as));
    QFile::copy(exchangePath(from), exchangePath(as));
}

void writeAddressHandOver()
{
    const QString mode = env("PELMO_STANDIN_MODE", QStringLiteral("0"));
    const QString group = env("PELMO_STANDIN_GROUP", QStringLiteral("1"));
    QStringList lines{mode,
                      group,
                      QStringLiteral("100-0001"),
                      QStringLiteral("東京都千代田区千代田1#$%&2"),
                      QStringLiteral("見本ビル3階"),
                      QString(),
                      QStringLiteral("見本商事"),
                      QString(),
                      QStringLiteral("03-0000-0000")};
    for (int i = 0; i < 12; ++i)
        lines << QString();
    lines << QStringLiteral("0") << QStringLiteral("自由文") << QStringLiteral("[TextEnd]");
    if (qEnvironmentVariableIsSet("PELMO_STANDIN_HONORIFIC"))
        lines << qEnvironmentVariable("PELMO_STANDIN_HONORIFIC");
    WriteExchangeFile(exchangePath(ExchangeFiles::TransferHandOver()), lines);
    if (mode == QStringLiteral("2")) {
        const QString dataRoot = ResolveDataRoot(DefaultProgramDriveRoot());
        QStringList names = GroupEntries(dataRoot + QStringLiteral("Corvid_Data/Gro") + group);
        std::reverse(names.begin(), names.end());
        WriteExchangeFile(exchangePath(ExchangeFiles::AddressPrintOrder()), names);
    }
}

void writeParcel()
{
    const QString date = env("PELMO_STANDIN_DATE", QStringLiteral("2019/10/01"));
    const QStringList slip{QStringLiteral("お歳暮セット"),
                           QStringLiteral("1"),
                           QStringLiteral("3000"),
                           QStringLiteral("3000"),
                           QStringLiteral("のし付"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           date,
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("530-0001"),
                           QStringLiteral("大阪府大阪市北区梅田1-1"),
                           QString(),
                           QStringLiteral("見本花子"),
                           QString()};
    WriteExchangeFile(exchangePath(ExchangeFiles::ParcelSlip()), slip);
    QStringList gift{QStringLiteral("お歳暮セット"), QStringLiteral("1"), QStringLiteral("3000"),
                     QStringLiteral("3000"), QString()};
    for (int i = 0; i < 5; ++i)
        gift << QString() << QString() << QString() << QString() << QString();
    gift << QString() << QStringLiteral("1") << env("PELMO_STANDIN_FEE", QStringLiteral("1100"))
         << env("PELMO_STANDIN_TOTAL", QStringLiteral("4400"));
    WriteExchangeFile(exchangePath(ExchangeFiles::ParcelGift()), gift);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    QString role = QFileInfo(arguments.value(0)).fileName();
    if (arguments.value(1).startsWith(QStringLiteral("--as="))) {
        role = arguments.value(1).mid(5);
        arguments.removeAt(1);
    }
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    if (qEnvironmentVariable("PELMO_STANDIN_SILENT") == QStringLiteral("1")) return app.exec();

    KeyMessageServer server;
    if (role == QStringLiteral("corvid")) {
        server.listen(QStringLiteral("Corvid[Qavo Worksアプリ]"));
        QObject::connect(&server, &KeyMessageServer::keyMessage, &app, [&app](const QString &text) {
            if (text != QStringLiteral("123_1")) return;
            keep(ExchangeFiles::AddressBookSend(), QStringLiteral("standin-corvid.sys"));
            writeAddressHandOver();
            // The answer goes back to the sender first; then the hand-over is announced.
            QTimer::singleShot(0, &app, [&app] {
                SendKeyMessage(ProgramTitle, QStringLiteral("123_1"));
                app.quit();
            });
        });
        return app.exec();
    }
    if (role == QStringLiteral("ledra")) {
        server.listen(QStringLiteral("Ledra[Qavo Worksアプリ]"));
        QObject::connect(&server, &KeyMessageServer::keyMessage, &app, [&app](const QString &text) {
            if (text != QStringLiteral("123_1")) return;
            keep(ExchangeFiles::AccountingEntries(), QStringLiteral("standin-ledra.sys"));
            QFile received(exchangePath(QStringLiteral("standin-ledra-received.txt")));
            if (received.open(QIODevice::Append))
                received.write("123_1\n");
            received.close();
            QThread::msleep(env("PELMO_STANDIN_HANDLING_MS", QStringLiteral("0")).toULong());
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
        return app.exec();
    }
    if (role == QStringLiteral("zipfin")) {
        const QString argument = arguments.value(1);
        WriteExchangeFile(exchangePath(QStringLiteral("standin-zipfin.txt")), {argument});
        WriteExchangeFile(exchangePath(ExchangeFiles::PostalCodeResult()),
                          {QStringLiteral("100-0001"), QStringLiteral("東京都千代田区千代田")});
        const QString title = argument.section(QStringLiteral(">>>"), 0, 0);
        return SendKeyMessage(title, QStringLiteral("120_1")) ? 0 : 1;
    }
    if (role == QStringLiteral("transa")) {
        if (arguments.value(1) == QStringLiteral("qapp5a"))
            keep(ExchangeFiles::TransferHandOver(), QStringLiteral("standin-transa.sys"));
        return 0;
    }
    if (role == QStringLiteral("parcel")) {
        writeParcel();
        return SendKeyMessage(ProgramTitle, QStringLiteral("122_1")) ? 0 : 1;
    }
    return 2;
}
