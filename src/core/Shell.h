#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The shell seam: opening a file or a web address with the program the desktop registers for it, and
// starting another program. Programs are started detached with an argument list, never through a shell, so
// no text handed over can change what runs. Tests install a RecordingShell and read back what would have
// been opened or started.
//
// The seam lives with the core, so logic may ask for a file to be opened through shell(). The program
// installs the platform's desktopShell() (platform/Shell.h) at start-up; without an installed shell nothing
// is opened or started.

class Shell
{
public:
    virtual ~Shell() = default;
    // A local file, opened with its registered program (a manual in the browser, a CSV file in a
    // spreadsheet).
    virtual bool openFile(const QString &path) = 0;
    // A web address, opened in the browser.
    virtual bool openUrl(const QString &address) = 0;
    // Starts program with arguments in workingFolder (empty: the current folder). minimised asks for the
    // program's window to start minimised; the desktop may ignore that.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder = QString(), bool minimised = false) = 0;
};

// Does nothing and reports failure: the shell of headless tools and of code run before start-up.
class NullShell : public Shell
{
public:
    bool openFile(const QString &) override { return false; }
    bool openUrl(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &, const QString &, bool) override { return false; }
};

// Records every call instead of acting; answers with `result`.
class RecordingShell : public Shell
{
public:
    struct Call
    {
        enum Kind { OpenFile, OpenUrl, StartProgram } kind;
        QString target; // the path, the address or the program
        QStringList arguments;
        QString workingFolder;
        bool minimised = false;
    };

    bool openFile(const QString &path) override
    {
        calls.append({Call::OpenFile, path, {}, {}, false});
        return result;
    }
    bool openUrl(const QString &address) override
    {
        calls.append({Call::OpenUrl, address, {}, {}, false});
        return result;
    }
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      bool minimised) override
    {
        calls.append({Call::StartProgram, program, arguments, workingFolder, minimised});
        return result;
    }

    QList<Call> calls;
    bool result = true;
};

namespace shell_detail {
inline Shell *&current()
{
    static Shell *shell = nullptr;
    return shell;
}
} // namespace shell_detail

// The shell in use.
inline Shell &shell()
{
    static NullShell none;
    Shell *installed = shell_detail::current();
    return installed ? *installed : none;
}

inline void setShell(Shell *shell)
{
    shell_detail::current() = shell;
}

// Installs a shell for the life of the guard and restores the previous one afterwards.
class ShellGuard
{
public:
    explicit ShellGuard(Shell *shell) : m_previous(shell_detail::current()) { setShell(shell); }
    ~ShellGuard() { setShell(m_previous); }
    ShellGuard(const ShellGuard &) = delete;
    ShellGuard &operator=(const ShellGuard &) = delete;

private:
    Shell *m_previous;
};
