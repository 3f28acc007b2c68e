// The address book and the postal-code search as their users meet them: the windows driven offscreen, and
// end to end against the slip program's own main window (key messages, exchange files, the group printed
// as a PDF) and the built companion programs.
#include "BatchRun.h"
#include "TestHome.h"

#include "addressbook/AddressBook.h"
#include "addressbook/CompanionFiles.h"
#include "app/shell/MainWindow.h"
#include "app/printing/PrinterDialog.h"
#include "app/slip/SlipSheet.h"
#include "app/exchange/CompanionExchange.h"
#include "app/exchange/CompanionLauncher.h"
#include "companions/addressbook/AddressBookWindow.h"
#include "companions/addressbook/AddressEditDialog.h"
#include "companions/addressbook/GroupPanel.h"
#include "companions/postalsearch/PostalSearchWindow.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "exchange/AddressHandOver.h"
#include "exchange/ExchangeFile.h"
#include "platform/KeyMessage.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/GroupList.h"
#include "storage/SlipFile.h"
#include "storage/SlipFileName.h"
#include "storage/TextFile.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>

#include <csignal>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Joins the exchange-file name to the application data folder. The main window and the companions
// swap files there, so the tests write, read and remove hand-overs and markers through this one
// path.
QString exchange(const QString &name)
{
    return ExchangeFilePath(AppDataDir(), name);
}

AddressRecord entry(const QString &name, const QString &reading, const QString &honorific = QStringLiteral("様"))
{
    AddressRecord r;
    r.postalCode = QStringLiteral("530-0001");
    r.address1 = QStringLiteral("大阪府大阪市北区梅田1-1");
    r.address2 = QStringLiteral("梅田ビル2階");
    r.name = name;
    r.phone = QStringLiteral("06-1234-5678");
    r.reading = reading;
    r.honorific = honorific;
    return r;
}

// Starts programs for real, keeping their process ids so the test ends them.
class StartingShell : public RecordingShell
{
public:
    // The base call records the program and its arguments, so tests can check
    // `calls.value(0).arguments`. Only then is the program started detached.
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      bool minimised) override
    {
        RecordingShell::startProgram(program, arguments, workingFolder, minimised);
        qint64 pid = 0;
        // A pid is kept only when the start succeeded. The return value passes the start's outcome
        // on to the caller, so a missing program still shows up as a failure.
        const bool started = QProcess::startDetached(program, arguments, workingFolder, &pid);
        if (started) pids << pid;
        return started;
    }
    // Sends SIGTERM to every recorded pid, so companion programs started by a test do not keep
    // running into the next one. `cleanup` destroys the shell only after its guard is gone.
    ~StartingShell() override
    {
        for (qint64 pid : pids) ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    // Kept in start order. `slipCustomerTakenIntoTheBook` signals these pids itself, so by the
    // time this destructor runs, some of them may already have ended.
    QList<qint64> pids;
};

// Scans the top-level rows and compares column 0 exactly, so the first row with that name wins. It
// returns nullptr when no row matches, which makes the QVERIFY calls that use it fail.
QTreeWidgetItem *rowNamed(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    }
    return nullptr;
}

// Runs action on the dialog that the next step opens, once it is shown.
void onDialog(std::function<void(AddressEditDialog *)> action)
{
    // The timer has no parent, so it outlives this function's return. The dialog opens modally
    // inside the following `click`, and that click's nested event loop keeps firing the timer
    // every 20 ms until an AddressEditDialog becomes the active modal widget.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<AddressEditDialog *>(QApplication::activeModalWidget());
        // Any other modal widget, or none yet, leaves the timer polling. If no AddressEditDialog
        // ever appears, the timer never stops.
        if (!dialog) return;
        // Stopping and scheduling deletion before running the action means a nested event loop
        // inside the action, such as `QTest::qWait`, cannot fire the timer again and run the
        // action a second time on the same dialog.
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

} // namespace

// `init` installs a fresh ScriptedPrompt and StartingShell for each test through their guards.
// Each test then drives one address book window and, in the end-to-end tests, one in-process main
// window. `cleanup` tears these down in a fixed order.
class CompanionAppsTest : public QObject
{
    Q_OBJECT

    ScriptedPrompt m_prompt;
    // While this guard lives, prompts go to `m_prompt` and not to the screen. It is reset last in
    // `cleanup`, so notices raised while windows close are still captured.
    std::unique_ptr<PromptGuard> m_guard;
    std::unique_ptr<StartingShell> m_shell;
    std::unique_ptr<ShellGuard> m_shellGuard;
    std::unique_ptr<MainWindow> m_form;
    // Reset first in `cleanup`, followed by a 100 ms wait. Notices that the closing book queues
    // then reach the current test's prompt.
    std::unique_ptr<AddressBookWindow> m_book;

    // Paths are formed as `root() + "Corvid_Data"` without a separator, so the data root ends in
    // one.
    QString root() const { return DataRoot(); }

    // The records are written as one Add edit through a separate AddressBook before the window
    // exists, so the window loads them from disk like a user's saved book. An empty list writes
    // nothing and leaves no file behind, which `characterTheBookCannotHoldIsRefused` relies on. A
    // failed commit aborts the whole run.
    AddressBookWindow &openBook(const QList<AddressRecord> &records = {})
    {
        if (!records.isEmpty()) {
            AddressBook book(AddressBookPath(root()));
            book.load();
            if (book.commit({AddressEdit::Kind::Add, records}) != AddressBook::Outcome::Saved)
                qFatal("the address book could not be written");
        }
        // Replaces any earlier book window, which is destroyed here.
        m_book = std::make_unique<AddressBookWindow>(root());
        m_book->show();
        return *m_book;
    }

    // The arguments act as the main window's command line. A failed `startUp` aborts the run with
    // qFatal, so tests that expect start-up to fail build MainWindow themselves.
    MainWindow &startWindow(const QStringList &arguments = {})
    {
        m_form = std::make_unique<MainWindow>(arguments);
        if (!m_form->startUp()) qFatal("the main window did not load");
        m_form->show();
        return *m_form;
    }

    // Buttons are found by object name. `click()` runs synchronously, so a modal dialog opened by
    // the button runs inside this call. That is why every `onDialog` or `whenModal` handler is set
    // up before `click`.
    void click(QWidget *window, const char *name)
    {
        auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        button->click();
    }

private slots:
    // The program folder is set up as "program/bin" with "program/share/pelmo" beside it, and it
    // holds the shipped postal-code list and the two built companions.
    void initTestCase()
    {
        // The program folder holds the built companions and the shipped postal-code list beside them.
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program/bin");
        QDir().mkpath(dataPaths().ProgramFolder);
        QDir().mkpath(QDir::homePath() + QStringLiteral("/program/share/pelmo"));
        QVERIFY(QFile::copy(QStringLiteral(PELMO_BUILD_DIR "/share/pelmo/postal-codes.dat"),
                            QDir::homePath() + QStringLiteral("/program/share/pelmo/postal-codes.dat")));
        // QFile::copy does not overwrite an existing file, so these checks pass only when the home
        // folder starts without these copies.
        for (const QString &name : {u"corvid"_s, u"zipfin"_s})
            QVERIFY(QFile::copy(QStringLiteral(PELMO_BUILD_DIR "/src/") + name, dataPaths().ProgramFolder + u'/' + name));
        QDir().mkpath(AppDataDir());
        // The day is fixed, so slip file names in these tests carry "2024/05/01".
        SetToday(QDate(2024, 5, 1));
        // Only the PDF printer is installed, and it is the default. Every print therefore ends as
        // a PDF on the desktop that the tests can read back.
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
        // The companion wait limit here is 10000, twice the 5000 that `tst_companions` uses.
        SetCompanionWaitLimit(10000);
    }

    void init()
    {
        // Notices that the previous test's windows left queued go to that test's prompt.
        QTest::qWait(100);
        // A fresh prompt has no scripted answers and no recorded messages, so each test counts
        // only its own notices.
        m_prompt = ScriptedPrompt();
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        m_shell = std::make_unique<StartingShell>();
        m_shellGuard = std::make_unique<ShellGuard>(m_shell.get());
        // Removing the address book's data folder gives each test an empty book with no groups.
        QDir(root() + QStringLiteral("Corvid_Data")).removeRecursively();
    }

    void cleanup()
    {
        // The order matters: book, then a wait for its queued notices, then the main window. The
        // shell guard goes before the shell it points to, and the prompt guard goes last.
        m_book.reset();
        QTest::qWait(100);
        m_form.reset();
        m_shellGuard.reset();
        m_shell.reset();
        m_guard.reset();
    }

    void registerSearchChangeAndDelete()
    {
        AddressBookWindow &window = openBook({entry(QStringLiteral("大阪商会"), QStringLiteral("おおさか"))});
        // Registered before `click(addButton)`, because the edit dialog is modal and runs entirely
        // inside that click.
        onDialog([](AddressEditDialog *dialog) {
            // The postal code fills the address from the shipped list.
            QTest::keyClicks(dialog->postalCodeEdit(), QStringLiteral("1000001"));
            QCOMPARE(dialog->postalCodeEdit()->text(), QStringLiteral("100-0001"));
            QCOMPARE(dialog->address1Edit()->text(), QStringLiteral("東京都千代田区千代田"));
            dialog->address1Edit()->insert(QStringLiteral("1-1"));
            dialog->nameEdit()->insert(QStringLiteral("見本商事"));
            dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        });
        click(&window, "addButton");
        // The new entry comes after the existing one, at index 1. Reading a second AddressBook
        // from disk shows the save reached the file and not only the window.
        QCOMPARE(window.book().records().size(), 2);
        AddressBook onDisk(AddressBookPath(root()));
        QVERIFY(onDisk.load());
        QCOMPARE(onDisk.records().at(1).address1, QStringLiteral("東京都千代田区千代田1-1"));
        // After saving, the selection moves to the entry just added.
        QCOMPARE(window.selected()->name, QStringLiteral("見本商事"));

        // The katakana search text finds the entry whose reading was stored in hiragana as "おおさか".
        // The next search shows that a phone prefix also matches.
        window.searchEdit()->insert(QStringLiteral("オオサカ"));
        QCOMPARE(window.list()->topLevelItemCount(), 1);
        QCOMPARE(window.list()->topLevelItem(0)->text(0), QStringLiteral("大阪商会"));
        window.searchEdit()->setText(QStringLiteral("06-1234"));
        QCOMPARE(window.list()->topLevelItemCount(), 1);
        // Clearing the search brings every entry back.
        window.searchEdit()->clear();
        QCOMPARE(window.list()->topLevelItemCount(), 2);

        // Edit acts on the current row, so it must be set before the edit button is pressed.
        window.list()->setCurrentItem(rowNamed(window.list(), QStringLiteral("大阪商会")));
        onDialog([](AddressEditDialog *dialog) {
            dialog->nameEdit()->setText(QStringLiteral("大阪商会本店"));
            dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        });
        click(&window, "editButton");
        QVERIFY(rowNamed(window.list(), QStringLiteral("大阪商会本店")));

        // With No, the record count stays at 2 and the question names the entry by its changed
        // name. Yes then removes it both from the window and from the file.
        m_prompt.answers = {PromptAnswer::No};
        click(&window, "deleteButton");
        QCOMPARE(window.book().records().size(), 2);
        QCOMPARE(m_prompt.messages.last().text, QStringLiteral("「大阪商会本店」を削除しますか？"));
        m_prompt.answers = {PromptAnswer::Yes};
        click(&window, "deleteButton");
        QCOMPARE(window.book().records().size(), 1);
        // `load()` on the same object rereads the file, so the count reflects the disk after the
        // deletion.
        QVERIFY(onDisk.load());
        QCOMPARE(onDisk.records().size(), 1);
    }

    // The book file is CP932, as `damagedBookOpensWithANotice` writes it with EncodeCp932. The
    // emoji in the name cannot be stored in it, so the save is refused.
    void characterTheBookCannotHoldIsRefused()
    {
        AddressBookWindow &window = openBook();
        onDialog([this](AddressEditDialog *dialog) {
            dialog->nameEdit()->setText(QStringLiteral("寿司🍣"));
            dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
            // Waiting inside the dialog's callback lets the notice queued by the save run before
            // the checks.
            QTest::qWait(50); // the typing guard's notice comes after the current event
            QVERIFY(dialog->isVisible()); // stays open for a correction
            QVERIFY(m_prompt.messages.last().text.contains(QStringLiteral("「🍣」")));
            // Rejecting ends the modal dialog, so `click(addButton)` can return.
            dialog->reject();
        });
        click(&window, "addButton");
        // A refused save leaves both the window's list and the disk untouched. No book file is
        // created at all.
        QVERIFY(window.book().records().isEmpty());
        QVERIFY(!QFile::exists(AddressBookPath(root())));
        // The typing guard of the field also tells of the character, after the event that brought it.
        QTRY_VERIFY(m_prompt.messages.last().text.contains(QStringLiteral("使用できない文字")));
    }

    void damagedBookOpensWithANotice()
    {
        // The file is written by hand: a header, one full row with 9 fields, and one row
        // "x2,,,,欠け" with only 5 fields.
        QDir().mkpath(root() + QStringLiteral("Corvid_Data"));
        QFile file(AddressBookPath(root()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(AddressBook::header() + QStringLiteral("\r\nx1,,,,良品,,様,,\r\nx2,,,,欠け\r\n")));
        file.close();
        AddressBookWindow &window = openBook();
        QCOMPARE(window.list()->topLevelItemCount(), 1);
        QVERIFY(m_prompt.messages.size() == 1);
        QVERIFY2(m_prompt.messages.first().text.contains(QStringLiteral("3行目（欠け）")),
                 qPrintable(m_prompt.messages.first().text));
    }

    // The rows differ only in the answer. Yes keeps the entry saved meanwhile and adds the new
    // one. No writes the window's view over it. Cancel writes nothing, so the entry saved
    // meanwhile stays and the new one is lost.
    void editMadeMeanwhileOnAnotherPcIsAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("はい: both kept") << int(PromptAnswer::Yes) << QStringList{u"一台目"_s, u"別のPC"_s, u"二件目"_s};
        QTest::newRow("いいえ: overwritten") << int(PromptAnswer::No) << QStringList{u"一台目"_s, u"二件目"_s};
        QTest::newRow("キャンセル: nothing written") << int(PromptAnswer::Cancel) << QStringList{u"一台目"_s, u"別のPC"_s};
    }
    void editMadeMeanwhileOnAnotherPcIsAsked()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, kept);
        // The window loads one entry. `other` then commits a second entry to the file behind the
        // window's back, so the window's copy is stale when it saves.
        AddressBookWindow &window = openBook({entry(QStringLiteral("一台目"), QStringLiteral("いち"))});
        AddressBook other(AddressBookPath(root()));
        QVERIFY(other.load());
        QCOMPARE(other.commit({AddressEdit::Kind::Add, {entry(QStringLiteral("別のPC"), QString())}}),
                 AddressBook::Outcome::Saved);
        m_prompt.answers = {PromptAnswer(answer)};
        onDialog([](AddressEditDialog *dialog) {
            dialog->nameEdit()->setText(QStringLiteral("二件目"));
            dialog->address1Edit()->setText(QStringLiteral("京都府"));
            dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        });
        click(&window, "addButton");
        bool asked = false;
        // All messages are scanned, because the save may raise further notices after the question.
        for (const ScriptedPrompt::Message &m : m_prompt.messages)
            asked = asked || m.text.contains(QStringLiteral("別の画面かパソコンで変更されています"));
        QVERIFY(asked);
        AddressBook onDisk(AddressBookPath(root()));
        QVERIFY(onDisk.load());
        QStringList names;
        for (const AddressRecord &r : onDisk.records()) names << r.name;
        QCOMPARE(names, kept);
    }

    void postalSearchFindsCodesAndTowns()
    {
        // The start argument is split at ">>>". "どこか" becomes the title the answer goes to, and
        // the partial code "100-000" lists more than five results, with "100-0001" at row 1.
        PostalSearchWindow window(QStringLiteral("どこか>>>100-000"));
        window.show();
        QCOMPARE(window.answerTitle(), QStringLiteral("どこか"));
        QVERIFY(window.results()->topLevelItemCount() > 5);
        QCOMPARE(window.results()->topLevelItem(1)->text(0), QStringLiteral("100-0001"));
        window.searchEdit()->setText(QStringLiteral("千代田区千代田"));
        QCOMPARE(window.results()->topLevelItemCount(), 1);
        // Column 1 of a result holds the full address.
        QCOMPARE(window.results()->topLevelItem(0)->text(1), QStringLiteral("東京都千代田区千代田"));

        // Started without a caption, the choice goes to the clipboard.
        PostalSearchWindow alone{QString()};
        alone.searchEdit()->setText(QStringLiteral("1000001"));
        auto *copy = alone.findChild<QPushButton *>(QStringLiteral("chooseButton"));
        QCOMPARE(copy->text(), QStringLiteral("コピー"));
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("〒100-0001 東京都千代田区千代田"));
    }

    void importExportAndTheRemainingButtons()
    {
        AddressBookWindow &window = openBook({entry(QStringLiteral("既存"), QStringLiteral("きそん"))});
        // 取込 → CSVファイルから, and 保存した伝票の納品先から (the slip folder is empty).
        const QString csv = QDir::homePath() + QStringLiteral("/in.csv");
        QFile in(csv);
        QVERIFY(in.open(QIODevice::WriteOnly));
        // A UTF-8 CSV whose header names the name and address columns. Its one data row becomes
        // the second entry.
        in.write(QStringLiteral("氏名,住所\r\nCSV商店,京都府\r\n").toUtf8());
        in.close();
        window.importCsv(csv);
        QCOMPARE(window.book().records().size(), 2);
        QVERIFY(m_prompt.messages.last().text.startsWith(QStringLiteral("1件を取り込みました。")));
        // The slip folder is empty, so there are no customers to take in. The notice says so.
        window.importFromSlips();
        QVERIFY(m_prompt.messages.last().text.contains(QStringLiteral("住所録にない納品先はありませんでした")));
        // CSV書出: read back by the import, the same entries.
        const QString out = QDir::homePath() + QStringLiteral("/out.csv");
        // With true as the second argument, the written file starts with the UTF-8 byte order
        // mark, and the notice names the path written.
        window.exportCsv(out, true);
        QVERIFY(m_prompt.messages.last().text.contains(out));
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("\xEF\xBB\xBF"));
        // The import button's menu has two entries, the CSV file and the saved slips.
        QCOMPARE(window.importButtonMenuCount(), 2);

        // 新規グループ and 名前変更 ask for the name.
        whenModal([](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("得意先"));
            input->accept();
        });
        click(&window, "newGroupButton");
        // The chooser shows groups as "number: name", and the first group created is numbered 1.
        // Renaming keeps the number.
        QCOMPARE(window.groups()->groupChooser()->currentText(), QStringLiteral("1: 得意先"));
        whenModal([](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("上得意"));
            input->accept();
        });
        click(&window, "renameGroupButton");
        QCOMPARE(window.groups()->groupChooser()->currentText(), QStringLiteral("1: 上得意"));
        // 印刷 of an empty group says so.
        click(&window, "printGroupButton");
        QCOMPARE(m_prompt.messages.last().text, QStringLiteral("このグループには登録がありません"));

        // 住所検索 in the dialog fills the address even over a typed one.
        onDialog([](AddressEditDialog *dialog) {
            dialog->address1Edit()->setText(QStringLiteral("別の住所"));
            // The "〒" in front of the code is dropped by the lookup. The lookup replaces the typed
            // address line instead of keeping it.
            dialog->postalCodeEdit()->setText(QStringLiteral("〒530-0001"));
            dialog->findChild<QPushButton *>(QStringLiteral("postalLookupButton"))->click();
            QCOMPARE(dialog->postalCodeEdit()->text(), QStringLiteral("530-0001"));
            QVERIFY(dialog->address1Edit()->text().startsWith(QStringLiteral("大阪府大阪市北区梅田")));
            dialog->reject();
        });
        click(&window, "addButton");

        PostalSearchWindow search(QStringLiteral("どこか"));
        search.show();
        // Both close buttons hide their windows. The objects themselves live on until the end of
        // the scope or `cleanup`.
        search.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        QVERIFY(!search.isVisible());
        click(&window, "closeButton");
        QVERIFY(!window.isVisible());
    }

    // --- End to end with the slip program's main window ---

    void addressHandedToTheRunningSlipProgram()
    {
        // The main window runs in this process. The book's key message therefore reaches it, and
        // the hand-over fills its document.
        MainWindow &form = startWindow();
        AddressBookWindow &window = openBook({entry(QStringLiteral("梅田商店"), QStringLiteral("うめだ"), QStringLiteral("御中"))});
        // Removing the marker first proves that the book writes it afresh for this hand-over.
        QFile::remove(exchange(ExchangeFiles::AddressVersionMarker(0)));
        click(&window, "toSlipButton");
        // Delivery goes through the event loop, so QTRY waits for the name. The party lines are 0
        // postal code, 1 and 2 address, 3 name and 4 phone.
        QTRY_COMPARE(form.editor().document().Party[3], QStringLiteral("梅田商店"));
        const PartyBlock &party = form.editor().document().Party;
        QCOMPARE(party[0], QStringLiteral("530-0001"));
        QCOMPARE(party[1], QStringLiteral("大阪府大阪市北区梅田1-1"));
        QCOMPARE(party[2], QStringLiteral("梅田ビル2階"));
        QCOMPARE(party[4], QStringLiteral("06-1234-5678"));
        QCOMPARE(form.editor().document().Honorific, QStringLiteral("御中"));
        // The version marker was written, so the slip program did not refuse.
        QVERIFY(QFile::exists(exchange(ExchangeFiles::AddressVersionMarker(0))));
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // No main window is started here. The program folder gets a shell script named "pelmo" that
    // writes its arguments to "started.txt". The book's button has to start it, and the script
    // shows with which arguments.
    void slipProgramStartedWhenItIsNotRunning()
    {
        const QString program = dataPaths().ProgramFolder + QStringLiteral("/pelmo");
        const QString record = QDir::homePath() + QStringLiteral("/started.txt");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // echo joins the arguments with spaces, so a single argument "qapp5" reads back as exactly
        // "qapp5" after trimming.
        script.write("#!/bin/sh\necho \"$@\" > \"" + record.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        AddressBookWindow &window = openBook({entry(QStringLiteral("未起動"), QString())});
        click(&window, "toSlipButton");
        auto startedWith = [&record] {
            QFile started(record);
            return started.open(QIODevice::ReadOnly) ? started.readAll().trimmed() : QByteArray();
        };
        // Started detached, the script ends on its own time, so QTRY polls the record file. The
        // hand-over file already holds the customer, at line index 3 of `customer`.
        QTRY_COMPARE(startedWith(), QByteArray("qapp5"));
        QCOMPARE(ReadAddressHandOver(exchange(ExchangeFiles::TransferHandOver())).customer[3], QStringLiteral("未起動"));
        // With the script removed, the second press cannot start anything. The notice names the
        // full path that was looked for.
        QFile::remove(program);

        // Without the slip program in the folder the user is told where it was looked for.
        click(&window, "toSlipButton");
        QVERIFY(m_prompt.messages.last().text.contains(program));
    }

    void slipCustomerTakenIntoTheBook()
    {
        MainWindow &form = startWindow();
        form.editor().setPartyLine(0, QStringLiteral("100-0001"));
        form.editor().setPartyLine(1, QStringLiteral("東京都千代田区千代田1-1"));
        form.editor().setPartyLine(3, QStringLiteral("伝票の客"));
        form.editor().setPartyLine(4, QStringLiteral("03-0000-1111"));
        // The slip program starts the built address book and hands its customer over.
        form.runCommand(Command::OpenAddressBook);
        QCOMPARE(m_shell->calls.value(0).arguments, QStringList{QStringLiteral("qapp5")});
        QVERIFY2(m_prompt.messages.isEmpty(), m_prompt.messages.isEmpty() ? "" : qPrintable(m_prompt.messages.first().text));
        // The running book's window, found by its title, and the version marker show that it
        // started and took the hand-over.
        QVERIFY(KeyMessageWindowExists(AddressBookTitle()));
        QVERIFY(QFile::exists(exchange(ExchangeFiles::AddressVersionMarker(0))));
        // The started book is ended by hand. The wait below then ensures no window with the book's
        // title is left when this process's book starts listening under the same title.
        for (qint64 pid : m_shell->pids) ::kill(static_cast<pid_t>(pid), SIGTERM);
        QTRY_VERIFY(!KeyMessageWindowExists(AddressBookTitle()));

        // The same hand-over in this window opens the registration with the slip's customer.
        AddressBookWindow &window = openBook();
        // Listening lets this in-process window receive key messages sent to the book's title.
        QVERIFY(window.listen());
        onDialog([](AddressEditDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("伝票の納品先を登録"));
            QCOMPARE(dialog->postalCodeEdit()->text(), QStringLiteral("100-0001"));
            dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        });
        bool answered = false;
        // The message is sent from a second thread while this thread's event loop, turned by
        // QTRY_COMPARE, handles it and runs the registration dialog.
        std::unique_ptr<QThread> sender(QThread::create(
            [&answered] { answered = SendKeyMessage(AddressBookTitle(), QStringLiteral("123_1")); }));
        sender->start();
        QTRY_COMPARE(window.book().records().size(), 1);
        // Waiting on the thread comes before reading `answered`, which that thread wrote.
        sender->wait();
        QVERIFY(answered);
        const AddressRecord r = window.book().records().first();
        QCOMPARE(r.name, QStringLiteral("伝票の客"));
        QCOMPARE(r.address1, QStringLiteral("東京都千代田区千代田1-1"));
        QCOMPARE(r.phone, QStringLiteral("03-0000-1111"));
    }

    void groupPrintedOneSlipPerMemberInItsOrder()
    {
        MainWindow &form = startWindow();
        // Three entries are added to the book before the group is made.
        AddressBookWindow &window = openBook({entry(QStringLiteral("会員あ"), QStringLiteral("あ")),
                                              entry(QStringLiteral("会員い"), QStringLiteral("い")),
                                              entry(QStringLiteral("会員う"), QStringLiteral("う"))});
        GroupPanel *groups = window.groups();
        groups->createGroup(QStringLiteral("年会費"));
        QCOMPARE(groups->groupChooser()->currentText(), QStringLiteral("1: 年会費"));
        // Selecting every row and pressing add makes all three entries members, in list order.
        window.list()->selectAll();
        click(&window, "addMemberButton");
        QCOMPARE(groups->memberList()->count(), 3);
        // う moves to the top: う, あ, い.
        groups->memberList()->setCurrentRow(2);
        click(&window, "upButton");
        click(&window, "upButton");
        // Member rows show more than the name, so only the first three characters are compared.
        QCOMPARE(groups->memberList()->item(0)->text().left(3), QStringLiteral("会員う"));
        groups->memberList()->setCurrentRow(1);
        click(&window, "downButton");
        click(&window, "downButton"); // already last: nothing moves
        QStringList order;
        for (const AddressRecord &r : groups->members()) order << r.name;
        QCOMPARE(order, (QStringList{u"会員う"_s, u"会員い"_s, u"会員あ"_s}));

        // The group print button hands the group to the main window, which enters continuous
        // printing. The item is typed there only after that.
        click(&window, "printGroupButton");
        QTRY_VERIFY(form.companions()->continuousPrintMode());
        QVERIFY(m_prompt.messages.isEmpty());
        form.editor().setSlipNumber(QStringLiteral("41"));
        form.editor().setProductName(0, QStringLiteral("年会費"));
        form.editor().setQuantity(0, QStringLiteral("1"));
        form.editor().setUnitPrice(0, QStringLiteral("5000"));
        // The print-order file the book wrote holds the group's entries in their current order.
        QCOMPARE(ReadTextLines(exchange(ExchangeFiles::AddressPrintOrder())).lines, GroupEntries(groups->currentGroup()->folder));

        // Presses the start button of the printer dialog that `StartGroupPrint` opens modally.
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form.runCommand(Command::StartGroupPrint);
        // The PDF is named after the group folder, Gro1 for group 1, and has one page per member.
        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(QStringLiteral("Gro1.pdf"));
        QCOMPARE(pdfPages(pdf), 3);
        const QString text = pdfText(pdf);
        qsizetype at = -1;
        // Each name must appear later in the PDF text than the previous one, so the pages follow
        // the group's order.
        for (int i = 0; i < 3; ++i) {
            const qsizetype next = text.indexOf(order.at(i));
            QVERIFY2(next > at, qPrintable(text));
            at = next;
            // Each member's slip is filed under its own consecutive number.
            const QString number = QStringLiteral("%1").arg(41 + i, 6, 10, QLatin1Char('0'));
            QVERIFY2(QFile::exists(SlipFilePath(SlipFolder(DataRoot()),
                                                SlipFileName(QStringLiteral("2024/05/01"), number, order.at(i)))),
                     qPrintable(number));
        }

        // The current member is removed, leaving two. Deleting the group after Yes empties the
        // chooser, and all three entries stay in the book.
        click(&window, "removeMemberButton");
        QCOMPARE(groups->memberList()->count(), 2);
        m_prompt.answers = {PromptAnswer::Yes};
        click(&window, "deleteGroupButton");
        QCOMPARE(groups->groupChooser()->count(), 0);
        QCOMPARE(window.book().records().size(), 3); // the addresses stay
    }

    void postalSearchAnswersTheSlipProgram()
    {
        MainWindow &form = startWindow();
        // The slip's postal-code image starts the built search with its caption and the code.
        form.editor().setPartyLine(0, QStringLiteral("1000001"));
        // A left click passes the caption, ">>>" and the code as typed, "1000001", as the single
        // argument. The detached search that starts keeps running until the shell is destroyed.
        form.companions()->StartPostalCodeSearch(Qt::LeftButton);
        QCOMPARE(m_shell->calls.value(0).arguments, QStringList{AppTitle() + QStringLiteral(">>>1000001")});
        QCOMPARE(m_shell->pids.size(), 1);

        // The same start argument in this window: choosing answers with ynoC.sys and "120_1".
        PostalSearchWindow window(m_shell->calls.value(0).arguments.value(0));
        window.show();
        QCOMPARE(window.results()->topLevelItemCount(), 1);
        QSignalSpy handed(&window, &PostalSearchWindow::handedOver);
        window.findChild<QPushButton *>(QStringLiteral("chooseButton"))->click();
        QTRY_COMPARE(handed.count(), 1);
        QCOMPARE(ReadTextLines(exchange(ExchangeFiles::PostalCodeResult())).lines,
                 (QStringList{u"100-0001"_s, u"東京都千代田区千代田"_s}));
        QTRY_COMPARE(form.editor().document().Party[1], QStringLiteral("東京都千代田区千代田"));
        QCOMPARE(form.editor().document().Party[0], QStringLiteral("100-0001"));
    }
};

PELMO_TEST_MAIN(CompanionAppsTest)
#include "tst_companion_apps.moc"
