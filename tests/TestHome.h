#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Every test executable runs in its own temporary home: HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR point into
// a fresh folder, so no test touches the real user's files.
class TestHome
{
public:
    TestHome()
    {
        const QString root = m_dir.path();
        QDir(root).mkpath(QStringLiteral("home/Desktop"));
        QDir(root).mkpath(QStringLiteral("config"));
        QDir(root).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
        qputenv("XDG_DESKTOP_DIR", (root + QStringLiteral("/home/Desktop")).toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QString path() const { return m_dir.path(); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }

private:
    QTemporaryDir m_dir;
};

// Runs the action on the modal window that the next command opens, once it is shown (the command's exec()
// returns when the action closes it).
inline void whenModal(std::function<void(QWidget *)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

// Reads a test data file byte for byte.
inline QByteArray testData(const QString &relative)
{
    QFile file(QStringLiteral(PELMO_TEST_DATA "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// QTEST_MAIN / QTEST_GUILESS_MAIN with the temporary home set up before the application object exists.
#define PELMO_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char *argv[])                                                                       \
    {                                                                                                      \
        TestHome home;                                                                                     \
        QApplication app(argc, argv);                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                           \
        TestClass tc;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&tc, argc, argv);                                                              \
    }

#define PELMO_TEST_GUILESS_MAIN(TestClass)                                                                 \
    int main(int argc, char *argv[])                                                                       \
    {                                                                                                      \
        TestHome home;                                                                                     \
        QCoreApplication app(argc, argv);                                                                  \
        TestClass tc;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&tc, argc, argv);                                                              \
    }
