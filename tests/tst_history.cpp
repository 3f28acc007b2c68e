/*
 * Exercises a list of slip file names read from one folder: names are kept in name order, read
 * either at once or on a worker thread, checked against the folder's modification time, searched
 * forward with wrap-around, added on save and removed on a confirmed delete. Each test that
 * expects a question or message installs a ScriptedPrompt through a PromptGuard, so the messages
 * are recorded and the answers come from a queue instead of a window. The numbering rule is
 * checked on plain lists of names. The group list functions are checked on small text files
 * written into a temporary folder. Folder times are set by hand with utimensat, so a test can
 * control whether the list sees the folder as changed.
 */
#include "TestHome.h"

#include "core/Prompt.h"
#include "core/SlipDocument.h"
#include "storage/GroupList.h"
#include "storage/SlipFile.h"
#include "storage/SlipHistory.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

// The history list of slip files, its search and delete, and the group lists of continuous printing.
class TestHistory : public QObject
{
    Q_OBJECT

private:
    // Sets the folder's modification time an hour back, as for a folder that has not changed lately.
    static void ageFolder(const QString &folder)
    {
        // The new time is the current real time less 3600 seconds, with nanoseconds cleared. A
        // file made or removed afterwards moves the folder time back to now, an hour away from the
        // time the list recorded.
        struct timespec old;
        ::clock_gettime(CLOCK_REALTIME, &old);
        old.tv_sec -= 3600;
        old.tv_nsec = 0;
        // The same time is used for both access and modification. A flags value of 0 makes
        // utimensat follow a symbolic link. A return value other than 0 fails the comparison.
        const struct timespec times[2] = {old, old};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    }

    // Each name is created as an empty file, because opening for writing creates it. An existing
    // file is truncated. The file closes when f leaves scope at the end of each pass.
    static void touch(const QString &folder, const QStringList &names)
    {
        for (const QString &name : names) {
            QFile f(folder + u'/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

private slots:
    // Files copied in, restored or deleted by other programs: the list follows the folder, and re-reads it
    // only when the folder changed.
    void followsTheFolder()
    {
        QTemporaryDir dir;
        touch(dir.path(), {QStringLiteral("191001_000001_A")});
        ageFolder(dir.path());
        SlipHistory history;
        history.setFolder(dir.path());
        QSignalSpy resets(&history, &SlipHistory::listReset);
        // The folder time still matches the recorded one, so the list is neither read again nor
        // reset.
        QVERIFY(!history.syncWithFolder()); // unchanged: not read again
        QCOMPARE(resets.count(), 0);
        history.select(0);

        touch(dir.path(), {QStringLiteral("191005_000005_B")});
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // The search starts after the selected index 0 and matches the new name at index 1.
        QVERIFY(history.findNextSlip(QStringLiteral("000005")));
        QCOMPARE(history.selectedName(), QStringLiteral("191005_000005_B"));
        QVERIFY(prompt.messages.isEmpty());

        QVERIFY(QFile::remove(history.pathOf(QStringLiteral("191001_000001_A"))));
        QVERIFY(history.syncWithFolder());
        QCOMPARE(history.names(), QStringList{QStringLiteral("191005_000005_B")});
        QCOMPARE(history.selectedName(), QStringLiteral("191005_000005_B")); // the selection stays
    }

    // The list read on a worker thread: every command that works on the names waits for them, so the
    // numbering and the search see the whole folder even when used before the names arrived; the event
    // loop hands them over with the newest selected; a list destroyed while reading ends cleanly.
    void backgroundListing_data()
    {
        // The use column picks what touches the list first while the worker may still be reading.
        QTest::addColumn<QString>("use");
        QTest::newRow("event loop") << QStringLiteral("events");
        QTest::newRow("numbering at once") << QStringLiteral("number");
        QTest::newRow("search at once") << QStringLiteral("search");
        QTest::newRow("save at once") << QStringLiteral("save");
        QTest::newRow("destroyed at once") << QStringLiteral("destroy");
    }

    void backgroundListing()
    {
        QFETCH(QString, use);
        QTemporaryDir dir;
        QStringList names;
        // The 300 names carry the numbers 000001 to 000300, padded to six digits with '0'. The B
        // name is dated 240302, so it sorts after every A name and is the newest.
        for (int i = 1; i <= 300; ++i)
            names << QStringLiteral("240301_%1_A商店").arg(i, 6, 10, QLatin1Char('0'));
        names << QStringLiteral("240302_000007_B商店");
        touch(dir.path(), names);
        ageFolder(dir.path());
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // The list is held in a unique_ptr so the destroy row can delete it while the worker may
        // still run.
        auto history = std::make_unique<SlipHistory>();
        // The spy is made before the folder is set, so it also records the selection made when the
        // names arrive.
        QSignalSpy selections(history.get(), &SlipHistory::selectionChanged);
        history->setFolderInBackground(dir.path());
        // The folder is known at once, even though the names arrive later.
        QCOMPARE(history->folder(), dir.path());

        if (use == QStringLiteral("events")) {
            // qWaitFor keeps the event loop running until the hand-over is done, or until its
            // default timeout runs out.
            QVERIFY(QTest::qWaitFor([&] { return !history->isListing(); }));
            QCOMPARE(history->names(), names);
            QCOMPARE(history->selectedName(), names.last());
            // The signal carries the index of the newest name, 300 here.
            QCOMPARE(selections.last().at(0).toInt(), names.size() - 1);
            QVERIFY(!history->syncWithFolder()); // taken over with its folder time: not read again
        } else if (use == QStringLiteral("number")) {
            // In this row the call reports a change, unlike the event-loop row, where the names
            // had already been handed over.
            QVERIFY(history->syncWithFolder());
            SlipDocument doc;
            doc.Party[PartyBlock::CustomerName] = QStringLiteral("A商店");
            AssignSlipNumber(doc, history->names(), 0);
            // The A商店 names end at 000300, so the next number is 000301. B's 000007 is not counted
            // for another customer.
            QCOMPARE(doc.SlipNumber, QStringLiteral("000301"));
        } else if (use == QStringLiteral("search")) {
            // The first name in name order that contains 000002 is 240301_000002_A商店, at index 1.
            QVERIFY(history->findNextSlip(QStringLiteral("000002")));
            QCOMPARE(history->selectedName(), names.at(1));
            QVERIFY(prompt.messages.isEmpty());
        } else if (use == QStringLiteral("save")) {
            // The file is written and recorded before the worker's names are taken over.
            touch(dir.path(), {QStringLiteral("240303_000001_C商店")});
            history->recordSaved(QStringLiteral("240303_000001_C商店"));
            // The count is exactly one more than the listed files, so the recorded name is held
            // once, not twice.
            QCOMPARE(history->count(), names.size() + 1);
            QCOMPARE(history->selectedName(), QStringLiteral("240303_000001_C商店"));
        } else {
            history.reset();
            QTest::qWait(1); // a hand-over queued for the destroyed list is dropped
            return;
        }
        QVERIFY(!history->isListing());
    }

    void listsFilesInNameOrder()
    {
        QTemporaryDir dir;
        touch(dir.path(), {QStringLiteral("191003_000003_A商店"), QStringLiteral("191001_000001_A商店"),
                           QStringLiteral("191002_000002_B商店")});
        // The subfolder and the hidden file are left out of the names compared below.
        QDir(dir.path()).mkdir(QStringLiteral("191004_000004_folder"));
        touch(dir.path(), {QStringLiteral(".hidden")});
        SlipHistory history;
        history.setFolder(dir.path());
        QCOMPARE(history.names(),
                 (QStringList{QStringLiteral("191001_000001_A商店"), QStringLiteral("191002_000002_B商店"),
                              QStringLiteral("191003_000003_A商店")}));
        // A list set with setFolder selects nothing. The background path instead selects the
        // newest name.
        QCOMPARE(history.selectedIndex(), -1);
        history.selectLast();
        QCOMPARE(history.selectedIndex(), 2);

        // A character beyond the first plane sorts before full-width letters, as the names compare.
        const QString wide = QStringLiteral("191001_000001_Ａ商店");
        // This character is held in UTF-16 as a surrogate pair whose first unit lies in
        // 0xD800–0xDBFF. That is below the full-width Ａ at 0xFF21, so by code units it sorts
        // between the ASCII A (0x41) and the full-width name.
        const QString beyond = QStringLiteral("191001_000001_\U0002000B商店");
        touch(dir.path(), {wide, beyond});
        // refresh() reads the folder again without comparing folder times.
        history.refresh();
        QCOMPARE(history.names().mid(0, 3), (QStringList{QStringLiteral("191001_000001_A商店"), beyond, wide}));
    }

    void emptyFolderSelectsNothing()
    {
        QTemporaryDir dir;
        SlipHistory history;
        history.setFolder(dir.path());
        // selectLast on an empty list leaves the index at -1.
        history.selectLast();
        QCOMPARE(history.selectedIndex(), -1);
        // A folder that does not exist gives an empty list, not a failure.
        history.setFolder(dir.filePath(QStringLiteral("missing")));
        QVERIFY(history.isEmpty());
    }

    // Each row: the entries, the selected index before, the search text, then the index after (or -1 for
    // "not found", which keeps the selection) and the index the selection holds afterwards.
    void findNextSlip_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("after");
        const QStringList three{QStringLiteral("191001_000001_A商店"), QStringLiteral("191002_000002_B商店"),
                                QStringLiteral("191003_000003_A商店")};
        // The search starts after index 2, wraps to the start, and stops at the first A商店 name,
        // index 0.
        QTest::newRow("wraps to first") << three << 2 << "A商店" << true << 0;
        QTest::newRow("steps to next match") << three << 0 << "A商店" << true << 2;
        // 1910 appears in every name, so the search from the last index simply wraps to index 0.
        QTest::newRow("date from the last") << three << 2 << "1910" << true << 0;
        // With no selection the search starts after the last entry, so it begins at index 0 and
        // finds B at index 1.
        QTest::newRow("no selection starts after last") << three << -1 << "B商店" << true << 1;
        // The selected entry is checked only after every other entry, and here nothing else
        // matches.
        QTest::newRow("only the selected matches") << three << 1 << "B商店" << false << 1;
        // An empty text matches every name, so the search takes the entry after the selected one.
        QTest::newRow("empty text takes next") << three << 0 << "" << true << 1;
        // Matching is exact: a lower-case or full-width letter does not match A.
        QTest::newRow("case counts") << three << 0 << "a商店" << false << 0;
        QTest::newRow("width counts") << three << 0 << "Ａ商店" << false << 0;
        QTest::newRow("one file never found") << QStringList{three[0]} << 0 << "A" << false << 0;
        QTest::newRow("no selection, one file") << QStringList{three[0]} << -1 << "" << false << 0;
    }

    void findNextSlip()
    {
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(int, after);
        QTemporaryDir dir;
        touch(dir.path(), names);
        SlipHistory history;
        history.setFolder(dir.path());
        // select(-1) clears the selection, which gives the rows with no selection.
        history.select(selected);
        ScriptedPrompt prompt;
        // The guard is installed after the list is filled, so only messages from the search are
        // recorded.
        PromptGuard guard(&prompt);
        QCOMPARE(history.findNextSlip(text), found);
        QCOMPARE(history.selectedIndex(), after);
        if (found) {
            QVERIFY(prompt.messages.isEmpty());
        } else {
            // A failed search shows one information message with a fixed title and text.
            QCOMPARE(prompt.messages.size(), 1);
            QCOMPARE(prompt.messages[0].title, QStringLiteral("検索"));
            QCOMPARE(prompt.messages[0].text, QStringLiteral("検索しましたが、見つかりませんでした"));
            QCOMPARE(prompt.messages[0].icon, PromptIcon::Information);
        }
    }

    void repeatedSearchCycles()
    {
        QTemporaryDir dir;
        touch(dir.path(), {QStringLiteral("191001_000001_A商店"), QStringLiteral("191002_000002_B商店"),
                           QStringLiteral("191003_000003_A商店")});
        SlipHistory history;
        history.setFolder(dir.path());
        history.selectLast();
        QList<int> seen;
        for (int k = 0; k < 3; ++k) {
            history.findNextSlip(QStringLiteral("A商店"));
            seen << history.selectedIndex();
        }
        // From index 2 the A商店 matches alternate between index 0 and index 2. B at index 1 is
        // never taken.
        QCOMPARE(seen, (QList<int>{0, 2, 0}));
    }

    void emptyListSearchDoesNothing()
    {
        QTemporaryDir dir;
        SlipHistory history;
        history.setFolder(dir.path());
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // An empty list returns false without the "not found" message that a failed search shows.
        QVERIFY(!history.findNextSlip(QStringLiteral("A")));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(history.selectedIndex(), -1);
    }

    void saveInsertsAndSelects()
    {
        QTemporaryDir dir;
        // The two files leave a gap at 191002, where the saved slip must go.
        touch(dir.path(), {QStringLiteral("191001_000001_A"), QStringLiteral("191003_000003_A")});
        SlipHistory history;
        history.setFolder(dir.path());
        history.selectLast();
        QSignalSpy inserted(&history, &SlipHistory::entryInserted);

        SlipDocument doc;
        // The file name is built from the date as yyMMdd, the number padded to six digits and the
        // customer, which gives 191002_000002_B.
        doc.SlipDate = QStringLiteral("2019/10/02");
        doc.SlipNumber = QStringLiteral("2");
        doc.Party[PartyBlock::CustomerName] = QStringLiteral("B");
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        const SlipSaveResult saved = SaveSlip(doc, history.folder(), false);
        QVERIFY(saved.saved);
        history.recordSaved(saved.fileName);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(history.selectedName(), QStringLiteral("191002_000002_B"));
        QCOMPARE(history.names(), ListSlipFileNames(dir.path()));

        // Saving the same name again adds no entry and selects it.
        history.select(0);
        // The name is already listed, so no entryInserted is sent. The selection moves from index
        // 0 to the existing entry at index 1.
        history.recordSaved(saved.fileName);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(history.selectedIndex(), 1);
    }

    void refreshKeepsSelection()
    {
        QTemporaryDir dir;
        touch(dir.path(), {QStringLiteral("191002_000002_B")});
        SlipHistory history;
        history.setFolder(dir.path());
        history.selectLast();
        touch(dir.path(), {QStringLiteral("191001_000001_A")});
        // The new name sorts first, so the selected B moves from index 0 to index 1 and stays
        // selected.
        history.refresh();
        QCOMPARE(history.count(), 2);
        QCOMPARE(history.selectedName(), QStringLiteral("191002_000002_B"));
    }

    void deleteAsksFirst()
    {
        QTemporaryDir dir;
        touch(dir.path(), {QStringLiteral("191001_000001_A"), QStringLiteral("191002_000002_B")});
        SlipHistory history;
        history.setFolder(dir.path());
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);

        // Nothing is selected: one message asks for a choice, and nothing is deleted.
        QVERIFY(!history.deleteSelectedSlip());
        QCOMPARE(prompt.messages.constLast().title, QStringLiteral("ファイル削除"));
        QCOMPARE(prompt.messages.constLast().text, QStringLiteral("削除するファイルを選択してください"));

        history.select(0);
        // The answer queue gives No to the confirm question, so the file, the entry and the
        // selection all stay.
        prompt.answers = {PromptAnswer::No};
        QVERIFY(!history.deleteSelectedSlip());
        QCOMPARE(prompt.messages.constLast().text,
                 QStringLiteral("ファイル 191001_000001_A を削除しますか？"));
        QCOMPARE(prompt.messages.constLast().buttons, PromptButtons::YesNo);
        QCOMPARE(history.count(), 2);
        QCOMPARE(history.selectedIndex(), 0);

        prompt.answers = {PromptAnswer::Yes};
        // After a confirmed delete, both the folder and the list lose the name. The selection is
        // cleared rather than moved to a neighbour.
        QVERIFY(history.deleteSelectedSlip());
        QCOMPARE(history.names(), QStringList{QStringLiteral("191002_000002_B")});
        QCOMPARE(ListSlipFileNames(dir.path()), history.names());
        QCOMPARE(history.selectedIndex(), -1);
    }

    // A file that cannot be removed stays listed, and the user is told so.
    void deleteFailureIsReported()
    {
        QTemporaryDir dir;
        touch(dir.path(), {QStringLiteral("191001_000001_A")});
        ageFolder(dir.path());
        SlipHistory history;
        history.setFolder(dir.path());
        history.select(0);
        // Replaced behind the list's back by a folder that is not empty: removing it fails.
        const QString path = history.pathOf(QStringLiteral("191001_000001_A"));
        // The folder's access and modification times are saved before the file is swapped for a
        // directory.
        struct stat folder;
        QCOMPARE(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
        QVERIFY(QFile::remove(path));
        // The directory holds a file, so removing its path as a file fails.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/x")));
        // The folder's time put back, so that the list does not see the change and still holds the name.
        const struct timespec times[2] = {folder.st_atim, folder.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), times, 0), 0);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // The first message is the confirm question, answered Yes. The second reports the failure.
        prompt.answers = {PromptAnswer::Yes};

        QVERIFY(!history.deleteSelectedSlip());
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages.constLast().title, QStringLiteral("ファイル削除"));
        QVERIFY(prompt.messages.constLast().text.contains(QStringLiteral("191001_000001_A")));
        QCOMPARE(history.names(), QStringList{QStringLiteral("191001_000001_A")});
    }

    void numberingPerCustomerAndOverAll_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("expected");
        // For A商店 the numbers are 000005 and 000007, so the next is 000008. B商店 has only 000002,
        // giving 000003.
        QTest::newRow("customer's last") << "A商店" << 0 << "000008";
        QTest::newRow("other customer") << "B商店" << 0 << "000003";
        QTest::newRow("new customer") << "C商店" << 0 << "000001";
        // Over all five names the highest number is 000012, so the result is 000013.
        QTest::newRow("no customer: all slips") << "" << 0 << "000013";
        QTest::newRow("shift: all slips") << "A商店" << 1 << "000013";
        // A shift value of 2 gives the same result as 0: the customer's own next number.
        QTest::newRow("ctrl is not shift") << "A商店" << 2 << "000008";
        // A/B matches the full-width name Ａ／Ｂ, whose only number is 000004, so the result is
        // 000005.
        QTest::newRow("widened name") << "A/B" << 0 << "000005";
    }

    void numberingPerCustomerAndOverAll()
    {
        QFETCH(QString, customer);
        QFETCH(int, shift);
        QFETCH(QString, expected);
        const QStringList names{QStringLiteral("191001_000005_A商店"), QStringLiteral("191002_000002_B商店"),
                                QStringLiteral("191003_000012_-"), QStringLiteral("191004_000007_A商店"),
                                QStringLiteral("191005_000004_Ａ／Ｂ")};
        SlipDocument doc;
        doc.Party[PartyBlock::CustomerName] = customer;
        AssignSlipNumber(doc, names, shift);
        QCOMPARE(doc.SlipNumber, expected);
    }

    void numberingWithoutFiles()
    {
        SlipDocument doc;
        // With no names at all, numbering starts at 000001, even when numbering over all slips.
        AssignSlipNumber(doc, {}, 1);
        QCOMPARE(doc.SlipNumber, QStringLiteral("000001"));
    }

    void groupEntriesAndFill()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("group"));
        QDir().mkpath(folder);
        QVERIFY(WriteTextLines(folder + QStringLiteral("/■山田"),
                               {QStringLiteral("100-0001"), QStringLiteral("東京都千代田区1#$%&2"),
                                QStringLiteral("ビル3F"), QStringLiteral("x"), QStringLiteral("山田太郎"),
                                QStringLiteral("y"), QStringLiteral("03-0000-0000")}));
        QVERIFY(WriteTextLines(folder + QStringLiteral("/■短い"),
                               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(WriteTextLines(folder + QStringLiteral("/other"), {QStringLiteral("1")}));
        QVERIFY(WriteTextLines(dir.filePath(QStringLiteral("■outside")), {QStringLiteral("外")}));
        // In this folder only the two names beginning with ■ are listed. The file named other and
        // the ■ file in the parent folder are not.
        QCOMPARE(GroupEntries(folder), (QStringList{QStringLiteral("■山田"), QStringLiteral("■短い")}));

        PartyBlock party;
        for (int i = 0; i < PartyLineCount; ++i)
            party[i] = QStringLiteral("old");
        QVERIFY(FillCustomerFromGroup(party, folder, QStringLiteral("■山田")));
        QCOMPARE(party[0], QStringLiteral("100-0001"));
        QCOMPARE(party[1], QStringLiteral("東京都千代田区1,2"));
        QCOMPARE(party[2], QStringLiteral("ビル3F"));
        QCOMPARE(party[3], QStringLiteral("山田太郎"));
        QCOMPARE(party[4], QStringLiteral("03-0000-0000"));
        QCOMPARE(party[5], QStringLiteral("old"));

        for (int i = 0; i < PartyLineCount; ++i)
            party[i] = QStringLiteral("old");
        QVERIFY(FillCustomerFromGroup(party, folder, QStringLiteral("■短い")));
        QCOMPARE(party[2], QStringLiteral("3"));
        QCOMPARE(party[3], QStringLiteral("old"));
        QCOMPARE(party[4], QStringLiteral("old"));
    }

    void groupEntryOutsideFolderRefused_data()
    {
        QTest::addColumn<QString>("entry");
        // The rows cover names that lead into the parent folder, name a folder itself, are empty,
        // are absolute, or do not exist.
        QTest::newRow("parent path") << "../■outside";
        QTest::newRow("backslash") << "..\\■outside";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("empty") << "";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("missing") << "■none";
    }

    void groupEntryOutsideFolderRefused()
    {
        QFETCH(QString, entry);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("group"));
        QDir().mkpath(folder);
        QVERIFY(WriteTextLines(dir.filePath(QStringLiteral("■outside")), {QStringLiteral("外")}));
        PartyBlock party;
        party[0] = QStringLiteral("old");
        // Each refused entry returns false and leaves the party block untouched.
        QVERIFY(!FillCustomerFromGroup(party, folder, entry));
        QCOMPARE(party[0], QStringLiteral("old"));
    }
};

PELMO_TEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
