/*
 * Gives the companion windows the exchange folder, the program folder, a postal-code table loaded
 * once, and the final step of an address hand-over. Callers write the version marker and the
 * exchange file first; HandOverToSlipProgram then either messages the running slip program or
 * starts it.
 */
#include "companions/CompanionSupport.h"

#include "addressbook/CompanionFiles.h"
#include "addressbook/PostalCodes.h"
#include "exchange/ExchangeFile.h"
#include "platform/KeyMessage.h"
#include "storage/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <memory>

QString CompanionExchangeFolder()
{
    const QString folder = AppDataDir();
    QDir().mkpath(folder);
    return folder;
}

QString CompanionProgramFolder()
{
    return ProgramFolder();
}

void SendKeyMessageInBackground(const QString &title, const QString &text, QObject *context,
                                std::function<void(bool)> done)
{
    // The answer is held in a shared_ptr because both the worker lambda and the finished slot
    // outlive this call.
    auto answered = std::make_shared<bool>(false);
    QThread *thread = QThread::create([title, text, answered] { *answered = SendKeyMessage(title, text); });
    QObject::connect(thread, &QThread::finished, context, [thread, answered, done] {
        // finished is delivered on context's thread, so done runs there, and deleteLater frees the
        // QThread afterwards.
        if (done) done(*answered);
        thread->deleteLater();
    });
    thread->start();
}

const PostalCodeTable &SharedPostalCodes(QString *error)
{
    static QString loadError;
    // A static local, so the table is loaded on the first call only; every later call returns the
    // same table and the same loadError.
    static const PostalCodeTable table = [] {
        PostalCodeTable t;
        t.load(PostalCodePath(AppDataDir(), CompanionProgramFolder()), &loadError);
        return t;
    }();
    if (error) *error = loadError;
    return table;
}

bool WriteAddressVersionMarker(QString *error)
{
    // The major version is the text before the first dot: "5.2.1" gives 5.
    const int major = QStringLiteral(PELMO_VERSION).section(u'.', 0, 0).toInt();
    return WriteExchangeFile(
        ExchangeFilePath(CompanionExchangeFolder(), ExchangeFiles::AddressVersionMarker(major)),
        {QStringLiteral(PELMO_VERSION)}, error);
}

bool HandOverToSlipProgram(QString *error)
{
    // A running slip program only gets the key message, and true is returned without waiting for
    // its answer.
    if (KeyMessageWindowExists(SlipProgramTitle())) {
        SendKeyMessageInBackground(SlipProgramTitle(), AddressHandOverKey(), QCoreApplication::instance());
        return true;
    }
    const QString program = CompanionProgramFolder() + QStringLiteral("/pelmo");
    if (!QFileInfo(program).isExecutable()) {
        if (error) *error = program + QStringLiteral(" が見つからないため、伝票を開けません。");
        return false;
    }
    if (!QProcess::startDetached(program, {SlipProgramStartToken()}, CompanionProgramFolder())) {
        if (error) *error = program + QStringLiteral(" を起動できませんでした。");
        return false;
    }
    return true;
}
