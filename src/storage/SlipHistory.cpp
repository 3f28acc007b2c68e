#include "storage/SlipHistory.h"

#include "core/Prompt.h"
#include "storage/SlipFileName.h"

#include <QFile>
#include <QFileInfo>

#include <QMetaObject>

#include <algorithm>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <ctime>

QStringList ListSlipFileNames(const QString &folder, const std::atomic<bool> *stop)
{
    // One pass over the directory entries; the entry type comes with the entry on most file systems, so
    // no file is looked at one by one. The raw names are sorted before they are decoded: comparing bytes
    // is several times cheaper than comparing decoded names, and UTF-8 bytes sort as the characters do.
    QStringList names;
    if (folder.isEmpty()) return names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    const int fd = ::dirfd(dir);
    std::vector<QByteArray> raw;
    while (const dirent *entry = ::readdir(dir)) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        if (entry->d_name[0] == '.') // hidden files, "." and ".."
            continue;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            isFile = ::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (isFile) raw.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (stop && stop->load(std::memory_order_relaxed))
        return names; // nobody waits for this listing any more
    std::sort(raw.begin(), raw.end());
    names.reserve(static_cast<qsizetype>(raw.size()));
    for (const QByteArray &name : raw)
        names.append(QFile::decodeName(name));
    // Characters beyond the first plane, or bytes that are not UTF-8, can sort differently once decoded:
    // the list is always in the order of the decoded names.
    if (!std::is_sorted(names.cbegin(), names.cend()))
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

// One listing on a worker thread: the thread writes names and nothing else; the list takes them over
// after joining it.
struct SlipHistory::Listing
{
    FolderStamp stamp;
    QStringList names;
    std::atomic<bool> stop{false};
    std::thread worker;
};

SlipHistory::SlipHistory(QObject *parent) : QObject(parent) {}

SlipHistory::~SlipHistory()
{
    dropListing();
}

void SlipHistory::dropListing()
{
    if (!m_listing) return;
    m_listing->stop = true;
    m_listing->worker.join();
    m_listing.reset();
}

void SlipHistory::setFolderInBackground(const QString &folder)
{
    dropListing();
    m_folder = folder;
    emit aboutToReset();
    m_names.clear();
    m_selected = -1;
    emit listReset();
    emit selectionChanged(m_selected);
    m_listing = std::make_unique<Listing>();
    Listing *listing = m_listing.get();
    listing->stamp = FolderStamp::of(folder); // taken before the listing: a change during it is seen next time
    listing->worker = std::thread([this, listing, folder] {
        listing->names = ListSlipFileNames(folder, &listing->stop);
        // Handed over on the list's own thread; dropped by Qt when the list is gone by then.
        QMetaObject::invokeMethod(this, &SlipHistory::waitForListing, Qt::QueuedConnection);
    });
}

void SlipHistory::waitForListing()
{
    if (!m_listing) return;
    m_listing->worker.join();
    const std::unique_ptr<Listing> done = std::move(m_listing);
    m_stamp = done->stamp;
    emit aboutToReset();
    m_names = std::move(done->names);
    m_selected = m_names.isEmpty() ? -1 : count() - 1; // the start-up rule: the newest slip is selected
    emit listReset();
    emit selectionChanged(m_selected);
}

bool SlipHistory::syncWithFolder()
{
    if (m_listing) {
        waitForListing();
        if (!m_stamp.racy) return true;
    }
    if (!m_stamp.racy && FolderStamp::of(m_folder) == m_stamp)
        return false;
    refresh();
    return true;
}

void SlipHistory::setFolder(const QString &folder)
{
    dropListing();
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
    waitForListing();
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
    waitForListing();
    setSelected(index >= 0 && index < m_names.size() ? index : -1);
}

bool SlipHistory::selectName(const QString &name)
{
    waitForListing();
    const int index = indexOf(name);
    if (index < 0) return false;
    setSelected(index);
    return true;
}

void SlipHistory::selectLast()
{
    waitForListing();
    if (!m_names.isEmpty()) setSelected(count() - 1);
}

int SlipHistory::indexOf(const QString &name) const
{
    const auto it = std::lower_bound(m_names.cbegin(), m_names.cend(), name);
    return it != m_names.cend() && *it == name ? static_cast<int>(it - m_names.cbegin()) : -1;
}

void SlipHistory::recordSaved(const QString &fileName)
{
    waitForListing();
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

void SlipHistory::recordRemoved(const QString &fileName)
{
    waitForListing();
    const int index = indexOf(fileName);
    if (index >= 0) {
        emit aboutToRemove(index);
        m_names.removeAt(index);
        const bool selectionMoves = m_selected >= index;
        if (m_selected == index) m_selected = -1;
        else if (m_selected > index) --m_selected;
        emit entryRemoved(index);
        if (selectionMoves) emit selectionChanged(m_selected);
    }
    m_stamp = FolderStamp::of(m_folder); // our own change: no re-listing for it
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
