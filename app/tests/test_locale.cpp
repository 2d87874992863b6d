// Process locale, gettext catalogues built by msgfmt, the language list from
// the locale folder and the per-language font files.
#include "isolatedtestmain.h"

#include "appfolders.h"
#include "languagetable.h"
#include "locale/clanguagelist.h"
#include "locale/localesetup.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>

#include <clocale>

using namespace kalvora;

// The tests share process-wide state: LC_ALL and LANGUAGE, the C runtime's locale, the
// CLanguageList instance and one locale folder. Tests that need the folder begin with
// resetLocaleFolder, and cleanup puts the locale back, so no test depends on what an earlier one
// selected or wrote.
class TestLocale : public QObject
{
    Q_OBJECT

    static QString localeFolder() { return getLocaleFolder(); }

    // Clears catalogues, font files and language folders left by an earlier test or data row, then
    // makes one empty subfolder per entry. An empty list leaves an empty locale folder, not a
    // missing one.
    static void resetLocaleFolder(const QStringList& subFolders)
    {
        // The removal takes the folder itself as well as its contents, so it has to be made again
        // before anything can be written into it.
        QDir(localeFolder()).removeRecursively();
        QDir().mkpath(localeFolder());
        for (const QString& sub : subFolders)
            QDir().mkpath(localeFolder() + QLatin1Char('/') + sub);
    }

    // Writes a one-entry .po file and has msgfmt compile it beside its source. For ko_KR and
    // messages the result is ko_KR/LC_MESSAGES/messages.mo, the layout gettext looks for. The
    // texts go between quotes unescaped, so they must hold no quote or backslash. A msgfmt that
    // cannot start or exits with anything but 0 gives false.
    static bool buildCatalogue(const QString& language, const QString& domain, const QByteArray& msgid,
                               const QString& msgstr)
    {
        const QString folder = localeFolder() + QLatin1Char('/') + language + QStringLiteral("/LC_MESSAGES");
        QDir().mkpath(folder);
        const QString po = folder + QLatin1Char('/') + domain + QStringLiteral(".po");
        QFile file(po);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The entry with the empty msgid is the catalogue's header. Its charset declares the
        // encoding of the msgstr bytes written below, which the Korean texts need.
        file.write("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
        file.write("msgid \"" + msgid + "\"\nmsgstr \"" + msgstr.toUtf8() + "\"\n");
        // Closing flushes the buffered text to disk; msgfmt is another process and would otherwise
        // find an incomplete file.
        file.close();
        return QProcess::execute(QStringLiteral("msgfmt"),
                                 {QStringLiteral("-o"), folder + QLatin1Char('/') + domain + QStringLiteral(".mo"), po})
               == 0;
    }

    static void writeFontFile(const QString& code, const QByteArray& value)
    {
        const QString folder = localeFolder() + QLatin1Char('/') + code;
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + code + QStringLiteral("_font.ini"));
        // In this void helper a failed check records the failure but returns only from the helper,
        // so the calling test goes on without the font file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[default]\nfont_name=" + value + "\n");
    }

private slots:
    // Runs after each test and each data row, also a failed one. The empty code selects "C", as
    // the "empty" row of programLocale_data shows.
    void cleanup()
    {
        setProgramLocale("");
    }

    // The columns are the code passed in, the value returned, then the expected LC_ALL and
    // LANGUAGE. The en_UK row shows why result and posix are separate: the code stays en_UK while
    // LC_ALL gets en_GB.UTF-8. Refused codes give "C" in both and an empty LANGUAGE.
    void programLocale_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QByteArray>("posix");
        QTest::addColumn<QByteArray>("language");
        QTest::newRow("ko") << QByteArray("ko") << QByteArray("ko_KR") << QByteArray("ko_KR.UTF-8") << QByteArray("ko_KR");
        QTest::newRow("en_US") << QByteArray("en_US") << QByteArray("en_US") << QByteArray("en_US.UTF-8") << QByteArray("en_US");
        QTest::newRow("en_UK") << QByteArray("en_UK") << QByteArray("en_UK") << QByteArray("en_GB.UTF-8") << QByteArray("en_UK");
        QTest::newRow("upper case") << QByteArray("DE") << QByteArray("de_DE") << QByteArray("de_DE.UTF-8") << QByteArray("de_DE");
        QTest::newRow("one letter") << QByteArray("k") << QByteArray("C") << QByteArray("C") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray("C") << QByteArray("C") << QByteArray();
        QTest::newRow("six letters") << QByteArray("ko_KRX") << QByteArray("C") << QByteArray("C") << QByteArray();
        QTest::newRow("unknown") << QByteArray("xx_YY") << QByteArray("C") << QByteArray("C") << QByteArray();
    }
    void programLocale()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, result);
        QFETCH(QByteArray, posix);
        QFETCH(QByteArray, language);
        // Starting from another language makes the refused codes prove something: a call that
        // merely ignored "xx_YY" would leave the Japanese selection in place and fail the
        // comparisons.
        setProgramLocale("ja");
        QCOMPARE(setProgramLocale(code.constData()), result);
        QCOMPARE(qgetenv("LC_ALL"), posix);
        QCOMPARE(qgetenv("LANGUAGE"), language);
        // The locale look-ups read the selection back.
        QCOMPARE(currentLocaleCode(), QString::fromLatin1(result));
        // A null second argument only queries the locale. The text is copied at once because a
        // later setlocale call may overwrite the returned buffer.
        const QByteArray crt(std::setlocale(LC_ALL, nullptr));
        // The "C" case has to match exactly. For a real language the machine may not have that
        // locale installed, so C.UTF-8 is accepted in its place.
        if (result == "C")
            QCOMPARE(crt, QByteArray("C"));
        else
            QVERIFY2(crt == posix || crt == "C.UTF-8", crt.constData());
    }

    void nullCodeChangesNothing()
    {
        setProgramLocale("ko");
        // The null call returns the runtime's locale name, not the short code, so the expected
        // value is queried here instead of being written as ko_KR.
        const QByteArray before(std::setlocale(LC_ALL, nullptr));
        QCOMPARE(setProgramLocale(nullptr), before);
        QCOMPARE(qgetenv("LC_ALL"), QByteArray("ko_KR.UTF-8"));
        QCOMPARE(currentLocaleCode(), QStringLiteral("ko_KR"));
    }

    void translationFollowsLanguage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
            QSKIP("msgfmt is not installed");
        resetLocaleFolder({});
        QVERIFY(buildCatalogue(QStringLiteral("ko_KR"), QStringLiteral("messages"), "Search", QStringLiteral("검색")));
        QVERIFY(buildCatalogue(QStringLiteral("ko_KR"), QStringLiteral("messages2"), "Close", QStringLiteral("닫기")));
        QVERIFY(buildCatalogue(QStringLiteral("en_US"), QStringLiteral("messages"), "Search", QStringLiteral("Find")));

        for (const char* domain : {"messages", "messages2"})
            initTranslation(QLatin1String(domain), QStringLiteral("ko"), localeFolder());
        QCOMPARE(translate("messages", "Search", L"Search"), QStringLiteral("검색"));
        QCOMPARE(translate("messages2", "Close", L"Close"), QStringLiteral("닫기"));
        // "Close" exists only in messages2, so asking messages for it must give the built-in text
        // passed as the third argument.
        QCOMPARE(translate("messages", "Close", L"Close"), QStringLiteral("Close"));
        QCOMPARE(currentLocaleCode(), QStringLiteral("ko_KR"));
        QCOMPARE(currentDateFormat(), QStringLiteral("yyyy-mm-dd"));

        // Only messages is set up again. The same msgid was already looked up in Korean, so a
        // remembered translation would show here.
        initTranslation(QStringLiteral("messages"), QStringLiteral("en_US"), localeFolder());
        QCOMPARE(translate("messages", "Search", L"Search"), QStringLiteral("Find"));
        QCOMPARE(currentDateFormat(), QStringLiteral("mm/dd/yyyy"));

        // An unknown language gives the built-in texts.
        initTranslation(QStringLiteral("messages"), QStringLiteral("zz"), localeFolder());
        // The built-in text differs from both the Korean text and "Find", so a result left over
        // from either catalogue would be noticed.
        QCOMPARE(translate("messages", "Search", L"Search"), QStringLiteral("Search"));
        QCOMPARE(currentLocaleCode(), QStringLiteral("C"));
    }

    // Expected names start with "Default" and then run alphabetically by language name, not in
    // folder order: ko_KR and en_US give English before Korean. ko and ko_KR together give one
    // Korean entry, and xx_YY gives none.
    void languageList_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QStringList() << QStringList {"Default"};
        QTest::newRow("ko_KR and en_US") << QStringList {"ko_KR", "en_US"} << QStringList {"Default", "English", "Korean"};
        QTest::newRow("short codes") << QStringList {"ko", "ja"} << QStringList {"Default", "Japanese", "Korean"};
        QTest::newRow("same language twice") << QStringList {"ko", "ko_KR", "fr_FR"}
                                             << QStringList {"Default", "French", "Korean"};
        QTest::newRow("unknown folder") << QStringList {"xx_YY", "de_AT"} << QStringList {"Default", "German (Austria)"};
    }
    void languageList()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, names);
        resetLocaleFolder(folders);
        // A file is no language.
        QFile stray(localeFolder() + QStringLiteral("/messages.pot"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        // The list is one shared instance, so load must replace the names of the previous row;
        // adding to them would fail from the second row on.
        CLanguageList& list = CLanguageList::getInstance();
        list.load();
        QCOMPARE(list.languageNames(), names);
        QCOMPARE(list.languageOfLocale(QStringLiteral("C")), QStringLiteral("Default"));
    }

    void languageLookups()
    {
        resetLocaleFolder({QStringLiteral("ko_KR"), QStringLiteral("en_US")});
        CLanguageList& list = CLanguageList::getInstance();
        list.load();
        QCOMPARE(list.localeOfLanguage(QStringLiteral("Default")), QStringLiteral("C"));
        // Blanks around the name are ignored, while a language without a folder gives an empty
        // text, as the Japanese look-up below shows.
        QCOMPARE(list.localeOfLanguage(QStringLiteral(" Korean ")), QStringLiteral("ko_KR"));
        QCOMPARE(list.localeOfLanguage(QStringLiteral("English")), QStringLiteral("en_US"));
        QCOMPARE(list.localeOfLanguage(QStringLiteral("Japanese")), QString());
        QCOMPARE(list.languageOfLocale(QStringLiteral("ko_KR")), QStringLiteral("Korean"));
        QCOMPARE(list.languageOfLocale(QStringLiteral("ja_JP")), QString());

        // A later load sees a changed folder.
        QDir(localeFolder() + QStringLiteral("/en_US")).removeRecursively();
        list.load();
        QCOMPARE(list.languageNames(), (QStringList {"Default", "Korean"}));
        QCOMPARE(list.localeOfLanguage(QStringLiteral("English")), QString());
    }

    void fontFiles()
    {
        const QStringList families = QFontDatabase().families();
        if (families.isEmpty())
            QSKIP("no font is installed");
        const QString installed = families.first();
        // The default is resolved through QFontInfo, which gives the family really used, not the
        // one merely requested.
        const QString defaultFamily = QFontInfo(QFont()).family();
        resetLocaleFolder({});
        CLanguageList& list = CLanguageList::getInstance();

        // No file at all: the default font.
        QCOMPARE(list.fontOfLocale(QStringLiteral("ko_KR")), defaultFamily);
        QCOMPARE(readFontFile(localeFolder() + QStringLiteral("/ko_KR/ko_KR_font.ini")), QString());

        // The first installed family of the list.
        writeFontFile(QStringLiteral("ko_KR"), "No Such Family Kalvora$%$ " + installed.toUtf8() + " $%$Another");
        // The value is split at $%$ and the blanks around a part are dropped. The first part is
        // not installed, so the second one wins and the third is not needed.
        QCOMPARE(list.fontOfLocale(QStringLiteral("ko_KR")), installed);

        // A list with commas is one text for the reader, not a list.
        writeFontFile(QStringLiteral("ja_JP"), "No Such Family Kalvora, " + installed.toUtf8());
        QCOMPARE(readFontFile(localeFolder() + QStringLiteral("/ja_JP/ja_JP_font.ini")), QString());

        // Nothing installed in the language's file: the "C" file.
        writeFontFile(QStringLiteral("en_US"), "No Such Family Kalvora");
        QCOMPARE(list.fontOfLocale(QStringLiteral("en_US")), defaultFamily);
        // The en_US file is still there and still names nothing installed; what changes the answer
        // is the new "C" file. The last check reaches the same file for fr_FR, which has no font
        // file at all.
        writeFontFile(QStringLiteral("C"), installed.toUtf8());
        QCOMPARE(list.fontOfLocale(QStringLiteral("en_US")), installed);
        QCOMPARE(fontOfLocale(QStringLiteral("fr_FR"), localeFolder()), installed);
    }
};

KALVORA_APP_TEST_MAIN(TestLocale, apptest::eProgramFolder)
#include "test_locale.moc"
