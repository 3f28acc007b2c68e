#include "tools/batch/BatchSlip.h"

#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileReader.h"

#include <QFileInfo>

#include <cstdio>

namespace batch {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

SettingsFile userSettings()
{
    SettingsFile settings;
    const QString path = SettingsPath();
    if (QFileInfo::exists(path)) ReadSettings(path, settings);
    return settings;
}

bool readSlipFile(const QString &path, SlipDocument &filed)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        err() << "pelmo-batch: " << path << ": no such slip file" << Qt::endl;
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        err() << "pelmo-batch: " << path << ": cannot be read" << Qt::endl;
        return false;
    }
    const SlipReadResult result = ReadSlipFile(path, filed);
    if (!result.ok) {
        err() << "pelmo-batch: " << path << ": not a readable slip file (" << result.message() << ")"
              << Qt::endl;
        return false;
    }
    if (!result.clean)
        err() << "pelmo-batch: " << path << ": warning: some characters are not Shift_JIS and were replaced"
              << Qt::endl;
    return true;
}

void openInEditor(SlipEditor &editor, const SlipDocument &filed, const SettingsFile &settings)
{
    editor.setCheck45(0, settings.Check45[0] == 1);
    editor.setCheck45(1, settings.Check45[1] == 1);
    editor.loadDocument(filed);
}

SlipDocument openedSlip(const SlipDocument &filed, const SettingsFile &settings)
{
    SlipEditor editor;
    openInEditor(editor, filed, settings);
    return editor.document();
}

bool openSlipFile(const QString &path, const SettingsFile &settings, SlipDocument &slip)
{
    SlipDocument filed;
    if (!readSlipFile(path, filed))
        return false;
    slip = openedSlip(filed, settings);
    return true;
}

QString parseOneSlipArgs(const QStringList &args, const QStringList &flags, OneSlipArgs &parsed)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("-o") || arg == QStringLiteral("--output")) {
            if (i + 1 >= args.size()) return QStringLiteral("-o needs the name of the output file");
            parsed.out = args[++i];
        } else if (arg.startsWith(QStringLiteral("--output="))) {
            parsed.out = arg.mid(9);
        } else if (flags.contains(arg)) {
            parsed.flags << arg;
        } else if (arg == QStringLiteral("--")) {
            positional << args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return QStringLiteral("unknown option ") + arg;
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 1) return QStringLiteral("exactly one slip file is needed");
    if (parsed.out.isEmpty()) return QStringLiteral("-o and the output file are needed");
    parsed.slip = positional.first();
    return {};
}

} // namespace batch
