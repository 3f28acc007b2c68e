#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Running the built pelmo-batch (and other programs) from a test, as a script would.

struct Run
{
    int status = -1; // the exit code, -1 when the tool crashed or did not end in time
    QString out;
    QString err;
};

inline QString tool()
{
    return QStringLiteral(PELMO_BUILD_DIR "/src/pelmo-batch");
}

// Runs pelmo-batch without a display (the tool must manage without one by itself); childSetup runs in the
// child before it starts (limits, signals).
inline Run runTool(const QStringList &args, std::function<void()> childSetup = {})
{
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(tool(), args);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(2000);
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs a command line through the shell in a folder, as a user types it, so that patterns such as 2405*
// expand as the shell expands them; $B in the line is the built pelmo-batch.
inline Run runShell(const QString &folder, const QString &line)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("B"), tool());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(2000);
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The standard output of another program (pdftotext, pdfinfo, …).
inline QString runProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's text as pdftotext gives it: in reading order, or laid out as on the page.
inline QString pdfText(const QString &path, bool layout = false)
{
    QStringList args{path, QStringLiteral("-")};
    if (layout) args.prepend(QStringLiteral("-layout"));
    return runProgram(QStringLiteral("pdftotext"), args);
}

// A PDF's number of pages as pdfinfo gives it; -1 when it cannot be read.
inline int pdfPages(const QString &path)
{
    for (const QString &line : runProgram(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// A file's bytes, empty when it cannot be read.
inline QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
