#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program says on the terminal for `pelmo --help` and `pelmo --version`, without a window and
// without a display. Every other command line belongs to the window (the companions' start tokens).

// The help text; programFolder is where the manual is looked for.
QString CommandLineHelp(const QString &programFolder);
// "Pelmo" and the version, then the manual's path (or where it was looked for).
QString CommandLineVersion(const QString &programFolder);

// arguments: without the program name. The text to print when the command line asks for help or the
// version, else std::nullopt.
std::optional<QString> TerminalAnswer(const QStringList &arguments, const QString &programFolder);

// Answers on standard output when the command line asks for it. Returns the exit status then, else
// std::nullopt and the window starts. Needs no application object.
std::optional<int> AnswerOnTerminal(int argc, char *argv[]);
