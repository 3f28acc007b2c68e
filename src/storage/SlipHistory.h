#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The history list: the slip files of the slip folder by name in ascending order, so that the list is a
// journal by date. One entry or none is selected. The names are kept in memory: a save or a delete updates
// them in place. Files deleted, restored or copied in by other programs are picked up by syncWithFolder,
// which reads the folder again only when the folder's modification time moved; searching and deleting
// sync first, as the window's numbering, opening and saving do.
//
// At start-up the folder can be read on a worker thread (setFolderInBackground), so that a folder of many
// thousand slips does not hold up the window. Until those names arrive the list is empty and isListing()
// is true; every command that works on the names (syncing, refreshing, selecting, searching, deleting,
// recording a save) first waits for them, so numbering and searching always see the whole folder.
class SlipHistory : public QObject
{
    Q_OBJECT

public:
    explicit SlipHistory(QObject *parent = nullptr);
    ~SlipHistory() override;

    // Points the list at a folder and reads it; nothing selected.
    void setFolder(const QString &folder);
    // Points the list at a folder and reads it on a worker thread. When the names arrive (through the
    // event loop, or at once when a command needs them) the list is reset and its last entry selected.
    void setFolderInBackground(const QString &folder);
    // The background listing has not been taken over yet: names() holds nothing.
    bool isListing() const { return m_listing != nullptr; }
    // Takes over the background listing, waiting for it when it is still running.
    void waitForListing();
    QString folder() const { return m_folder; }

    // Reads the folder again; the selected name stays selected when it is still there.
    void refresh();
    // Reads the folder again when it changed since it was last read (one stat call otherwise). Returns
    // whether it was read (a background listing taken over counts as read).
    bool syncWithFolder();

    // The names listed so far (see isListing).
    const QStringList &names() const { return m_names; }
    int count() const { return static_cast<int>(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }
    int selectedIndex() const { return m_selected; }
    QString selectedName() const;
    QString pathOf(const QString &name) const;

    // Selects an entry (-1 selects nothing).
    void select(int index);
    bool selectName(const QString &name);
    // The start-up rule: the last entry (the newest date) is selected when there is one.
    void selectLast();
    // Index of a name, or -1.
    int indexOf(const QString &name) const;

    // After a save: the saved name joins the list in its place and is selected.
    void recordSaved(const QString &fileName);
    // After a save that replaced the slip's earlier file: that name leaves the list (the selection stays on
    // the entry it was on).
    void recordRemoved(const QString &fileName);

    // Selects the next entry after the selected one whose name contains text (exact characters),
    // wrapping from the end to the start; the selected entry itself is never tested. With no selection
    // the last entry is selected first. Without a match the user is told
    // "検索しましたが、見つかりませんでした" (titled "検索"). Nothing happens on an empty list. Returns
    // whether an entry matched.
    bool findNextSlip(const QString &text);

    // Deletes the selected slip file after asking. Without a selection the user is told to select one; a
    // file that cannot be removed stays listed and the user is told. Returns whether a file was deleted.
    bool deleteSelectedSlip();

signals:
    // Each change of the list is announced before it happens and reported after it, as list views need.
    void aboutToReset();
    void listReset();
    void aboutToInsert(int index);
    void entryInserted(int index);
    void aboutToRemove(int index);
    void entryRemoved(int index);
    void selectionChanged(int index);

private:
    void setSelected(int index);
    void dropListing();

    struct Listing;

    // What identifies one state of the folder: its modification time (and the folder itself).
    struct FolderStamp
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool racy = false; // too recent to tell a later change in the same tick apart
        bool operator==(const FolderStamp &other) const
        {
            return exists == other.exists && device == other.device && inode == other.inode
                   && seconds == other.seconds && nanoseconds == other.nanoseconds;
        }
        static FolderStamp of(const QString &folder);
    };

    QString m_folder;
    FolderStamp m_stamp;
    QStringList m_names;
    int m_selected = -1;
    std::unique_ptr<Listing> m_listing;
};

// The names of the files in a folder (not hidden ones), sorted by name. A listing that sees *stop set gives up
// and returns nothing.
QStringList ListSlipFileNames(const QString &folder, const std::atomic<bool> *stop = nullptr);
