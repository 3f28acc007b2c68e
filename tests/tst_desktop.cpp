/*
 * Checks the program's desktop side. This covers message boxes filled by MessageBoxPrompt::setUp,
 * opening files, printed PDFs and the manual through the platform shell, and the answers to
 * terminal options. It also covers the program font, Qt's own Japanese translation, and an install
 * into a temporary prefix. The opening tests install a RecordingShell and a ScriptedPrompt through
 * their guards and choose success or failure with shell.result. They then count shell.calls and
 * read prompt.messages. The manual and terminal tests build a bin and share/pelmo tree in a
 * temporary directory, because the manual's path is worked out from the bin directory.
 */
#include "TestHome.h"

#include "app/shell/AppDesktop.h"
#include "app/shell/CommandLine.h"
#include "app/common/MessageBoxPrompt.h"
#include "core/Prompt.h"
#include "platform/FileOpening.h"
#include "platform/PrintOutput.h"
#include "platform/Shell.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

// The program at home on a Linux desktop: Japanese buttons, files that cannot be opened, the terminal
// options, and the installed tree.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void promptButtonsAreJapanese_data()
    {
        // Only the button texts, the window title and the default button are checked. The texts
        // are sorted, so the order of box.buttons() does not matter.
        QTest::addColumn<PromptButtons>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        QTest::newRow("ok") << PromptButtons::Ok << QStringList{QStringLiteral("OK")} << QString();
        QTest::newRow("ok-cancel") << PromptButtons::OkCancel
                                   << QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")} << QString();
        QTest::newRow("yes-no") << PromptButtons::YesNo
                                << QStringList{QStringLiteral("はい"), QStringLiteral("いいえ")} << QString();
        QTest::newRow("yes-no, no by default")
            << PromptButtons::YesNoDefaultNo << QStringList{QStringLiteral("はい"), QStringLiteral("いいえ")}
            << QStringLiteral("いいえ");
        QTest::newRow("yes-no-cancel")
            << PromptButtons::YesNoCancel
            << QStringList{QStringLiteral("はい"), QStringLiteral("いいえ"), QStringLiteral("キャンセル")}
            << QString();
        QTest::newRow("print or go back")
            << PromptButtons::PrintOrBack << QStringList{QStringLiteral("印刷する"), QStringLiteral("戻る")}
            << QStringLiteral("印刷する");
    }
    void promptButtonsAreJapanese()
    {
        QFETCH(PromptButtons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        // The desktop's language must not matter: an English locale is set on purpose.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QMessageBox box;
        MessageBoxPrompt::setUp(box, QStringLiteral("題"), QStringLiteral("本文"), PromptIcon::Question, buttons);
        QStringList shown;
        for (QAbstractButton *button : box.buttons())
            shown << button->text();
        shown.sort();
        texts.sort();
        QCOMPARE(shown, texts);
        QCOMPARE(box.windowTitle(), QStringLiteral("題"));
        // Only the YesNoDefaultNo and PrintOrBack sets name a default; for the others
        // defaultButton is left unchecked.
        if (!defaultText.isEmpty()) {
            QVERIFY(box.defaultButton());
            QCOMPARE(box.defaultButton()->text(), defaultText);
        }
        // Restores the C locale for the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    void fileThatCannotBeOpenedNamesItsPath()
    {
        const QString path = QDir::home().filePath(QStringLiteral("書き出し.csv"));
        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);

        // With the shell's default result the file opens and no notice appears.
        QVERIFY(OpenFileOrTellPath(path));
        QVERIFY(prompt.messages.isEmpty());

        shell.result = false; // the desktop has no program for it
        QVERIFY(!OpenFileOrTellPath(path));
        QCOMPARE(prompt.messages.size(), 1);
        // The notice's last line is the full path.
        QVERIFY(prompt.messages[0].text.endsWith(QLatin1Char('\n') + path));
        QCOMPARE(prompt.messages[0].buttons, PromptButtons::Ok);
        // The shell is asked on both calls; an earlier success does not skip the attempt.
        QCOMPARE(shell.calls.size(), 2);
    }

    void printedPdfThatCannotBeOpenedNamesItsPath()
    {
        RecordingShell shell;
        shell.result = false;
        ShellGuard shellGuard(&shell);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);

        // openDesktopPdf takes a name without extension and returns a handle whose device is
        // painted and then finished. The file lands in the desktop folder with .pdf appended.
        auto out = PrintOutput::openDesktopPdf(QStringLiteral("261213_000002_川口商会"));
        QVERIFY(out);
        QPainter painter(out->device());
        painter.drawText(100, 100, QStringLiteral("納品書"));
        painter.end();
        // finish succeeds because the PDF was written. The failure to open it in a viewer shows up
        // only as the notice.
        QVERIFY(out->finish());
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                 .filePath(QStringLiteral("261213_000002_川口商会.pdf"));
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, CannotOpenFileText(path));
        QVERIFY(prompt.messages[0].text.contains(path));
    }

    void manualThatCannotBeShownNamesItsPath_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("notice"); // a text the notice holds; empty: no notice
        QTest::newRow("opened") << true << true << QString();
        QTest::newRow("no browser") << true << false << QStringLiteral("ブラウザで次のファイルを開いてください。");
        // When pelmo.htm is missing, the shell is never asked and the notice says the manual
        // cannot be found.
        QTest::newRow("not installed") << false << true << QStringLiteral("説明書（pelmo.htm）が見つかりません。");
    }
    void manualThatCannotBeShownNamesItsPath()
    {
        QFETCH(bool, installed);
        QFETCH(bool, opens);
        QFETCH(QString, notice);
        QTemporaryDir prefix;
        // OpenManual gets the bin directory and looks for share/pelmo/pelmo.htm beside it.
        QDir(prefix.path()).mkpath(QStringLiteral("bin"));
        QDir(prefix.path()).mkpath(QStringLiteral("share/pelmo"));
        const QString manual = prefix.path() + QStringLiteral("/share/pelmo/pelmo.htm");
        if (installed) {
            QFile file(manual);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        RecordingShell shell;
        shell.result = opens;
        ShellGuard shellGuard(&shell);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);

        // The return value is true only when the manual opened and no notice was raised.
        QCOMPARE(OpenManual(prefix.path() + QStringLiteral("/bin")), notice.isEmpty());
        QCOMPARE(shell.calls.size(), installed ? 1 : 0);
        if (notice.isEmpty()) {
            QVERIFY(prompt.messages.isEmpty());
            return;
        }
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages[0].text.contains(notice));
        QVERIFY(prompt.messages[0].text.endsWith(QLatin1Char('\n') + manual));
    }

    void terminalOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("startsWith"); // empty: the window starts
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringLiteral("使い方: pelmo");
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QStringLiteral("使い方: pelmo");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringLiteral("Pelmo ");
        // Anything but one of the three options on its own, including an option followed by a
        // second argument, yields no answer, so the window starts.
        QTest::newRow("start token") << QStringList{QStringLiteral("qapp5")} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
        QTest::newRow("two arguments") << QStringList{QStringLiteral("--help"), QStringLiteral("x")} << QString();
    }
    void terminalOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, startsWith);
        // A manual file is created because every answer names its path, derived from the bin
        // directory.
        QTemporaryDir prefix;
        QDir(prefix.path()).mkpath(QStringLiteral("bin"));
        QDir(prefix.path()).mkpath(QStringLiteral("share/pelmo"));
        QFile manual(prefix.path() + QStringLiteral("/share/pelmo/pelmo.htm"));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();

        const std::optional<QString> text = TerminalAnswer(arguments, prefix.path() + QStringLiteral("/bin"));
        QCOMPARE(text.has_value(), !startsWith.isEmpty());
        if (text) {
            QVERIFY2(text->startsWith(startsWith), qPrintable(*text));
            QVERIFY(text->contains(QStringLiteral("マニュアル: ") + prefix.path()
                                   + QStringLiteral("/share/pelmo/pelmo.htm\n")));
        }
    }

    void programFontIsIpaGothic()
    {
        // QFontInfo reports the family actually matched, so the font must be installed, not just
        // requested.
        QVERIFY(QFontInfo(ProgramFont()).family().startsWith(QStringLiteral("IPA")));
        QVERIFY(QFontInfo(ProgramFont()).family().contains(QStringLiteral("Gothic")));
    }

    void qtDialogsSpeakJapaneseWhenTheSystemHasIt()
    {
        // Without qtbase_ja.qm in Qt's translations path, InstallQtJapanese must return false and
        // the test is skipped.
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
        if (!QFileInfo::exists(file)) {
            QVERIFY(!InstallQtJapanese(*qApp));
            QSKIP("Qt's Japanese translation is not installed");
        }
        QVERIFY(InstallQtJapanese(*qApp));
        // Once installed, a known QFileDialog string must come back translated.
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        QVERIFY(lookIn != QStringLiteral("Look in:"));
    }

    // Installs the build into a temporary prefix and runs the installed programs from there.
    void installedTreeFindsItsSharedFiles()
    {
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        if (cmake.isEmpty())
            QSKIP("cmake is not on the PATH");
        QTemporaryDir prefix;
        QProcess install;
        // The build tree comes from PELMO_BUILD_DIR, and the install is given two minutes.
        install.start(cmake, {QStringLiteral("--install"), QStringLiteral(PELMO_BUILD_DIR), QStringLiteral("--prefix"),
                              prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        const QString root = prefix.path();
        // Lists the programs, manual, desktop entry, metadata, icons and both copies of the font
        // configuration.
        for (const char *relative :
             {"bin/pelmo", "bin/pelmo-batch", "bin/pelmo-sendkey", "share/pelmo/pelmo.htm",
              "share/applications/example.qavoworks.Pelmo.desktop",
              "share/metainfo/example.qavoworks.Pelmo.metainfo.xml", "share/icons/hicolor/scalable/apps/pelmo.svg",
              "share/icons/hicolor/16x16/apps/pelmo.png", "share/icons/hicolor/256x256/apps/pelmo.png",
              "share/fontconfig/conf.avail/60-pelmo-form-fonts.conf", "etc/fonts/conf.d/60-pelmo-form-fonts.conf"})
            QVERIFY2(QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(relative)), relative);

        const QString manual = root + QStringLiteral("/share/pelmo/pelmo.htm");
        // Without a display and without a platform chosen: the terminal options need neither.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each run below must exit with 0 and print its expected text on standard output, with
        // none of these variables present.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Each run names a program under bin, its single argument and a text its output must
        // contain. The batch program prints its manual line in English and the window program in
        // Japanese. The window program's help points to the batch program's help.
        const struct
        {
            const char *program;
            const char *argument;
            QString expected;
        } runs[] = {{"pelmo-batch", "--version", QStringLiteral("manual: ") + manual},
                    {"pelmo", "--version", QStringLiteral("マニュアル: ") + manual},
                    {"pelmo", "--help", QStringLiteral("pelmo-batch --help")}};
        for (const auto &run : runs) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(root + QStringLiteral("/bin/") + QLatin1String(run.program),
                          {QLatin1String(run.argument)});
            // Each installed program gets thirty seconds to answer.
            QVERIFY(process.waitForFinished(30000));
            const QString out = QString::fromUtf8(process.readAllStandardOutput());
            QCOMPARE(process.exitCode(), 0);
            QVERIFY2(out.contains(run.expected), qPrintable(out));
        }
    }
};

PELMO_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
