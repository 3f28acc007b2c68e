/*
 * Answers the help and version options on the terminal before any window is made. AnswerOnTerminal
 * turns argv into strings, drops the program name, lets only a single dash-led argument through to
 * TerminalAnswer, which picks the text for the option, and prints it. Both texts end with the
 * manual line from manualLine.
 */
#include "app/shell/CommandLine.h"

#include "storage/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// An empty path from ManualPath is taken to mean the manual was not found; the message then names
// share/pelmo/pelmo.htm beside the program folder, with cleanPath folding the "..", e.g.
// /opt/pelmo/bin gives /opt/pelmo/share/pelmo/pelmo.htm.
QString manualLine(const QString &programFolder)
{
    const QString manual = ManualPath(programFolder);
    if (!manual.isEmpty())
        return QStringLiteral("マニュアル: ") + QFileInfo(manual).absoluteFilePath();
    return QStringLiteral("マニュアルが見つかりません（")
           + QDir::cleanPath(programFolder + QStringLiteral("/../share/pelmo/pelmo.htm"))
           + QStringLiteral(" にありません）");
}

} // namespace

QString CommandLineHelp(const QString &programFolder)
{
    return QStringLiteral("使い方: pelmo [オプション]\n"
                          "納品書を作成・印刷・保存し、領収証と合計請求書を作ります。\n"
                          "\n"
                          "  -h, --help     この説明を表示して終了します\n"
                          "  -v, --version  バージョンとマニュアルの場所を表示して終了します\n"
                          "\n"
                          "画面を使わずに伝票を PDF にするには pelmo-batch を使います（pelmo-batch --help）。\n")
           + manualLine(programFolder) + QLatin1Char('\n');
}

QString CommandLineVersion(const QString &programFolder)
{
    return QStringLiteral("Pelmo ") + QStringLiteral(PELMO_VERSION) + QLatin1Char('\n')
           + manualLine(programFolder) + QLatin1Char('\n');
}

std::optional<QString> TerminalAnswer(const QStringList &arguments, const QString &programFolder)
{
    // Only a single argument can be an option answered here; none, several or an unknown option
    // give nullopt and the program starts normally.
    if (arguments.size() != 1)
        return std::nullopt;
    const QString &option = arguments.first();
    if (option == QStringLiteral("--help") || option == QStringLiteral("-h"))
        return CommandLineHelp(programFolder);
    if (option == QStringLiteral("--version") || option == QStringLiteral("-v"))
        return CommandLineVersion(programFolder);
    return std::nullopt;
}

std::optional<int> AnswerOnTerminal(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // This test runs before any application object exists, so a normal start or a single argument
    // without a leading dash costs no extra QCoreApplication.
    if (arguments.size() != 1 || !arguments.first().startsWith(QLatin1Char('-')))
        return std::nullopt;
    // A core application only: it knows the program's folder and needs no display.
    QCoreApplication app(argc, argv);
    const std::optional<QString> text = TerminalAnswer(arguments, QCoreApplication::applicationDirPath());
    if (!text)
        return std::nullopt;
    // Written in the local 8-bit encoding to match the terminal; 0 becomes the exit code.
    std::fputs(text->toLocal8Bit().constData(), stdout);
    return 0;
}
