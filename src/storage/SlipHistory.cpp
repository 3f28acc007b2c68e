#include "storage/SlipHistory.h"

#include "core/Prompt.h"
#include "storage/SlipFileName.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <ctime>

QStringList ListSlipFileNames(const QString &folder)
{
    // One pass over the directory entries; the entry type comes with the entry on most file systems, so
    // no file is looked at one by one (a folder of 100,000 slips lists in a few tens of milliseconds).
    QStringList names;
    if (folder.isEmpty()) return names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') // hidden files, "." and ".."
            continue;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            isFile = ::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (isFile) names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

SlipHistory::FolderStamp SlipHistory::FolderStamp::of(const QString &folder)
{
    FolderStamp stamp;
    struct stat st;
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    // File systems keep times in ticks (milliseconds on local disks, up to two seconds on shared and FAT
    // drives): a change in the same tick as the listing would leave the time as it is. A time that recent
    // is not trusted, and the next sync reads the folder again.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.racy = now.tv_sec - st.st_mtim.tv_sec <= 2;
    return stamp;
}

SlipHistory::SlipHistory(QObject *parent) : QObject(parent) {}

bool SlipHistory::syncWithFolder()
{
    if (!m_stamp.racy && FolderStamp::of(m_folder) == m_stamp)
        return false;
    refresh();
    return true;
}

void SlipHistory::setFolder(const QString &folder)
{
    m_folder = folder;
    m_stamp = FolderStamp::of(folder); // taken before the listing: a change during it is seen next time
    QStringList names = ListSlipFileNames(folder);
    emit aboutToReset();
    m_names = std::move(names);
    m_selected = -1;
    emit listReset();
    emit selectionChanged(m_selected);
}

void SlipHistory::refresh()
{
    const QString keep = selectedName();
    m_stamp = FolderStamp::of(m_folder);
    QStringList names = ListSlipFileNames(m_folder);
    emit aboutToReset();
    m_names = std::move(names);
    m_selected = keep.isEmpty() ? -1 : indexOf(keep);
    emit listReset();
    emit selectionChanged(m_selected);
}

QString SlipHistory::selectedName() const
{
    return m_selected >= 0 && m_selected < m_names.size() ? m_names.at(m_selected) : QString();
}

QString SlipHistory::pathOf(const QString &name) const
{
    return SlipFilePath(m_folder, name);
}

void SlipHistory::select(int index)
{
    setSelected(index >= 0 && index < m_names.size() ? index : -1);
}

bool SlipHistory::selectName(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0) return false;
    setSelected(index);
    return true;
}

void SlipHistory::selectLast()
{
    if (!m_names.isEmpty()) setSelected(count() - 1);
}

int SlipHistory::indexOf(const QString &name) const
{
    const auto it = std::lower_bound(m_names.cbegin(), m_names.cend(), name);
    return it != m_names.cend() && *it == name ? static_cast<int>(it - m_names.cbegin()) : -1;
}

void SlipHistory::recordSaved(const QString &fileName)
{
    const auto it = std::lower_bound(m_names.begin(), m_names.end(), fileName);
    const int index = static_cast<int>(it - m_names.begin());
    if (it == m_names.end() || *it != fileName) {
        emit aboutToInsert(index);
        m_names.insert(index, fileName);
        if (m_selected >= index) ++m_selected;
        emit entryInserted(index);
    }
    m_stamp = FolderStamp::of(m_folder); // our own change: no re-listing for it
    setSelected(index);
}

bool SlipHistory::findNextSlip(const QString &text)
{
    syncWithFolder();
    const int n = count();
    if (n == 0) return false;
    if (m_selected < 0) setSelected(n - 1);
    const int start = m_selected + 1 < n ? m_selected + 1 : 0;
    for (int i = start;; i = i + 1 < n ? i + 1 : 0) {
        const int next = i + 1 < n ? i + 1 : 0;
        if (next == start) break;
        if (m_names.at(i).contains(text)) {
            setSelected(i);
            return true;
        }
    }
    prompts().ask(QStringLiteral("検索"), QStringLiteral("検索しましたが、見つかりませんでした"),
                  PromptIcon::Information, PromptButtons::Ok);
    return false;
}

bool SlipHistory::deleteSelectedSlip()
{
    const QString title = QStringLiteral("ファイル削除");
    syncWithFolder();
    const QString name = selectedName();
    if (name.isEmpty()) {
        prompts().ask(title, QStringLiteral("削除するファイルを選択してください"), PromptIcon::Exclamation,
                      PromptButtons::Ok);
        return false;
    }
    const QString question = QStringLiteral("ファイル ") + name + QStringLiteral(" を削除しますか？");
    if (prompts().ask(title, question, PromptIcon::Exclamation, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const QString path = pathOf(name);
    const bool removed = QFile::remove(path);
    if (removed || !QFileInfo::exists(path)) {
        const int index = indexOf(name);
        emit aboutToRemove(index);
        m_names.removeAt(index);
        m_stamp = FolderStamp::of(m_folder);
        m_selected = -1;
        emit entryRemoved(index);
        emit selectionChanged(m_selected);
    } else {
        prompts().ask(title, QStringLiteral("ファイル ") + name + QStringLiteral(" を削除できませんでした"),
                      PromptIcon::Exclamation, PromptButtons::Ok);
    }
    return removed;
}

void SlipHistory::setSelected(int index)
{
    if (index == m_selected) return;
    m_selected = index;
    emit selectionChanged(m_selected);
}
