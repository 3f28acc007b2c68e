/*
 * Tests the issuer-record store that SaveIssuerRecord, RecallIssuerRecord, IssuerRecordNames and
 * DeleteIssuerRecord keep in a folder whose path IssuerRecordFolder derives from a root. A record
 * is five address lines written as a CP932 text file, and its seal image sits in a subfolder
 * beside it. Each test routes questions through a ScriptedPrompt held by a PromptGuard, so the
 * overwrite, delete and missing-file messages are recorded and answered from a scripted list. init
 * gives every test function a fresh root, so a folder one test created never exists at the start
 * of the next.
 */
#include "TestHome.h"

#include "core/Prompt.h"
#include "parties/IssuerRecords.h"
#include "storage/TextFile.h"

#include <QImage>

// Issuer records in the folder shared with the address companion.
class TestIssuer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root = QDir::home().filePath(QStringLiteral("root%1/").arg(++m_run));
        m_folder = IssuerRecordFolder(m_root);
    }

    // The first save creates the folder; the record is 13 CP932 lines; recall gives the five lines back.
    void saveAndRecall()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QVERIFY(!QFileInfo::exists(m_folder));
        QString saved;
        // The out-parameter reports the name actually used, which can differ from the typed one
        // (see recordNames).
        QCOMPARE(SaveIssuerRecord(m_folder, QStringLiteral("本店"), lines(), &saved), IssuerSaveResult::Saved);
        QCOMPARE(saved, QStringLiteral("本店"));
        QCOMPARE(m_folder, m_root + QStringLiteral("Corvid_Data/Pelmo_納品元"));
        QFile file(m_folder + QStringLiteral("/本店"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Thirteen CRLF line ends, although only five lines were given: the stored layout
        // surrounds them with empty lines, and two of these come before the postal line.
        QCOMPARE(bytes.count("\r\n"), 13);
        QVERIFY(bytes.startsWith("\r\n\r\n\x81\xa7" "530-0001\r\n")); // 〒 in CP932
        QCOMPARE(IssuerRecordNames(m_folder), QStringList{QStringLiteral("本店")});
        // Recall gives back the five content lines, not the thirteen-line layout.
        const std::optional<QStringList> recalled = RecallIssuerRecord(m_folder, QStringLiteral("本店"));
        QVERIFY(recalled);
        const std::array<QString, 5> expected = lines();
        QCOMPARE(*recalled, QStringList(expected.begin(), expected.end()));
        QVERIFY(prompt.messages.isEmpty());

        // Saving again asks; No writes nothing.
        prompt.answers = {PromptAnswer::No};
        std::array<QString, 5> other = lines();
        other[3] = QStringLiteral("別会社");
        QCOMPARE(SaveIssuerRecord(m_folder, QStringLiteral("本店"), other), IssuerSaveResult::Declined);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QStringLiteral("保存"));
        QCOMPARE(prompt.messages[0].text, QStringLiteral("本店 は既に存在します。上書き保存しますか？"));
        QCOMPARE((*RecallIssuerRecord(m_folder, QStringLiteral("本店")))[3], lines()[3]);
    }

    void recordNames_data()
    {
        // Each row pairs what the user typed with the name stored. A name holding '/', '\\' or
        // '..' is turned whole into full-width forms, for example "a\\b" becomes "ａ￥ｂ", while a
        // plain name keeps its ASCII letters.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("slash") << QStringLiteral("A/B商会") << QStringLiteral("Ａ／Ｂ商会");
        QTest::newRow("parent") << QStringLiteral("..") << QStringLiteral("．．");
        QTest::newRow("climbing") << QStringLiteral("../../x") << QStringLiteral("．．／．．／ｘ");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("ａ￥ｂ");
        QTest::newRow("plain") << QStringLiteral("Qavo商会") << QStringLiteral("Qavo商会");
    }
    void recordNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QString name;
        QCOMPARE(SaveIssuerRecord(m_folder, typed, lines(), &name), IssuerSaveResult::Saved);
        QCOMPARE(name, saved);
        // Only Corvid_Data exists under the root, so "../../x" created nothing above the record
        // folder.
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Corvid_Data")});
        QCOMPARE(IssuerRecordNames(m_folder), QStringList{saved});
        // A name that is not a plain file name is never looked up outside the folder.
        QVERIFY(IssuerRecordPath(m_folder, QStringLiteral("..")).isEmpty());
        QVERIFY(IssuerRecordPath(m_folder, QStringLiteral("a/b")).isEmpty());
    }

    void offeredName()
    {
        QCOMPARE(IssuerRecordNameFor(QStringLiteral("  Qavo商会 ")), QStringLiteral("Qavo商会"));
        QCOMPARE(IssuerRecordNameFor(QStringLiteral("　")), QStringLiteral("無題"));
        QCOMPARE(IssuerRecordNameFor(QString()), QStringLiteral("無題"));
    }

    // A record shorter than 7 lines gives only the lines it has; a missing one is told.
    void shortAndMissingRecords()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(WriteTextLines(m_folder + QStringLiteral("/短い"), {QString(), QString(), QStringLiteral("一行目"), QStringLiteral("二行目")}));
        QCOMPARE(*RecallIssuerRecord(m_folder, QStringLiteral("短い")), (QStringList{QStringLiteral("一行目"), QStringLiteral("二行目")}));
        QVERIFY(!RecallIssuerRecord(m_folder, QStringLiteral("ない")));
        QVERIFY(!RecallIssuerRecord(m_folder, QStringLiteral("..")));
        // One message for each failed recall (the missing name and ".."); only the first is
        // checked.
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages[0].title, QStringLiteral("開く"));
        QCOMPARE(prompt.messages[0].text, QStringLiteral("ファイルがありません"));
    }

    void deleteWithSeal()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QCOMPARE(SaveIssuerRecord(m_folder, QStringLiteral("本店"), lines()), IssuerSaveResult::Saved);
        QCOMPARE(SaveIssuerRecord(m_folder, QStringLiteral("支店"), lines()), IssuerSaveResult::Saved);
        // The seal subfolder is made by hand before the image is saved into it.
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/はんこ")));
        QImage seal(40, 40, QImage::Format_RGB32);
        seal.fill(Qt::red);
        const QString sealPath = IssuerRecordSealPath(m_folder, QStringLiteral("本店"));
        QCOMPARE(sealPath, m_folder + QStringLiteral("/はんこ/本店.bmp"));
        QVERIFY(seal.save(sealPath, "BMP"));

        // The answers are used in order: No for the first delete of 本店, Yes for the second, Yes
        // for 支店.
        prompt.answers = {PromptAnswer::No, PromptAnswer::Yes, PromptAnswer::Yes};
        QVERIFY(!DeleteIssuerRecord(m_folder, QStringLiteral("本店")));
        QVERIFY(QFileInfo::exists(sealPath));
        QCOMPARE(prompt.messages[0].title, QStringLiteral("削除"));
        QCOMPARE(prompt.messages[0].text, QStringLiteral("本店 を削除しますか？"));
        QVERIFY(DeleteIssuerRecord(m_folder, QStringLiteral("本店")));
        QVERIFY(!QFileInfo::exists(sealPath));
        QVERIFY(DeleteIssuerRecord(m_folder, QStringLiteral("支店")));
        QVERIFY(IssuerRecordNames(m_folder).isEmpty());
        // No such record: nothing asked.
        QVERIFY(!DeleteIssuerRecord(m_folder, QStringLiteral("本店")));
        QCOMPARE(prompt.messages.size(), 3);
    }

private:
    // The fixed five lines that every save uses and every recall is compared against.
    static std::array<QString, 5> lines()
    {
        return {QStringLiteral("〒530-0001"), QStringLiteral("大阪府大阪市北区梅田2-2"), QStringLiteral("梅田センタービル"),
                QStringLiteral("有限会社テスト工房"), QStringLiteral("TEL 06-9876-5432")};
    }

    // The counter lives across test functions because QTest runs all of them on one object.
    int m_run = 0;
    QString m_root;
    QString m_folder;
};

PELMO_TEST_GUILESS_MAIN(TestIssuer)
#include "tst_issuer.moc"
