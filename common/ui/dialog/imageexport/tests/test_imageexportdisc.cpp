// An export to "CD/DVD" end to end: the export dialog starts the real disc
// writer program, with its real engine, on a pseudo drive; the Burn button is
// clicked on the X server through xdotool, and xorriso reads the written disc.
// The export runs in a copy of this test inside the isolated program tree, so
// that "../tool/Discwriter/Discwriter" is the program installed there.
#include "cimageexportdialog.h"
#include "dialoghub.h"
#include "discwriterdialog.h"
#include "idiscwriter.h"
#include "runtool.h"
#include "uifxtypes.h"

#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstdio>
#include <dlfcn.h>
#include <signal.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestImageExportDisc : public QObject
{
    Q_OBJECT

    dialogtest::CDialogHub m_hub;

    QString discwriterFolder() const { return ktest::environment().runtimeFolder(QStringLiteral("tool/Discwriter")); }
    QString drive() const { return ktest::environment().root() + QStringLiteral("/disc/export.iso"); }

    // Where the Burn button sits in the writer's window, from the same dialog
    // laid out in this process.
    QPoint burnButtonCentre(const QString& folder)
    {
        void* library = dlopen(QFile::encodeName(discwriterFolder() + QStringLiteral("/libDiscwriter.so")).constData(),
                               RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return {};
        auto factory = reinterpret_cast<AllocDiscwriterFunction>(dlsym(library, DISCWRITER_FACTORY_NAME));
        QPoint centre;
        if (IDiscwriter* engine = factory ? factory() : nullptr) {
            {
                DiscwriterDialog dialog({folder}, {}, engine, QStringLiteral("en_US"), QString());
                dialog.show();
                QCoreApplication::processEvents();
                auto* burn = dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"));
                if (burn)
                    centre = burn->mapTo(&dialog, burn->rect().center());
                dialog.reject();
            }
            engine->Stop();
            engine->Release();
        }
        dlclose(library);
        return centre;
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY(m_hub.start());
    }

    void burnsTheExportOntoThePseudoDrive()
    {
        if (!qEnvironmentVariableIsEmpty("KALVORA_BURN_CHILD"))
            QSKIP("the copy only exports");
        const ktest::CTestEnvironment& env = ktest::environment();
        QVERIFY(QDir().mkpath(discwriterFolder()));
        const QString built = ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/Discwriter/");
        QVERIFY(!env.installFile(built + QStringLiteral("Discwriter"), QStringLiteral("tool/Discwriter")).isEmpty());
        QVERIFY(!env.installFile(built + QStringLiteral("libDiscwriter.so"), QStringLiteral("tool/Discwriter")).isEmpty());
        const QString self = env.programFolder() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (!QFileInfo::exists(self))
            QVERIFY(!env.installFile(QCoreApplication::applicationFilePath()).isEmpty());
        QVERIFY(QDir().mkpath(QFileInfo(drive()).path()));
        QFile blank(drive());
        QVERIFY(blank.open(QIODevice::WriteOnly | QIODevice::Truncate));
        blank.close();
        qputenv("KALVORA_DISCWRITER_DRIVES", QFile::encodeName(drive()));

        // The export, in the copy. Its folders live in its own temporary
        // root, so it stays until the disc is read, and names its export folder.
        const QString doneFlag = env.root() + QStringLiteral("/burn-checked");
        QProcess exporter;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert(QStringLiteral("KALVORA_BURN_CHILD"), doneFlag);
        childEnv.insert(QStringLiteral("LD_LIBRARY_PATH"), ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"));
        exporter.setProcessEnvironment(childEnv);
        exporter.setProcessChannelMode(QProcess::MergedChannels);
        exporter.start(self, {QStringLiteral("exportToDisc")});
        const auto release = qScopeGuard([&] {
            QFile flag(doneFlag);
            flag.open(QIODevice::WriteOnly);
            flag.close();
            if (!exporter.waitForFinished(30000))
                exporter.kill();
        });
        QString output;
        const QRegularExpression folderLine(QStringLiteral("EXPORT FOLDER: ([^\n]+)\n"));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                exporter.waitForReadyRead(50);
                output += QString::fromLocal8Bit(exporter.readAll());
                return folderLine.match(output).hasMatch() || exporter.state() == QProcess::NotRunning;
            }(),
            120000);
        QVERIFY2(folderLine.match(output).hasMatch(), qPrintable(output));
        const QString exported = folderLine.match(output).captured(1).trimmed();

        bool ok = false;
        const QString window = ktest::runTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^DISK BURNER$")},
                                       &ok).split(QLatin1Char('\n')).value(0);
        QVERIFY2(ok && !window.isEmpty(), "the disc writer's window did not show");
        const qint64 pid = ktest::runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}, &ok).toLongLong();
        QVERIFY(ok && pid > 0);
        const auto stopWriter = qScopeGuard([pid] { ::kill(pid_t(pid), SIGTERM); });

        const QPoint centre = burnButtonCentre(exported);
        QVERIFY(!centre.isNull());
        // The writer lists its drives when it shows; give it that moment before the click.
        QTest::qWait(500);
        ktest::runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                 QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")},
                &ok);
        QVERIFY(ok);

        // The disc is complete once xorriso extracts the exported picture from it.
        const QString out = env.root() + QStringLiteral("/extracted");
        const QByteArray expected = readFile(exported + QStringLiteral("/disc.png"));
        QVERIFY2(!expected.isEmpty(), qPrintable(exported + QLatin1Char(' ') + QDir(exported).entryList().join(',')));
        const auto discHoldsTheExport = [&] {
            QDir(out).removeRecursively();
            bool read = false;
            ktest::runTool(QStringLiteral("xorriso"),
                    {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), drive(),
                     QStringLiteral("-extract"), QStringLiteral("/"), out},
                    &read);
            // The folder is written as a folder of the disc's root.
            return read && readFile(out + QStringLiteral("/export/disc.png")) == expected;
        };
        QTRY_VERIFY_WITH_TIMEOUT(discHoldsTheExport(), 60000);
    }

    // Runs only in the copy started above.
    void exportToDisc()
    {
        if (qEnvironmentVariableIsEmpty("KALVORA_BURN_CHILD"))
            QSKIP("runs in the copy");
        CImageExportDialog dialog({m_hub.addPicture("disc.png", "Photo_Lateral")});
        dialog.show();
        dialog.findChild<QRadioButton*>(QStringLiteral("rdoExportImageCD"))->setChecked(true);
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.isDelivered());
        std::printf("EXPORT FOLDER: %s\n", qPrintable(kalvora::getTempFolder() + QStringLiteral("/export")));
        std::fflush(stdout);
        const QString doneFlag = qEnvironmentVariable("KALVORA_BURN_CHILD");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(doneFlag), 180000);
    }
};

KALVORA_TEST_MAIN(TestImageExportDisc)
#include "test_imageexportdisc.moc"
