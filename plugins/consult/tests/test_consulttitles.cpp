// The built-in content titles: stems translated with their suffixes kept, the
// "%1(%2)" titles joined from two translations, other names unchanged.
#include "cconsulttitletable.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <clocale>
#include <libintl.h>

class TestConsultTitles : public QObject
{
    Q_OBJECT
private slots:
    void titles()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
            QSKIP("msgfmt is not installed");
        const QString folder = ktest::environment().root() + QStringLiteral("/locale/de_DE/LC_MESSAGES");
        QVERIFY(QDir().mkpath(folder));
        QFile po(folder + QStringLiteral("/messages.po"));
        QVERIFY(po.open(QIODevice::WriteOnly));
        po.write("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
        const char* entries[][2] = {{"RPE - Hyrex type)", "GNE - Hyrex Typ)"},
                                    {"Extraction case", "Extraktionsfall"},
                                    {"Extraction case-2", "Zweiter Extraktionsfall"},
                                    {"Deepbite", "Tiefbiss"},
                                    {"ABP, Anterior Bite Plate", "Aufbissplatte"},
                                    {"Apicoectomy", "Wurzelspitzenresektion"},
                                    {"Orthodontics", "Kieferorthop\xc3\xa4" "die"}};
        for (const auto& e : entries)
            po.write(QByteArray("msgid \"") + e[0] + "\"\nmsgstr \"" + e[1] + "\"\n\n");
        po.close();
        QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"),
                                   {QStringLiteral("-o"), folder + QStringLiteral("/messages.mo"), po.fileName()}),
                 0);
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("LANGUAGE", "de_DE");
        std::setlocale(LC_ALL, "");
        const QByteArray root = QFile::encodeName(ktest::environment().root() + QStringLiteral("/locale"));
        QVERIFY(bindtextdomain("messages", root.constData()));
        QVERIFY(bind_textdomain_codeset("messages", "UTF-16LE"));

        using kalvora::CConsultTitleTable;
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("RPE - Hyrex type3")), QStringLiteral("GNE - Hyrex Typ)3"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Extraction case-1")), QStringLiteral("Extraktionsfall-1"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Extraction case-2")), QStringLiteral("Zweiter Extraktionsfall"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Deepbite2")), QStringLiteral("Tiefbiss2"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Deepbite(ABP, Anterior Bite Plate)")),
                 QStringLiteral("Tiefbiss(Aufbissplatte)"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Apicoectomy")), QStringLiteral("Wurzelspitzenresektion"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Orthodontics")), QStringLiteral("Kieferorthopädie"));
        // Not in the catalogue, not in the table, or not exactly a key: unchanged.
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Class II div 1-2")), QStringLiteral("Class II div 1-2"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("apicoectomy")), QStringLiteral("apicoectomy"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("My own cases")), QStringLiteral("My own cases"));
        QCOMPARE(CConsultTitleTable::size(), 303);

        // Filled once: a language change later does not reach the titles.
        qputenv("LANGUAGE", "fr_FR");
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Deepbite1")), QStringLiteral("Tiefbiss1"));
        qunsetenv("LANGUAGE");
        qunsetenv("LC_ALL");
        std::setlocale(LC_ALL, "C");
    }
};

KALVORA_TEST_GUILESS_MAIN(TestConsultTitles)
#include "test_consulttitles.moc"
