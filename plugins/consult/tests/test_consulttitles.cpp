// The built-in content titles: stems translated with their suffixes kept, the
// "%1(%2)" titles joined from two translations, other names unchanged.
#include "cconsulttitletable.h"
#include "ctestenvironment.h"
#include "messagescatalogue.h"

#include <QtTest>


// Installs a small German catalogue, then compares what the title table returns for whole keys,
// keys with a suffix, joined titles and unknown names. The order matters: the table is filled
// once, so the catalogue must be in place before the first lookup.
class TestConsultTitles : public QObject
{
    Q_OBJECT
private slots:
    void titles()
    {
        const ktest::CMessagesCatalogue german("de_DE", {
            {"RPE - Hyrex type)", QString::fromUtf8("GNE - Hyrex Typ)")},
            {"Extraction case", QString::fromUtf8("Extraktionsfall")},
            {"Extraction case-2", QString::fromUtf8("Zweiter Extraktionsfall")},
            {"Deepbite", QString::fromUtf8("Tiefbiss")},
            {"ABP, Anterior Bite Plate", QString::fromUtf8("Aufbissplatte")},
            {"Apicoectomy", QString::fromUtf8("Wurzelspitzenresektion")},
            {"Orthodontics", QString::fromUtf8("Kieferorthop\xc3\xa4" "die")}});
        QVERIFY2(german.errorText().isEmpty(), qPrintable(german.errorText()));

        using kalvora::CConsultTitleTable;
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("RPE - Hyrex type3")), QStringLiteral("GNE - Hyrex Typ)3"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Extraction case-1")), QStringLiteral("Extraktionsfall-1"));
        // This title has a translation of its own, which wins over the stem "Extraction case" plus
        // "-2". The line before has none and gets the stem's translation with "-1" added.
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Extraction case-2")), QStringLiteral("Zweiter Extraktionsfall"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Deepbite2")), QStringLiteral("Tiefbiss2"));
        // Both parts are translated separately, "Deepbite" to "Tiefbiss" and the text in brackets
        // to "Aufbissplatte", then put together again.
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Deepbite(ABP, Anterior Bite Plate)")),
                 QStringLiteral("Tiefbiss(Aufbissplatte)"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Apicoectomy")), QStringLiteral("Wurzelspitzenresektion"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Orthodontics")), QStringLiteral("Kieferorthopädie"));
        // Not in the catalogue, not in the table, or not exactly a key: unchanged.
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Class II div 1-2")), QStringLiteral("Class II div 1-2"));
        // Keys are matched with their case, so the lower-case spelling is not found.
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("apicoectomy")), QStringLiteral("apicoectomy"));
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("My own cases")), QStringLiteral("My own cases"));
        QCOMPARE(CConsultTitleTable::size(), 303);

        // Filled once: a language change later does not reach the titles.
        qputenv("LANGUAGE", "fr_FR");
        // "Deepbite1" has not been looked up before, so its German title shows that the whole
        // table was filled earlier, not just the titles already asked for.
        QCOMPARE(CConsultTitleTable::lookup(QStringLiteral("Deepbite1")), QStringLiteral("Tiefbiss1"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestConsultTitles)
#include "test_consulttitles.moc"
