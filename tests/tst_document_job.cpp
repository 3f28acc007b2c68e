// The settings model, the document job and the document guard without a window: what each switch value
// means, the rounding the editor follows, the job's steps (the qualified check as the settings say, a draw
// that stops, keeping in the archive only when asked), and the guard's questions and recovery file.
#include "TestHome.h"

#include "app/history/DocumentGuard.h"
#include "app/history/SlipFileActions.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "parties/QualifiedCheck.h"
#include "platform/DocumentJob.h"
#include "platform/PrintOutput.h"
#include "print/surfaces/PageSurface.h"
#include "settings/SettingsModel.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFile.h"
#include "storage/SlipRecovery.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDocumentJob : public QObject
{
    Q_OBJECT

private slots:
    // A check box's three states as the settings file keeps them: only 0 is off, and the file round-trips.
    void switchValues_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("unticked") << 0 << false;
        QTest::newRow("ticked") << 1 << true;
        QTest::newRow("greyed") << 2 << true;
    }
    void switchValues()
    {
        QFETCH(int, value);
        QFETCH(bool, on);
        SettingsFile file;
        file.PrintLineNumbers = value;
        file.TaxRounding = {value, 0};
        file.CheckArchive = value;
        SettingsModel model;
        model.readFrom(file);
        QCOMPARE(model.isOn(SettingFlag::PrintLineNumbers), on);
        QCOMPARE(model.isOn(SettingFlag::KeepIssuedPdfs), on);
        SettingsFile written;
        model.writeTo(written);
        QCOMPARE(written.PrintLineNumbers, value);
        QCOMPARE(written.TaxRounding[0], value);

        // 1,005 yen at 10 % outside the price: 100.5 yen of tax, rounded half up only when the switch is on.
        SlipEditor editor;
        model.applyTaxRounding(editor);
        editor.setTaxMode(TaxMode::Exclusive);
        editor.setProductName(0, u"茶"_s);
        editor.setQuantity(0, u"1"_s);
        editor.setUnitPrice(0, u"1005"_s);
        editor.Recalculate();
        QCOMPARE(editor.document().Totals[2].Tax, on ? u"101"_s : u"100"_s);
    }

    void registrationNumberAndCopies()
    {
        SettingsFile file;
        file.RegistrationNumber = u"t 7000-0120-50002"_s;
        file.PrintCopies = {0, 0, 1}; // a third copy takes the two before it, as the copy boxes do
        SettingsModel model;
        model.readFrom(file);
        QCOMPARE(model.registrationNumber(), u"T7000012050002"_s);
        QVERIFY(model.copy(0) && model.copy(1) && model.copy(2));
    }

    void qualifiedCheckFollowsTheSettings()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        SettingsModel settings;
        const DocumentJob job(settings);
        QualifiedFacts incomplete; // a registered issuer's document with nothing else filled in
        incomplete.registrationNumber = u"T7000012050002"_s;
        settings.setFlag(SettingFlag::CheckQualified, 0);
        QVERIFY(job.confirmComplete(incomplete));
        QVERIFY(prompt.messages.isEmpty());
        settings.setFlag(SettingFlag::CheckQualified, 2);
        settings.setFlag(SettingFlag::SimplifiedInvoice, 1);
        prompt.answers = {PromptAnswer::No};
        QVERIFY(!job.confirmComplete(incomplete));
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages[0].text.startsWith(u"適格簡易請求書"_s));
    }

    // A draw that stops writes nothing; a finished PDF is kept only when keeping is on.
    void runStopsOrKeeps()
    {
        SettingsModel settings;
        const DocumentJob job(settings);
        const QString out = QDir::home().filePath(u"job.pdf"_s);
        const auto page = [](PageSurface &surface) {
            surface.Line(20, 20, 80, 20, Qt::black);
            surface.EndDoc();
            return true;
        };
        ArchiveEntry entry;
        entry.date = u"20261213"_s;
        entry.party = u"山田商店"_s;
        entry.amount = 1100;
        entry.kind = u"納品書"_s;
        entry.number = u"000001"_s;

        auto stopped = PrintOutput::openPdfFile(out);
        QVERIFY(stopped);
        QCOMPARE(job.run(*stopped, [](PageSurface &) { return false; }, entry).outcome,
                 DocumentJob::Outcome::Stopped);
        stopped.reset();
        QVERIFY(!QFileInfo::exists(out));

        auto notKept = PrintOutput::openPdfFile(out);
        QCOMPARE(job.run(*notKept, page, entry).outcome, DocumentJob::Outcome::Done);
        QVERIFY(QFileInfo(out).size() > 0);
        QVERIFY(ReadArchiveIndex(DataRoot()).isEmpty());

        settings.setFlag(SettingFlag::KeepIssuedPdfs, 2);
        auto kept = PrintOutput::openPdfFile(out);
        const DocumentJob::Result result = job.run(*kept, page, entry);
        QVERIFY2(result.ok(), qPrintable(result.archive.error));
        const QList<ArchiveEntry> index = ReadArchiveIndex(DataRoot());
        QCOMPARE(index.size(), 1);
        QCOMPARE(index[0].party, u"山田商店"_s);
    }

    // An unsaved slip is never lost: the guard asks before it is replaced (キャンセル stays, いいえ discards,
    // はい files it), and a close without anyone to ask keeps it for the next start, which offers it back.
    void guardAsksAndKeeps()
    {
        ScriptedPrompt prompt;
        PromptGuard promptGuard(&prompt);
        QVERIFY(QDir().mkpath(SlipFolder(DataRoot())));
        QVERIFY(QDir().mkpath(AppDataDir()));
        SlipEditor editor;
        SlipFileActions slipFiles(&editor);
        slipFiles.startUp(DataRoot());
        editor.markClean(); // as start-up leaves the fresh slip
        int closed = 0;
        DocumentGuard guard(editor, slipFiles, [&closed] { ++closed; });
        guard.setRunning(true);

        QVERIFY(guard.confirmDiscardChanges()); // nothing typed: nothing asked
        QVERIFY(prompt.messages.isEmpty());
        editor.setPartyLine(PartyBlock::CustomerName, u"守田商店"_s);
        editor.setSlipNumber(u"000001"_s);
        prompt.answers = {PromptAnswer::Cancel};
        QVERIFY(!guard.confirmDiscardChanges());
        prompt.answers = {PromptAnswer::No};
        QVERIFY(guard.confirmDiscardChanges());
        QVERIFY(QDir(SlipFolder(DataRoot())).entryList(QDir::Files).isEmpty());
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        QVERIFY(guard.confirmDiscardChanges());
        QCOMPARE(QDir(SlipFolder(DataRoot())).entryList(QDir::Files).size(), 1);

        editor.setMessage(u"まだ保存していない"_s);
        guard.closeWithoutAsking();
        QCOMPARE(closed, 1);
        QVERIFY(guard.closingUnattended());
        QVERIFY(ReadRecoveryFile(AppDataDir()));

        SlipEditor next;
        SlipFileActions nextFiles(&next);
        DocumentGuard nextGuard(next, nextFiles, [] {});
        prompt.answers = {PromptAnswer::Yes};
        nextGuard.offerRecoveredSlip();
        QCOMPARE(next.document().Message, u"まだ保存していない"_s);
        QVERIFY(next.isModified());
        QVERIFY(!ReadRecoveryFile(AppDataDir()));
    }
};

PELMO_TEST_MAIN(TestDocumentJob)
#include "tst_document_job.moc"
