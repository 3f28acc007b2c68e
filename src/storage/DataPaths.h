#pragma once

#include <QString>
#include <QStringList>

// The program's base folders, fixed once at start-up and alive for the whole run.
//
//   AppDataDir        per-user folder: $XDG_CONFIG_HOME/pelmo (default ~/.config/pelmo), no trailing "/".
//                     Exchange files, "pelm7.ini", "pelmR.ini" and the saved printer live here.
//   ProgramDriveRoot  the user's home folder with a trailing "/". The pointer, label, typeface and
//                     slip-name files are looked for here.
//   DataRoot          prefix of the data tree; folder names are appended to it directly ("Pelmo_Data").
//                     The first line of ProgramDriveRoot + "qvpath.txt", used unchanged, when it names an
//                     existing folder; otherwise ProgramDriveRoot.
//   ProgramFolder     the folder of the executable, no trailing "/" (companions, "伝票名.txt", the manual,
//                     a "pelm7.ini" that overrides the per-user one).
//   SettingsPath      "pelm7.ini" in the program folder when a file of that name is there (it is then read
//                     and written there), else AppDataDir + "/pelm7.ini".
struct DataPaths
{
    QString AppDataDir;
    QString ProgramDriveRoot;
    QString DataRoot;
    QString ProgramFolder;
    QString SettingsPath;
};

// The application-wide values. Start-up fills them in its order (see ResolveDataPaths); tests may set any
// of them directly (for example ProgramFolder to a temporary folder).
DataPaths &dataPaths();

// Each accessor returns the application-wide value, or, while it is still empty, the value computed from
// the environment as start-up would compute it (without creating anything). So code and tests that run
// without the start-up sequence still find the user's folders.
QString AppDataDir();
QString ProgramDriveRoot();
QString DataRoot();
QString ProgramFolder();
QString SettingsPath();

// --- Resolution, one function per start-up step ---

// $XDG_CONFIG_HOME/pelmo or ~/.config/pelmo. Does not create it.
QString DefaultAppDataDir();
// Computes AppDataDir and creates the folder (with its parents) when missing. A failure to create it is
// not reported: later reads and writes of per-user files then fail and are skipped.
QString ResolveAppDataDir();
// $HOME + "/".
QString DefaultProgramDriveRoot();
// The folder of the running executable.
QString DefaultProgramFolder();
// The first line of programDriveRoot + "qvpath.txt" when that file exists and the line names an existing
// folder (the line is used unchanged, so a line without a trailing "/" joins names without a separator);
// otherwise programDriveRoot. An empty line counts as naming no folder.
QString ResolveDataRoot(const QString &programDriveRoot);
// "qvpath.txt": the file in the home folder that names the data folder.
QString DataFolderPointerFileName();
// programFolder + "/pelm7.ini" when that file exists, else appDataDir + "/pelm7.ini".
QString ResolveSettingsPath(const QString &programFolder, const QString &appDataDir);

// Start-up's folder look-ups in one call: AppDataDir (created), ProgramDriveRoot, DataRoot, ProgramFolder
// (kept when already set, e.g. by a test) and SettingsPath, stored as the application-wide values.
const DataPaths &ResolveDataPaths();

// The lines of a hand-made file (pointer, label and slip-name files). Such files are often written on Linux,
// so a lone LF or CR ends a line as well as CR LF does. Text is CP932. opened is false for a missing or
// unreadable file.
struct HandMadeFile
{
    bool opened = false;
    QStringList lines;
};
HandMadeFile ReadHandMadeLines(const QString &path);

// --- The data tree ---

QString DataFolderName();  // "Pelmo_Data"
QString SlipFolderName();  // "Pelmo_Data/ファイル_Data"

// Creates dataRoot + "Pelmo_Data" and dataRoot + "Pelmo_Data/ファイル_Data" where missing. Returns false
// when either does not exist afterwards (start-up goes on all the same). The catalogue folder is prepared
// by the catalogue.
bool CreateDataTree(const QString &dataRoot);

// The local manual: "pelmo.htm" in the program folder, else in ../share/pelmo/ beside it (the layout of an
// installed program and of the build tree). Empty when neither exists.
QString ManualPath(const QString &programFolder);

// The user's desktop folder (exports and PDF files go there), created when missing.
QString DesktopFolder();

// dataRoot + "Corvid_Data": the address book's folder (groups and issuer records lie in it too).
QString AddressBookFolder(const QString &dataRoot);
