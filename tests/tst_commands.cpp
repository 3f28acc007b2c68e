// The command table on its own, without a main window: owners register described commands, buttons take
// their looks from the descriptions, and a button, a shortcut, a field key and a companion's key message all
// reach the same action with the same preparation and the same enabled state.
#include "TestHome.h"

#include "app/exchange/CompanionExchange.h"
#include "app/common/CommandButton.h"
#include "app/common/CommandTable.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

namespace {

// What an action saw, in the order the runs came.
struct Runs
{
    std::vector<CommandTrigger> triggers;
    CommandTable::Action record()
    {
        return [this](const CommandTrigger &trigger) { triggers.push_back(trigger); };
    }
};

// Two owners, each registering the commands it does the work of.
class SavingOwner : public QObject
{
public:
    SavingOwner(CommandTable &commands, Runs &runs)
    {
        commands.add({Command::SaveSlip, QStringLiteral("保存"), QStringLiteral("保存"), CommandPictures::disk},
                     runs.record());
    }
};

class HandOverOwner : public QObject
{
public:
    HandOverOwner(CommandTable &commands, Runs &runs)
    {
        commands.add(CommandDescription(Command::TakeAddressHandOver, QString(), QString())
                         .withShortcut(CompanionKeyCombination(static_cast<int>(CompanionKey::AddressHandOver),
                                                               CompanionShiftState)),
                     runs.record());
    }
};

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void ownersRegisterDescribedCommands()
    {
        QWidget window;
        CommandTable commands(&window);
        // A button placed before its command is registered takes the description when it comes; one placed
        // after takes it at once.
        auto *early = new CommandButton(Command::SaveSlip, &window);
        commands.addButton(early);
        QCOMPARE(early->caption(), QString());
        Runs runs;
        SavingOwner saving(commands, runs);
        QCOMPARE(early->caption(), QStringLiteral("保存"));
        QCOMPARE(early->toolTip(), QStringLiteral("保存"));
        QCOMPARE(early->hoverArea(), HoverArea::Toolbar);

        commands.add({Command::CloseOpenPanel, QStringLiteral("閉じる"), QStringLiteral("閉じる"),
                      CommandPictures::closeCross, HoverArea::OpenPanel},
                     runs.record());
        auto *late = new CommandButton(Command::CloseOpenPanel, &window);
        commands.addButton(late);
        QCOMPARE(late->caption(), QStringLiteral("閉じる"));
        QCOMPARE(late->hoverArea(), HoverArea::OpenPanel);

        QVERIFY(commands.has(Command::SaveSlip));
        QVERIFY(commands.description(Command::SaveSlip)->picture == &CommandPictures::disk);
        // An unregistered command does nothing and says so.
        QVERIFY(!commands.has(Command::Print));
        QVERIFY(!commands.run(Command::Print));
        QVERIFY(commands.run(Command::SaveSlip, Qt::ShiftModifier));
        QCOMPARE(runs.triggers.size(), std::size_t(1));
        QCOMPARE(runs.triggers[0].source, CommandSource::Program);
        QCOMPARE(runs.triggers[0].modifiers, Qt::ShiftModifier);
    }

    // The same action by the button (with the release's modifiers and mouse button), by its window-wide
    // shortcut and by the key message that names the shortcut; each run is prepared the same way.
    void everyWayInReachesTheSameAction()
    {
        QWidget window;
        window.resize(200, 100);
        CommandTable commands(&window);
        int prepared = 0;
        commands.setBeforeEach([&] { ++prepared; });
        Runs runs;
        HandOverOwner owner(commands, runs);
        auto *button = new CommandButton(Command::TakeAddressHandOver, &window);
        button->setGeometry(10, 10, 40, 40);
        commands.addButton(button);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::mouseClick(button, Qt::RightButton, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F12, Qt::ShiftModifier);
        // Ctrl+Shift+F12 is another key: nothing runs.
        QTest::keyClick(&window, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
        const std::optional<Command> named =
            commands.commandForShortcut(CompanionKeyCombination(static_cast<int>(CompanionKey::AddressHandOver), 1));
        QVERIFY(named);
        QCOMPARE(*named, Command::TakeAddressHandOver);
        QVERIFY(commands.run(*named, CommandTrigger{CommandSource::KeyMessage, Qt::ShiftModifier, Qt::NoButton}));

        QCOMPARE(runs.triggers.size(), std::size_t(3));
        QCOMPARE(prepared, 3);
        QCOMPARE(runs.triggers[0].source, CommandSource::Button);
        QCOMPARE(runs.triggers[0].modifiers, Qt::ControlModifier);
        QCOMPARE(runs.triggers[0].mouseButton, Qt::RightButton);
        QCOMPARE(runs.triggers[1].source, CommandSource::Key);
        QCOMPARE(runs.triggers[1].modifiers, Qt::ShiftModifier);
        QCOMPARE(runs.triggers[2].source, CommandSource::KeyMessage);
    }

    // A key message names a key by its virtual-key code and shift state.
    void keyMessagesNameKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("123_1") << 123 << 1 << QKeyCombination(Qt::ShiftModifier, Qt::Key_F12);
        QTest::newRow("122_1") << 122 << 1 << QKeyCombination(Qt::ShiftModifier, Qt::Key_F11);
        QTest::newRow("120_1") << 120 << 1 << QKeyCombination(Qt::ShiftModifier, Qt::Key_F9);
        QTest::newRow("120_3") << 120 << 3 << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F9);
        QTest::newRow("116_0") << 116 << 0 << QKeyCombination(Qt::Key_F5);
        QTest::newRow("not a function key") << 65 << 1 << QKeyCombination(Qt::Key_unknown);
        QTest::newRow("shift out of range") << 123 << 8 << QKeyCombination(Qt::Key_unknown);
        QTest::newRow("negative") << -1 << 1 << QKeyCombination(Qt::Key_unknown);
    }
    void keyMessagesNameKeys()
    {
        QFETCH(int, code);
        QFETCH(int, shift);
        QFETCH(QKeyCombination, key);
        QCOMPARE(CompanionKeyCombination(code, shift), key);
    }

    // A field shortcut acts only in its fields, with whatever modifiers are held; no key message reaches it.
    void fieldShortcutsPassTheirModifiers()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *number = new QLineEdit(&window);
        auto *customer = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        for (QLineEdit *field : {number, customer, other})
            layout->addWidget(field);
        CommandTable commands(&window);
        Runs runs;
        commands.add(CommandDescription(Command::NextSlipNumber, QString(), QString())
                         .withShortcut(QKeySequence(Qt::Key_F5), {number, customer}),
                     runs.record());

        QTest::keyClick(number, Qt::Key_F5);
        QTest::keyClick(customer, Qt::Key_F5, Qt::ShiftModifier);
        QTest::keyClick(other, Qt::Key_F5);
        QTest::keyClick(number, Qt::Key_F6);
        QCOMPARE(runs.triggers.size(), std::size_t(2));
        QCOMPARE(runs.triggers[0].modifiers, Qt::NoModifier);
        QCOMPARE(runs.triggers[1].modifiers, Qt::ShiftModifier);
        QCOMPARE(runs.triggers[1].source, CommandSource::Key);
        QVERIFY(!commands.commandForShortcut(QKeyCombination(Qt::Key_F5)));
    }

    // A disabled command runs from nowhere and its button shows it; the state is asked again after every
    // command and on refresh.
    void enabledStateGatesEveryWayIn()
    {
        QWidget window;
        CommandTable commands(&window);
        bool slipsListed = false;
        Runs runs;
        commands.add(CommandDescription(Command::HandOverToInvoice, QStringLiteral("次へ"), QStringLiteral("次へ"),
                                        CommandPictures::forwardArrow, HoverArea::TotalsPanel)
                         .enabledWhen([&] { return slipsListed; }),
                     runs.record());
        commands.add({Command::SelectAllSlips, QStringLiteral("全選択"), QString()},
                     [&](const CommandTrigger &) { slipsListed = true; });
        auto *next = new CommandButton(Command::HandOverToInvoice, &window);
        next->setGeometry(0, 0, 40, 40);
        commands.addButton(next);
        window.show();

        QVERIFY(!commands.isEnabled(Command::HandOverToInvoice));
        QVERIFY(!next->isEnabled());
        QVERIFY(!commands.run(Command::HandOverToInvoice));
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(runs.triggers.empty());

        // Another command changes the state: the button follows without being told.
        QVERIFY(commands.run(Command::SelectAllSlips));
        QVERIFY(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(runs.triggers.size(), std::size_t(1));

        slipsListed = false;
        commands.refresh();
        QVERIFY(!next->isEnabled());
    }
};

PELMO_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
