/*
 * Works out where the program's files live from a global DataPaths. A field that is set overrides
 * the default computed here, and an empty field makes its getter compute the default again on each
 * call. ResolveDataPaths fills every field at once but keeps a program folder already set. The
 * data root is the home folder unless a pointer file there names an existing folder on its first
 * line. The rest builds the data folder tree, finds the manual and the desktop, and reads
 * hand-made text files into lines.
 */
#include "storage/DataPaths.h"

#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An empty field means "not set"; dataPaths() hands out this object so callers can set fields.
DataPaths g_paths;

} // namespace

DataPaths &dataPaths()
{
    return g_paths;
}

QString AppDataDir()
{
    return g_paths.AppDataDir.isEmpty() ? DefaultAppDataDir() : g_paths.AppDataDir;
}

QString ProgramDriveRoot()
{
    return g_paths.ProgramDriveRoot.isEmpty() ? DefaultProgramDriveRoot() : g_paths.ProgramDriveRoot;
}

QString DataRoot()
{
    // While the data root is unset, the pointer file is read again on every call.
    return g_paths.DataRoot.isEmpty() ? ResolveDataRoot(ProgramDriveRoot()) : g_paths.DataRoot;
}

QString ProgramFolder()
{
    return g_paths.ProgramFolder.isEmpty() ? DefaultProgramFolder() : g_paths.ProgramFolder;
}

QString SettingsPath()
{
    return g_paths.SettingsPath.isEmpty() ? ResolveSettingsPath(ProgramFolder(), AppDataDir())
                                          : g_paths.SettingsPath;
}

QString DefaultAppDataDir()
{
    // Honours $XDG_CONFIG_HOME (when absolute) and falls back to ~/.config.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    // Trailing slashes are dropped, but "/" stays "/".
    while (config.size() > 1 && config.endsWith(QLatin1Char('/')))
        config.chop(1);
    return config + QStringLiteral("/pelmo");
}

QString ResolveAppDataDir()
{
    const QString dir = DefaultAppDataDir();
    // A fresh account may not have ~/.config yet, so the parents are created too.
    QDir().mkpath(dir);
    return dir;
}

QString DefaultProgramDriveRoot()
{
    QString home = QDir::homePath();
    // The root ends with a separator because names are appended to it directly, as in dataRoot
    // plus the data folder name.
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home;
}

QString DefaultProgramFolder()
{
    // applicationDirPath needs an application object; without one the current folder is used.
    if (!QCoreApplication::instance())
        return QDir::currentPath();
    return QCoreApplication::applicationDirPath();
}

QString DataFolderPointerFileName()
{
    return QStringLiteral("qvpath.txt");
}

QString ResolveDataRoot(const QString &programDriveRoot)
{
    const QString pointer = programDriveRoot + DataFolderPointerFileName();
    // Any failure falls back to the home folder: no pointer file, a file that will not open, an
    // empty first line, or a line that is not a folder.
    if (!QFileInfo::exists(pointer))
        return programDriveRoot;
    const HandMadeFile content = ReadHandMadeLines(pointer);
    if (!content.opened)
        return programDriveRoot;
    // value(0) gives an empty string when the file has no lines.
    const QString line = content.lines.value(0);
    if (line.isEmpty() || !QFileInfo(line).isDir())
        return programDriveRoot;
    return line;
}

QString ResolveSettingsPath(const QString &programFolder, const QString &appDataDir)
{
    const QString local = programFolder + QStringLiteral("/pelm7.ini");
    // A pelm7.ini beside the program takes precedence over the one in the config folder.
    if (QFileInfo(local).isFile())
        return local;
    return appDataDir + QStringLiteral("/pelm7.ini");
}

const DataPaths &ResolveDataPaths()
{
    g_paths.AppDataDir = ResolveAppDataDir();
    // The drive root is set before the data root, which is resolved from it.
    g_paths.ProgramDriveRoot = DefaultProgramDriveRoot();
    g_paths.DataRoot = ResolveDataRoot(g_paths.ProgramDriveRoot);
    if (g_paths.ProgramFolder.isEmpty())
        g_paths.ProgramFolder = DefaultProgramFolder();
    g_paths.SettingsPath = ResolveSettingsPath(g_paths.ProgramFolder, g_paths.AppDataDir);
    return g_paths;
}

HandMadeFile ReadHandMadeLines(const QString &path)
{
    HandMadeFile file;
    const TextFileContent content = ReadTextLines(path);
    if (!content.opened)
        return file;
    file.opened = true;
    if (content.lines.isEmpty())
        return file;
    QString text = content.lines.join(QStringLiteral("\n"));
    // A lone CR also ends a line, so "a\rb" gives "a" and "b".
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    file.lines = text.split(QLatin1Char('\n'));
    // A final line end adds no empty line (ReadTextLines already dropped a final CR LF).
    if (file.lines.constLast().isEmpty()
        && (content.lines.constLast().endsWith(QLatin1Char('\n'))
            || content.lines.constLast().endsWith(QLatin1Char('\r'))))
        file.lines.removeLast();
    return file;
}

QString DataFolderName()
{
    return QStringLiteral("Pelmo_Data");
}

QString SlipFolderName()
{
    return QStringLiteral("Pelmo_Data/ファイル_Data");
}

bool CreateDataTree(const QString &dataRoot)
{
    bool ok = true;
    // The data folder comes first because mkdir makes no parents. ok turns false if either folder
    // is missing and cannot be made.
    for (const QString &name : {DataFolderName(), SlipFolderName()}) {
        const QString folder = dataRoot + name;
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
            ok = false;
    }
    return ok;
}

QString ManualPath(const QString &programFolder)
{
    // Looks beside the program first, then ../share/pelmo relative to it; the result is empty when
    // neither exists.
    const QString beside = programFolder + QStringLiteral("/pelmo.htm");
    if (QFileInfo(beside).isFile())
        return beside;
    const QString shared =
        QDir::cleanPath(programFolder + QStringLiteral("/../share/pelmo/pelmo.htm"));
    if (QFileInfo(shared).isFile())
        return shared;
    return {};
}

QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The desktop is made if it is missing, so callers can write there.
    QDir().mkpath(desktop);
    return desktop;
}

QString AddressBookFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Corvid_Data");
}
