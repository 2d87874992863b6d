// The disc writer's dialog, message box and start-up, offscreen, against a
// fake engine library (tests/fakeengine) that plays drives, media states, free
// space, error codes and a burn's reports from its own thread.

#include "ctestenvironment.h"
#include "discwriterdialog.h"
#include "discwriterentry.h"
#include "kpmessagewatcher.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLayout>
#include <QScreen>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <dlfcn.h>

namespace {

// Second line of the messages about a missing or unwritable disc.
const QString kNext = QStringLiteral("\nPlease insert a writable disk.");

// One drive entry for the fake engine. The id is the part of the name before the comma, so
// "E:\\,DVD" gets "E:\\". The highest speed stands in the middle of the list, so that neither the
// first nor the last entry passes for it.
QJsonObject drive(const QString& name, int type, int state, double free = 1e9, int block = 2048)
{
    return QJsonObject {{"name", name}, {"id", name.section(QLatin1Char(','), 0, 0)}, {"type", type},
                        {"state", state}, {"free", free}, {"block", block}, {"speeds", QJsonArray {4, 16, 8}}};
}

// Creates missing folders, and is true only if all the bytes were written.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestDiscwriterDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void startPicksFirstWritableDrive();
    void textsComeFromTheCatalogue();
    void startFailures_data();
    void startFailures();
    void writingSizeCountsBlocks_data();
    void writingSizeCountsBlocks();
    void burnFollowsTheEngine_data();
    void burnFollowsTheEngine();
    void unsupportedMediaEndsTheBurn();
    void closeWaitsForTheBurn();
    void volumeLabel_data();
    void volumeLabel();
    void commandLine_data();
    void commandLine();
    void commandLinePaths();
    void windowPlacement_data();
    void windowPlacement();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void messageBoxFitsItsText();
    void messageBoxIgnoresKeys();

private:
    // Replaces m_engine without releasing the former one, so call it at most once per test
    // function or data row.
    IDiscwriter* makeEngine(const QJsonArray& drives, const QJsonArray& burn = {});
    QStringList calls() const;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    void* m_library = nullptr;
    AllocDiscwriterFunction m_factory = nullptr;
    // Owned by the test and released in cleanup, after the dialog of the test function has gone.
    IDiscwriter* m_engine = nullptr;
    // Numbers the configuration and log files, so that no test reads the calls of another.
    int m_round = 0;
    QString m_log;
};

void TestDiscwriterDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The fake library has the same file name as the real one but lies in a folder of its own.
    const QString library = ktest::CTestEnvironment::buildDir() + QStringLiteral("/testbin/fakeengine/libDiscwriter.so");
    m_library = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_library, dlerror());
    m_factory = reinterpret_cast<AllocDiscwriterFunction>(dlsym(m_library, DISCWRITER_FACTORY_NAME));
    QVERIFY(m_factory);
    // These three files hold 3000 + 1000 + 500 = 4500 bytes, the sum behind the data size checked
    // in startPicksFirstWritableDrive.
    QVERIFY(writeFile(path(QStringLiteral("export/study/image.dcm")), QByteArray(3000, 'd')));
    QVERIFY(writeFile(path(QStringLiteral("export/report.pdf")), QByteArray(1000, 'p')));
    QVERIFY(writeFile(path(QStringLiteral("single.zip")), QByteArray(500, 'z')));
}

void TestDiscwriterDialog::cleanupTestCase()
{
    // By now cleanup has released the last engine, whose code is in this library.
    if (m_library)
        dlclose(m_library);
}

// Qt Test runs this after every test function and every data row. Some of them create no engine,
// hence the test for null; the reset keeps a later cleanup from releasing the same engine twice.
void TestDiscwriterDialog::cleanup()
{
    if (m_engine)
        m_engine->Release();
    m_engine = nullptr;
}

IDiscwriter* TestDiscwriterDialog::makeEngine(const QJsonArray& drives, const QJsonArray& burn)
{
    const QString config = path(QStringLiteral("engine%1.json").arg(++m_round));
    m_log = path(QStringLiteral("calls%1.txt").arg(m_round));
    // The configuration has to be on disk, and its name in the environment, before the factory is
    // called, because the engine reads both in its constructor.
    writeFile(config, QJsonDocument(QJsonObject {{"drives", drives}, {"burn", burn}, {"log", m_log}}).toJson());
    qputenv("KALVORA_FAKE_DISCWRITER", QFile::encodeName(config));
    m_engine = m_factory();
    return m_engine;
}

// The engine's calls in the order they were made, one per line. Empty if nothing has been logged
// yet.
QStringList TestDiscwriterDialog::calls() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestDiscwriterDialog::startPicksFirstWritableDrive()
{
    // The first drive has no disc and the other two are both writable, so the expected index 1
    // shows that the search skips the empty drive and stops at the first match.
    IDiscwriter* engine = makeEngine({drive(QStringLiteral("D:\\,Empty drive"), kMediaUnknown, 0),
                                      drive(QStringLiteral("E:\\,DVD"), kMediaCdR, kMediaStateBlank),
                                      drive(QStringLiteral("F:\\,Other"), kMediaDvdPlusRw, kMediaStateBlank)});
    CKpMessageWatcher watcher;
    DiscwriterDialog dialog({path(QStringLiteral("export"))}, {path(QStringLiteral("single.zip"))}, engine,
                            QStringLiteral("en_US"), path(QStringLiteral("locale")));
    QVERIFY(!dialog.isFailed());
    QVERIFY(watcher.messages.isEmpty());
    auto* devices = dialog.findChild<QComboBox*>(QStringLiteral("_cmbDevice"));
    QCOMPARE(devices->count(), 3);
    QCOMPARE(devices->currentIndex(), 1);
    // The comma in the engine's name is shown as four spaces.
    QCOMPARE(devices->itemText(1), QStringLiteral("E:\\    DVD"));
    // 4500 bytes divided by a million is 0.0045. Dividing by 1024 * 1024 would give 0.0043, so the
    // unit is decimal.
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("_txtDataSize"))->text(), QStringLiteral("0.0045"));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"))->isEnabled());
    // The space check ran for the chosen drive only, and choosing it ran no drive selection.
    QCOMPARE(calls().filter(QStringLiteral("GetFreeSpace")), QStringList {"GetFreeSpace 1"});
    // Asking for the speeds is part of selecting a drive by hand, so none of these calls may be in
    // the log after start-up.
    QVERIFY(calls().filter(QStringLiteral("GetSpeedCount")).isEmpty());
    // windowPlacement calculates the centre with this same size; change both together.
    QCOMPARE(dialog.size(), QSize(440, 448));
}

void TestDiscwriterDialog::textsComeFromTheCatalogue()
{
    // gettext looks for <locale>/LC_MESSAGES/<domain>.mo below the locale path, and the domain
    // here is "messages".
    const QString folder = path(QStringLiteral("locale/ko_KR/LC_MESSAGES"));
    QVERIFY(QDir().mkpath(folder));
    const QString po = folder + QStringLiteral("/messages.po");
    // The entry with the empty id is the catalogue's header, which tells gettext the character
    // set. "Burn" is the one text translated, so that another text can show the fallback.
    QVERIFY(writeFile(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          "msgid \"Burn\"\nmsgstr \"\xea\xb5\xbd\xea\xb8\xb0\"\n"));
    // Needs msgfmt on the machine. execute returns its exit code, or a negative value if it could
    // not be started, so 0 means the catalogue was written.
    QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"), {QStringLiteral("-o"), folder + QStringLiteral("/messages.mo"), po}),
             0);
    IDiscwriter* engine = makeEngine({drive(QStringLiteral("E:\\,DVD"), kMediaDvdPlusR, kMediaStateBlank)});
    {
        DiscwriterDialog dialog({}, {}, engine, QStringLiteral("ko_KR"), path(QStringLiteral("locale")));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"))->text(), QString::fromUtf8("\xea\xb5\xbd\xea\xb8\xb0"));
        // Without a translation the English text stays.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("_lblDevice"))->text(), QStringLiteral("Device"));
    }
    // The locale applies to the whole process, so it is set back for the tests that follow.
    SetLocale("en_US");
}

// Each row is a set of drives that must keep the dialog from starting, with the one message
// expected for it.
void TestDiscwriterDialog::startFailures_data()
{
    QTest::addColumn<QJsonArray>("drives");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("no drive") << QJsonArray() << "Warning" << QString("There is no disk." + kNext);
    // Drives without a disc give the same message as no drives at all.
    QTest::newRow("empty drives") << QJsonArray {drive("D:\\,A", kMediaUnknown, 0), drive("E:\\,B", kMediaUnknown, 0)}
                                  << "Warning" << QString("There is no disk." + kNext);
    // A disc is present but can't be written, which has a text of its own.
    QTest::newRow("finalised disc") << QJsonArray {drive("D:\\,A", kMediaCdR, kMediaStateFinalized)} << "Warning"
                                    << QString("There is no writable disk." + kNext);
    // 2048-byte blocks: the one file of 2048 bytes takes 4096, which must be less than the room.
    QTest::newRow("too little room") << QJsonArray {drive("D:\\,A", kMediaCdR, kMediaStateBlank, 4096, 2048)}
                                     << "Error" << "The data to be exported exceeds the size of the media.";
    QJsonObject unknown = drive("D:\\,A", kMediaCdR, kMediaStateBlank);
    // Makes the fake's GetFreeSpace return false. Unknown room is treated like too little room.
    unknown.insert(QStringLiteral("hasFreeSpace"), false);
    QTest::newRow("room unknown") << QJsonArray {unknown} << "Error"
                                  << "The data to be exported exceeds the size of the media.";
}

void TestDiscwriterDialog::startFailures()
{
    QFETCH(QJsonArray, drives);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QVERIFY(writeFile(path(QStringLiteral("block.bin")), QByteArray(2048, 'b')));
    IDiscwriter* engine = makeEngine(drives);
    // Created before the dialog, because the message box opens inside the dialog's constructor and
    // would wait there for an answer.
    CKpMessageWatcher watcher;
    DiscwriterDialog dialog({}, {path(QStringLiteral("block.bin"))}, engine, QStringLiteral("en_US"), QString());
    QVERIFY(dialog.isFailed());
    QCOMPARE(watcher.texts(), QStringList {text});
    QCOMPARE(watcher.titles(), QStringList {title});
    // The "Error" box carries the information icon, the "Warning" box the warning icon.
    const QImage icon(title == QLatin1String("Error") ? QStringLiteral(":/images/Info.png")
                                                      : QStringLiteral(":/images/Warning.png"));
    // A null image would show that the resource name is wrong, and the comparison below would then
    // mean little.
    QVERIFY(!icon.isNull());
    // A pixmap may hold its pixels in another format than the file, so the expected image is
    // converted before the two are compared.
    QCOMPARE(watcher.messages.first().icon, icon.convertToFormat(watcher.messages.first().icon.format()));

    // The entry shows nothing then, and ends with 0 without stopping the engine.
    discwriter::SStartupSettings settings;
    settings.fileList = QStringList {path(QStringLiteral("block.bin"))};
    // Starts a second dialog on the same engine, which fails in the same way. The watcher is still
    // alive and answers that box too; its records have been compared above, so the extra one does
    // no harm.
    QCOMPARE(discwriter::runDiscwriter(settings, engine), 0);
    QVERIFY(!calls().contains(QStringLiteral("Stop")));
}

// The sizes fit a rule of size / 2048 + 1 blocks per file and one block for the folder. One byte
// gives 0 + 1 + 1 = 2 blocks, a full 2048 bytes give 1 + 1 + 1 = 3, and an empty file still takes
// 2.
void TestDiscwriterDialog::writingSizeCountsBlocks_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<quint64>("size");
    QTest::newRow("one byte") << QByteArray("x") << quint64(2 * 2048);
    QTest::newRow("one block") << QByteArray(2048, 'x') << quint64(3 * 2048);
    QTest::newRow("empty") << QByteArray() << quint64(2 * 2048);
}

void TestDiscwriterDialog::writingSizeCountsBlocks()
{
    QFETCH(QByteArray, content);
    QFETCH(quint64, size);
    // A folder per row, named after its tag, so that files from other rows are not counted.
    const QString folder = path(QStringLiteral("sizes/%1").arg(QTest::currentDataTag()));
    QVERIFY(writeFile(folder + QStringLiteral("/file"), content));
    // Hidden files must not count: 5000 bytes more would change both results.
    QVERIFY(writeFile(folder + QStringLiteral("/.hidden"), QByteArray(5000, 'h')));
    QCOMPARE(DiscwriterDialog::FolderWritingSize(folder, 2048), size);
    QCOMPARE(DiscwriterDialog::FolderDataSize(folder), qint64(content.size()));
}

// The column "state" is the code the engine reports at the end, where 0 means success. The flags
// are closeDisc, eject and rewrite as the fake logs them, and rewrite is set in the row for the
// disc that can only be written over.
void TestDiscwriterDialog::burnFollowsTheEngine_data()
{
    QTest::addColumn<QJsonObject>("disc");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("flags");

    QTest::newRow("blank, written") << drive("E:\\,DVD", kMediaDvdPlusR, kMediaStateBlank) << 0
                                    << "Disk Burning Finished" << "flags=1,0,0";
    QTest::newRow("rewritable, written over") << drive("E:\\,DVD", kMediaDvdPlusRw, kMediaStateOverwriteOnly) << 0
                                              << "Disk Burning Finished" << "flags=1,0,1";
    QTest::newRow("not finished") << drive("E:\\,DVD", kMediaCdR, kMediaStateBlank) << 1
                                  << "Disk Burning Not Finished" << "flags=1,0,0";
}

void TestDiscwriterDialog::burnFollowsTheEngine()
{
    QFETCH(QJsonObject, disc);
    QFETCH(int, state);
    QFETCH(QString, outcome);
    QFETCH(QString, flags);
    // Each report checks one rule for the bar. 190 of 200 under another action would be 95 if it
    // counted; 50 of 200 gives 25; 48 of 200 gives 24, a step back; a block count of 0 leaves no
    // percentage to work out. The pauses of 150 milliseconds let the dialog handle one report
    // before the next. The end is sent twice to show that the second is ignored.
    const QJsonArray burn {
        QJsonObject {{"message", "starting"}},
        QJsonObject {{"action", kActionInitializingHardware}, {"status", QJsonArray {0, 200, 190}}},
        QJsonObject {{"status", QJsonArray {0, 200, 50}}}, QJsonObject {{"sleep", 150}},
        QJsonObject {{"status", QJsonArray {0, 200, 48}}}, QJsonObject {{"sleep", 150}},
        QJsonObject {{"status", QJsonArray {0, 0, 10}}}, QJsonObject {{"sleep", 150}},
        QJsonObject {{"finished", state}}, QJsonObject {{"finished", state}}};
    IDiscwriter* engine = makeEngine({disc}, burn);
    CKpMessageWatcher watcher;
    DiscwriterDialog dialog({path(QStringLiteral("export"))}, {path(QStringLiteral("single.zip"))}, engine,
                            QStringLiteral("en_US"), QString());
    QVERIFY(!dialog.isFailed());
    dialog.SetVolumeLabel(QStringLiteral("PATIENT_42"));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("_pgbProgress"));
    QList<int> values;
    // Records every change of the bar, so a short step back would be noticed even if the final
    // value were right.
    connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values << value; });
    dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"))->click();
    // Checked right after the click, without running the event loop, so both controls must be
    // locked by the click itself.
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("_btnClose"))->isEnabled());
    QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("_cmbDevice"))->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    // Leaves time for the second end report to arrive, and for a second box to be recorded if one
    // were opened.
    QTest::qWait(100);
    engine->Stop();

    // The bar moved forward only: 25, never back to 24; the action-2 report left it alone.
    QCOMPARE(values.first(), 25);
    // Success moves the bar to 100; a burn that did not finish leaves it at the last report.
    QCOMPARE(values.last(), state == 0 ? 100 : 25);
    QCOMPARE(values.size(), state == 0 ? 2 : 1);
    QCOMPARE(watcher.texts(), QStringList {outcome}); // one end per burn
    QCOMPARE(watcher.titles(), QStringList {"Information"});
    QVERIFY(!dialog.isVisible());

    const QStringList log = calls();
    // The position of the Burn line is the anchor for checking the calls just before it.
    const int burnCall = log.indexOf(QRegularExpression(QStringLiteral("^Burn .*")));
    QVERIFY(burnCall > 0);
    // The handler must be set before the burn starts, since reports can come at once from the
    // engine's thread.
    QCOMPARE(log.at(burnCall - 2), QStringLiteral("SetEventHandler handler"));
    QCOMPARE(log.at(burnCall - 1), QStringLiteral("GetDeviceId 0"));
    // The speed is 16, the highest of 4, 16 and 8, and the device is given by its id, not by the
    // name shown in the list.
    QCOMPARE(log.at(burnCall),
             QStringLiteral("Burn folders=%1 files=%2 device=E:\\ speed=16 label=PATIENT_42 %3")
                 .arg(path(QStringLiteral("export")), path(QStringLiteral("single.zip")), flags));
    // After Stop the dialog must not have called the engine again.
    QCOMPARE(log.last(), QStringLiteral("Stop"));
}

void TestDiscwriterDialog::unsupportedMediaEndsTheBurn()
{
    // Two errors follow each other, but just the second, 0xC0AA0406, has a message of its own; the
    // first shows no box. They are passed as double because JSON numbers in Qt have no unsigned
    // type. The pause of 300 milliseconds leaves time for the error box to be answered before the
    // end is reported.
    const QJsonArray burn {QJsonObject {{"status", QJsonArray {0, 100, 10}}}, QJsonObject {{"sleep", 100}},
                           QJsonObject {{"error", double(0x80004005u)}}, QJsonObject {{"error", double(0xC0AA0406u)}},
                           QJsonObject {{"sleep", 300}}, QJsonObject {{"finished", 1}}};
    IDiscwriter* engine = makeEngine({drive("E:\\,DVD", kMediaDvdPlusR, kMediaStateBlank)}, burn);
    CKpMessageWatcher watcher;
    DiscwriterDialog dialog({}, {path(QStringLiteral("single.zip"))}, engine, QStringLiteral("en_US"), QString());
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"))->click();
    QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    engine->Stop();
    QTest::qWait(100);
    // The error alone does not close the dialog; the end of the burn still brings its usual
    // message, in this order.
    QCOMPARE(watcher.texts(), (QStringList {"Current media is unsupported.", "Disk Burning Not Finished"}));
    QCOMPARE(watcher.titles(), (QStringList {"Notification", "Information"}));
    const QImage alert(QStringLiteral(":/images/Alert.png"));
    QVERIFY(!alert.isNull());
    QCOMPARE(watcher.messages.first().icon, alert.convertToFormat(watcher.messages.first().icon.format()));
    // 10 of 100 blocks were reported before the errors, and neither they nor the failed end move
    // the bar.
    QCOMPARE(dialog.findChild<QProgressBar*>(QStringLiteral("_pgbProgress"))->value(), 10);
}

void TestDiscwriterDialog::closeWaitsForTheBurn()
{
    // The pause of 600 milliseconds is the time in which the test tries to close the dialog.
    const QJsonArray burn {QJsonObject {{"status", QJsonArray {0, 100, 30}}}, QJsonObject {{"sleep", 600}},
                           QJsonObject {{"finished", 0}}};
    IDiscwriter* engine = makeEngine({drive("E:\\,DVD", kMediaDvdPlusR, kMediaStateBlank)}, burn);
    CKpMessageWatcher watcher;
    DiscwriterDialog dialog({}, {path(QStringLiteral("single.zip"))}, engine, QStringLiteral("en_US"), QString());
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"))->click();
    // After 100 milliseconds the script is in its long pause, so the burn is surely still running
    // when Escape and close arrive.
    QTest::qWait(100);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    // Both attempts must have been refused, and not just put off: the dialog is visible and has
    // not reported an end.
    QVERIFY(dialog.isVisible());
    QVERIFY(finished.isEmpty());
    // It closes by itself once the engine reports the end.
    QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    QCOMPARE(watcher.texts(), QStringList {"Disk Burning Finished"});
    QVERIFY(!dialog.isVisible());
}

// Up to 32 characters are kept, spaces and umlauts included. One character more, or one of the
// characters that the last rows go through, makes the dialog reject the label.
void TestDiscwriterDialog::volumeLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("kept");
    QTest::newRow("32 characters") << QString(32, QLatin1Char('A')) << true;
    QTest::newRow("33 characters") << QString(33, QLatin1Char('A')) << false;
    QTest::newRow("space and umlaut") << QString::fromUtf8("Müller 2026") << true;
    for (const char* bad : {"a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << false;
}

void TestDiscwriterDialog::volumeLabel()
{
    QFETCH(QString, label);
    QFETCH(bool, kept);
    IDiscwriter* engine = makeEngine({drive("E:\\,DVD", kMediaDvdPlusR, kMediaStateBlank)});
    DiscwriterDialog dialog({}, {}, engine, QStringLiteral("en_US"), QString());
    dialog.SetVolumeLabel(label);
    const QString shown = dialog.findChild<QLineEdit*>(QStringLiteral("_txtVolumeLabel"))->text();
    // A rejected label is not cut or repaired. The dialog shows a default of six digits, an
    // underscore and six digits in its place.
    if (kept)
        QCOMPARE(shown, label);
    else
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{6}_\\d{6}$")).match(shown).hasMatch(), qPrintable(shown));
}

// Screen positions are -1 when not given. The rows cover defaults, spelling, empty values,
// repeated options and values that are not numbers.
void TestDiscwriterDialog::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("localePath");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    QTest::newRow("defaults") << QStringList() << "en_US" << "../../Locale" << "" << 0 << -1 << -1;
    // The option names are matched without regard to case, as this row and the next show together.
    QTest::newRow("callers' spelling") << QStringList {"-Locale:ko_KR", "-LocalePath:/opt/locale"} << "ko_KR"
                                       << "/opt/locale" << "" << 0 << -1 << -1;
    QTest::newRow("upper case") << QStringList {"-LOCALE:ko_KR", "-VOLUMELABEL:Disc 1", "-SCREEN:1"} << "ko_KR"
                                << "../../Locale" << "Disc 1" << 1 << -1 << -1;
    // An option given with an empty value counts as given: the path becomes empty and does not
    // fall back to the default.
    QTest::newRow("empty locale path") << QStringList {"-localepath:"} << "en_US" << "" << "" << 0 << -1 << -1;
    QTest::newRow("later overrides") << QStringList {"-locale:de_DE", "-locale:fr_FR", "-screenpositionx:5",
                                                     "-ScreenPositionX:100"}
                                     << "fr_FR" << "../../Locale" << "" << 0 << 100 << -1;
    // Text that is not a number is read as 0. For the position this differs from leaving the
    // option out, which gives -1.
    QTest::newRow("not numbers") << QStringList {"-screen:x", "-screenpositiony:abc"} << "en_US" << "../../Locale" << ""
                                 << 0 << -1 << 0;
}

void TestDiscwriterDialog::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, localePath);
    QFETCH(QString, label);
    QFETCH(int, screen);
    QFETCH(int, x);
    QFETCH(int, y);
    // parseArguments writes the paths it accepts to this stream; a temporary file keeps them out
    // of the test's own output.
    FILE* out = std::tmpfile();
    const discwriter::SStartupSettings settings = discwriter::parseArguments(arguments, out);
    std::fclose(out);
    QCOMPARE(settings.locale, locale);
    QCOMPARE(settings.localePath, localePath);
    QCOMPARE(settings.volumeLabel, label);
    QCOMPARE(settings.screen, screen);
    QCOMPARE(settings.screenPositionX, x);
    QCOMPARE(settings.screenPositionY, y);
}

void TestDiscwriterDialog::commandLinePaths()
{
    const QString folder = path(QStringLiteral("export"));
    const QString file = path(QStringLiteral("single.zip"));
    FILE* out = std::tmpfile();
    const discwriter::SStartupSettings settings
        = discwriter::parseArguments({folder + QStringLiteral("/study/.."), path(QStringLiteral("missing.zip")), file}, out);
    // The parser leaves the position at the end of what it wrote, so reading has to start over
    // from the beginning.
    std::rewind(out);
    char buffer[4096] = {};
    const size_t length = std::fread(buffer, 1, sizeof(buffer) - 1, out);
    std::fclose(out);
    QCOMPARE(settings.folderList, QStringList {folder});
    QCOMPARE(settings.fileList, QStringList {file});
    // The missing file must not be printed either, and folders come out with another heading than
    // files.
    QCOMPARE(QString::fromLocal8Bit(buffer, int(length)),
             QStringLiteral("Directory === %1\nFile === %2\n").arg(folder, file));
}

// Centred only if both values are -1. With x = 100 and y = -1 the window goes to exactly that
// point, so a single -1 is an ordinary coordinate.
void TestDiscwriterDialog::windowPlacement_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("centred");
    QTest::newRow("both -1") << -1 << -1 << true;
    QTest::newRow("x only") << 100 << -1 << false;
    QTest::newRow("both") << 30 << 40 << false;
}

void TestDiscwriterDialog::windowPlacement()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, centred);
    IDiscwriter* engine = makeEngine({drive("E:\\,DVD", kMediaDvdPlusR, kMediaStateBlank)});
    discwriter::SStartupSettings settings;
    settings.screenPositionX = x;
    settings.screenPositionY = y;
    // 40 characters are over the limit of 32, so the default label is expected below, which shows
    // that the label from the settings passes through the dialog's check.
    settings.volumeLabel = QString(40, QLatin1Char('L')); // rejected by the dialog
    QPoint position;
    QString label;
    bool modal = false;
    // runDiscwriter blocks until its dialog closes, so this look at the dialog has to be scheduled
    // first; it fires inside the dialog's own event loop.
    QTimer::singleShot(200, this, [&] {
        auto* dialog = qobject_cast<DiscwriterDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        modal = true;
        position = dialog->pos();
        label = dialog->findChild<QLineEdit*>(QStringLiteral("_txtVolumeLabel"))->text();
        QTest::keyClick(dialog, Qt::Key_Escape); // closes it while idle, which ends the run
    });
    QCOMPARE(discwriter::runDiscwriter(settings, engine), 0);
    // Shows that the callback found the dialog. Without it, position and label would be untouched
    // defaults.
    QVERIFY(modal);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Uses the dialog's fixed size of 440 by 448.
    if (centred)
        QCOMPARE(position, QPoint((screen.width() - 440) / 2, (screen.height() - 448) / 2));
    else
        QCOMPARE(position, QPoint(x, y));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}_\\d{6}$")).match(label).hasMatch());
    // A run whose dialog was open ends by stopping the engine, unlike the failed start in
    // startFailures.
    QCOMPARE(calls().last(), QStringLiteral("Stop"));
}

// Each row gives two button codes, what to click, the code that must come back and the captions
// expected from left to right.
void TestDiscwriterDialog::messageBoxButtons_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("pressed"); // object name of what is clicked, or the button text
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("OK") << int(kKpButtonOk) << int(kKpButtonNone) << "OK" << int(kKpButtonOk) << QStringList {"OK"};
    // The close button returns kKpButtonNone, whatever buttons the box offers.
    QTest::newRow("close button") << int(kKpButtonOk) << int(kKpButtonNone) << "btnClose" << int(kKpButtonNone)
                                  << QStringList {"OK"};
    QTest::newRow("yes or no") << int(kKpButtonYes) << int(kKpButtonNo) << "No" << int(kKpButtonNo)
                               << QStringList {"Yes", "No"};
    // 3 is no known code, so the button has no caption and is found by its empty text. A click on
    // it has to return the invalid result, not 3.
    QTest::newRow("unknown code") << 3 << int(kKpButtonNone) << "" << kKpInvalidResult << QStringList {""};
}

void TestDiscwriterDialog::messageBoxButtons()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, pressed);
    QFETCH(int, result);
    QFETCH(QStringList, texts);
    QStringList shown;
    bool centredButtons = false;
    // ShowKpMessage does not return while the box is open, so the checks and the click are
    // scheduled beforehand. Results go into local variables and are compared after the box has
    // closed.
    QTimer::singleShot(100, this, [&] {
        auto* box = qobject_cast<QKpMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto* row = box->findChild<QWidget*>(QStringLiteral("wdgBottom"))->layout();
        // The row holds the buttons and two spacers: with "Yes" and "No" that makes 4 items, the
        // first and last being spacers.
        centredButtons = row->count() == texts.size() + 2 && row->itemAt(0)->spacerItem()
            && row->itemAt(row->count() - 1)->spacerItem();
        QPushButton* target = nullptr;
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            // The close button belongs to the title strip. It may be the target but must not
            // appear among the captions.
            if (button->objectName() == QLatin1String("btnClose")) {
                if (pressed == QLatin1String("btnClose"))
                    target = button;
                continue;
            }
            shown << button->text();
            if (button->text() == pressed)
                target = button;
        }
        if (target)
            target->click();
    });
    QCOMPARE(ShowKpMessage(nullptr, kKpIconInformation, QStringLiteral("Title"), QStringLiteral("Text"), first, second),
             result);
    QCOMPARE(shown, texts);
    QVERIFY(centredButtons);
}

void TestDiscwriterDialog::messageBoxFitsItsText()
{
    // Copies of what was seen, since the box is destroyed before the comparisons are made.
    struct SSeen
    {
        QSize box;
        QSize text;
        QString title;
        QString toolTip;
    };
    // Opens a warning box, notes its measures from a timer while it is open, closes it and returns
    // the notes.
    auto show = [this](const QString& title, const QString& text) {
        SSeen seen;
        QTimer::singleShot(100, this, [&seen] {
            auto* box = qobject_cast<QKpMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.box = box->size();
            seen.text = box->findChild<QWidget*>(QStringLiteral("_txtMessage"))->size();
            seen.title = box->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
            seen.toolTip = box->findChild<QWidget*>(QStringLiteral("wdgTop"))->toolTip();
            // Ends the box's event loop, so that KpWarning can return.
            box->SlotClickedClose();
        });
        KpWarning(nullptr, title, text);
        return seen;
    };
    const SSeen small = show(QStringLiteral("Warning"), QStringLiteral("Short."));
    // A short text must leave the starting size from the constructor unchanged.
    QCOMPARE(small.box, QSize(392, 282));
    QCOMPARE(small.title, QStringLiteral("Warning"));

    const QString longTitle = QStringLiteral("A title much longer than the title label can show in one line");
    // One word of 400 letters offers no space to break at, so its whole length counts as the
    // wanted width.
    const SSeen wide = show(longTitle, QString(400, QLatin1Char('W')));
    QVERIFY(wide.box.width() > 392);
    QCOMPARE(wide.text.width(), 1000); // capped: the text is 1500 and more wide
    // 0x2026 is the single ellipsis character that elidedText puts at the cut.
    QVERIFY(wide.title.endsWith(QChar(0x2026)));
    QVERIFY(wide.title.size() < longTitle.size());
    QCOMPARE(wide.toolTip, longTitle);
}

void TestDiscwriterDialog::messageBoxIgnoresKeys()
{
    bool stillOpen = false;
    QTimer::singleShot(100, this, [&] {
        auto* box = qobject_cast<QKpMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The box has one button besides the close button, so this finds OK.
        QPushButton* ok = nullptr;
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->objectName() != QLatin1String("btnClose"))
                ok = button;
        }
        // Keys are sent to the box and to its button, since each has to be filtered by itself:
        // Escape would close the dialog, and Space would press the button.
        for (QWidget* target : {static_cast<QWidget*>(box), static_cast<QWidget*>(ok)}) {
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
                QTest::keyClick(target, key);
        }
        // Lets anything the keys may have queued take effect before the box is checked.
        QCoreApplication::processEvents();
        stillOpen = box->isVisible();
        box->SlotClickedClose();
    });
    // The callback closes the box as the close button does. Had a key pressed OK, the result would
    // be kKpButtonOk instead.
    QCOMPARE(KpInformation(nullptr, QStringLiteral("Information"), QStringLiteral("Keys do nothing.")),
             int(kKpButtonNone));
    QVERIFY(stillOpen);
}

KALVORA_TEST_MAIN(TestDiscwriterDialog)
#include "test_dialog.moc"
