// Translation through catalogues built by msgfmt during the test, the
// language table, the process locale and the date and number texts.
#include "ctestenvironment.h"
#include "datetimetext.h"
#include "languagetable.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <clocale>
#include <libintl.h>

using namespace kalvora;

// Checks text lookup through gettext, the language table, the locale read from the environment,
// and date and number formatting. Qt Test runs the slots in declaration order, so the fallback
// test sees text domains that the catalogue test has not bound yet. Environment variables, the C
// locale, the gettext bindings and the default QLocale belong to the whole process. Tests that
// change the variables or a locale therefore put them back to neutral values at their end, while
// the bindings stay. Slots ending in _data feed rows to the slot of the same name.
class TestTranslation : public QObject
{
    Q_OBJECT

    QString m_localeFolder;

    // Builds <locale folder>/<language>/LC_MESSAGES/<domain>.mo from entries.
    bool buildCatalogue(const QString& language, const QString& domain, const QList<QPair<QString, QString>>& entries)
    {
        // This is the layout gettext searches below a bound folder. For ko_KR and messages the
        // result is <folder>/ko_KR/LC_MESSAGES/messages.mo.
        const QString folder = m_localeFolder + QLatin1Char('/') + language + QStringLiteral("/LC_MESSAGES");
        // QFile does not create missing folders. mkpath also accepts an existing folder, which
        // matters because the three catalogues share one.
        QDir().mkpath(folder);
        const QString po = folder + QLatin1Char('/') + domain + QStringLiteral(".po");
        QFile file(po);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The entry with the empty msgid is the catalogue header. Its charset tells gettext which
        // encoding to convert from when a domain asks for another code set. Entries are written
        // without escaping, so the texts passed in must not contain quotes, backslashes or line
        // breaks.
        file.write("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
        for (const auto& entry : entries)
            file.write("msgid \"" + entry.first.toUtf8() + "\"\nmsgstr \"" + entry.second.toUtf8() + "\"\n\n");
        // Closing flushes the text to disk before msgfmt, a separate process, reads it.
        file.close();
        // Blocks until msgfmt ends. A program that fails to start or crashes gives a negative
        // code, so those cases return false just like an error exit.
        const int rc = QProcess::execute(QStringLiteral("msgfmt"),
                                         {QStringLiteral("-o"), folder + QLatin1Char('/') + domain + QStringLiteral(".mo"), po});
        return rc == 0;
    }

    // Sets all three variables in one call, so nothing from the outer environment or an earlier
    // row leaks into a test. A null pointer means unset.
    static void setLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang)
    {
        for (auto [name, value] : {std::pair<const char*, const char*>{"LC_ALL", lcAll},
                                   {"LC_MESSAGES", lcMessages}, {"LANG", lang}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, including the tests that need no
        // catalogue.
        if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
            QSKIP("msgfmt is not installed");
        // Names the path but creates nothing; buildCatalogue makes the folders when it needs them.
        m_localeFolder = ktest::environment().root() + QStringLiteral("/locale");
    }

    // Covers the three ways to call translate: with a wide fallback, with a QString fallback and
    // with none, where the msgid itself comes back.
    void fallbackWithoutCatalogue()
    {
        QCOMPARE(translate("messages", "Question", L"Question"), QStringLiteral("Question"));
        QCOMPARE(translate("messages2", "Close", QStringLiteral("Close")), QStringLiteral("Close"));
        QCOMPARE(translate("messages", "Plain"), QStringLiteral("Plain"));
        // The fallback differs from the msgid here, so the result shows which of the two was
        // returned, and that characters outside ASCII survive.
        QCOMPARE(translate("messages", "Umlaut", L"Größe"), QStringLiteral("Größe"));
    }

    void translationsFromBothDomains()
    {
        // The tooth lies outside the 16-bit range and becomes the pair D83E DDB7 in UTF-16, so
        // this entry covers surrogates.
        QVERIFY(buildCatalogue(QStringLiteral("ko_KR"), QStringLiteral("messages"),
                               {{QStringLiteral("Question"), QStringLiteral("질문")},
                                {QStringLiteral("Astral"), QStringLiteral("치아 🦷")}}));
        QVERIFY(buildCatalogue(QStringLiteral("ko_KR"), QStringLiteral("messages2"),
                               {{QStringLiteral("Close"), QStringLiteral("닫기")}}));
        // Uses the same msgid as messages2 with a different text, so a lookup in the wrong domain
        // shows up.
        QVERIFY(buildCatalogue(QStringLiteral("ko_KR"), QStringLiteral("plaindomain"),
                               {{QStringLiteral("Close"), QStringLiteral("닫기 (UTF-8)")}}));
        // gettext looks catalogues up for a non-C process locale; LANGUAGE
        // names the catalogue's language.
        setLocaleVariables("C.UTF-8", nullptr, nullptr);
        qputenv("LANGUAGE", "ko_KR");
        // Must follow the environment changes, because an empty locale name makes setlocale read
        // the variables at the time of the call.
        std::setlocale(LC_ALL, "");
        const QByteArray folder = QFile::encodeName(m_localeFolder);
        for (const char* domain : {"messages", "messages2"}) {
            QVERIFY(bindtextdomain(domain, folder.constData()));
            // gettext now returns two-byte units in which ASCII characters contain a zero byte.
            // The space in the Astral text is 20 00, so code that stopped at the first zero byte
            // would lose the tooth.
            QVERIFY(bind_textdomain_codeset(domain, "UTF-16LE"));
        }
        QVERIFY(bindtextdomain("plaindomain", folder.constData()));

        QCOMPARE(translate("messages", "Question", L"Question"), QStringLiteral("질문"));
        QCOMPARE(translate("messages", "Astral", L"Astral"), QStringLiteral("치아 🦷"));
        QCOMPARE(translate("messages2", "Close", L"Close"), QStringLiteral("닫기"));
        // Each domain has its own texts.
        QCOMPARE(translate("messages", "Close", L"Close"), QStringLiteral("Close"));
        QCOMPARE(translate("messages2", "Question", L"Question"), QStringLiteral("Question"));
        QCOMPARE(translate("messages", "Not in catalogue", L"Not in catalogue"), QStringLiteral("Not in catalogue"));
        // A domain bound without a UTF-16 code set gives its texts as they are.
        QCOMPARE(translate("plaindomain", "Close", L"Close"), QStringLiteral("닫기 (UTF-8)"));

        // LANGUAGE is not covered by setLocaleVariables and has to be removed separately.
        qunsetenv("LANGUAGE");
        setLocaleVariables(nullptr, nullptr, nullptr);
        std::setlocale(LC_ALL, "C");
    }

    // The code, the display name and the identifier are three ways to search. A null QByteArray
    // stands for an argument that is not given.
    void findLanguage_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("dateFormat");
        QTest::newRow("ko") << QByteArray("ko") << QByteArray() << 0 << "ko_KR" << "yyyy-mm-dd";
        QTest::newRow("en") << QByteArray("en") << QByteArray() << 0 << "en_US" << "mm/dd/yyyy";
        // Letter case in the code does not matter, and the result carries the table's own
        // spelling.
        QTest::newRow("EN_us") << QByteArray("EN_us") << QByteArray() << 0 << "en_US" << "mm/dd/yyyy";
        QTest::newRow("zh") << QByteArray("zh") << QByteArray() << 0 << "zh_CN" << "yyyy/mm/dd";
        QTest::newRow("hu_HU") << QByteArray("hu_HU") << QByteArray() << 0 << "hu_HU" << "yyyy.mm.dd.";
        // A code of unsuitable length gives the C row, even though an identifier is passed along
        // with it.
        QTest::newRow("one character") << QByteArray("k") << QByteArray() << 1033 << "C" << "yyyy-mm-dd";
        QTest::newRow("seven characters") << QByteArray("en_US_X") << QByteArray() << 1033 << "C" << "yyyy-mm-dd";
        QTest::newRow("unknown code") << QByteArray("xx_YY") << QByteArray() << 0 << "C" << "yyyy-mm-dd";
        QTest::newRow("display lower case") << QByteArray() << QByteArray("english") << 0 << "en_US" << "mm/dd/yyyy";
        QTest::newRow("display with territory") << QByteArray() << QByteArray("German (Austria)") << 0 << "de_AT" << "dd.mm.yyyy";
        QTest::newRow("unknown display") << QByteArray() << QByteArray("Klingon") << 1033 << "C" << "yyyy-mm-dd";
        // With both texts null the identifier alone decides. The table spells this locale en_UK,
        // not en_GB.
        QTest::newRow("identifier") << QByteArray() << QByteArray() << 2057 << "en_UK" << "dd/mm/yyyy";
        QTest::newRow("unknown identifier") << QByteArray() << QByteArray() << 1081 << "C" << "yyyy-mm-dd";
    }
    void findLanguage()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, display);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QFETCH(QString, dateFormat);
        // The namespace is required, since the slot's own name hides the free function inside the
        // class. isNull decides between a null pointer and a real string.
        const SLanguageInfo info = kalvora::findLanguage(code.isNull() ? nullptr : code.constData(),
                                                         display.isNull() ? nullptr : display.constData(), id);
        QCOMPARE(QString::fromLatin1(info.localeCode), expected);
        QCOMPARE(QString::fromLatin1(info.dateFormat), dateFormat);
    }

    void tableRows()
    {
        // The table ends with a row whose localeCode is null. The 102 languages take indexes 0 to
        // 101, and kLanguageCount leaves the end row out.
        int count = 0;
        while (languageTable[count].localeCode)
            ++count;
        QCOMPARE(count, 102);
        QCOMPARE(count, kLanguageCount);
        QCOMPARE(QByteArray(languageTable[0].localeCode), QByteArray("C"));
        // The checks by index pin the row order as well as the contents, so inserting or sorting
        // rows fails here.
        QCOMPARE(languageTable[0].languageId, 127);
        QCOMPARE(QByteArray(languageTable[2].codeSet), QByteArray("CP949"));
        // A code set can be null, so readers of the table must expect that. The pointer is
        // compared directly because a QByteArray would make null equal to an empty text.
        QCOMPARE(languageTable[13].codeSet, static_cast<const char*>(nullptr));
        QCOMPARE(QByteArray(languageTable[44].windowsLocaleName), QByteArray("English_Trinidad y Tobago"));
        QCOMPARE(QByteArray(languageTable[101].localeCode), QByteArray("zh_SG"));
        QCOMPARE(languageTable[101].languageId, 4100);
        // Index 102 is the end row, so this read stays inside the array.
        QCOMPARE(languageTable[102].languageId, 0);
    }

    // An empty column means that the variable is unset. The rows cover the precedence LC_ALL,
    // LC_MESSAGES, LANG and the mapping from system names to table codes.
    void processLocale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dateFormat");
        QTest::newRow("en_US") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << "en_US" << "mm/dd/yyyy";
        // The encoding suffix is dropped and the system name en_GB is mapped to the table's en_UK.
        QTest::newRow("en_GB") << QByteArray() << QByteArray() << QByteArray("en_GB.UTF-8") << "en_UK" << "dd/mm/yyyy";
        QTest::newRow("ko_KR") << QByteArray() << QByteArray() << QByteArray("ko_KR.UTF-8") << "ko_KR" << "yyyy-mm-dd";
        QTest::newRow("de_DE") << QByteArray() << QByteArray() << QByteArray("de_DE") << "de_DE" << "dd.mm.yyyy";
        QTest::newRow("LC_ALL wins") << QByteArray("fr_FR.UTF-8") << QByteArray("de_DE") << QByteArray("en_US") << "fr_FR" << "dd/mm/yyyy";
        QTest::newRow("LC_MESSAGES before LANG") << QByteArray() << QByteArray("ja_JP.UTF-8") << QByteArray("en_US") << "ja_JP" << "yyyy/mm/dd";
        QTest::newRow("not in table") << QByteArray() << QByteArray() << QByteArray("hi_IN.UTF-8") << "C" << "yyyy-mm-dd";
        QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << "C" << "yyyy-mm-dd";
        QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << "C" << "yyyy-mm-dd";
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << "C" << "yyyy-mm-dd";
        // Both the encoding and the @latin modifier are dropped, and sr_RS is mapped to sr_YU.
        QTest::newRow("serbian latin") << QByteArray() << QByteArray() << QByteArray("sr_RS.UTF-8@latin") << "sr_YU" << "dd.mm.yyyy";
    }
    void processLocale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QString, code);
        QFETCH(QString, dateFormat);
        // setlocale is not called here, so the functions have to follow the variables themselves,
        // and a value cached from an earlier row would fail.
        setLocaleVariables(lcAll.isEmpty() ? nullptr : lcAll.constData(),
                           lcMessages.isEmpty() ? nullptr : lcMessages.constData(),
                           lang.isEmpty() ? nullptr : lang.constData());
        // Both pairs of functions must agree: the code and date format come out the same through
        // either name.
        QCOMPARE(currentLocaleCode(), code);
        QCOMPARE(currentDateFormat(), dateFormat);
        QCOMPARE(getLocaleName(), code);
        QCOMPARE(getLocaleDateFormat(), dateFormat);
        setLocaleVariables(nullptr, nullptr, nullptr);
    }

    // Makes both the environment and Qt's default locale Korean, then expects English month, day
    // and AM texts, so neither setting may influence the conversion.
    void datesUseTheCLocale()
    {
        setLocaleVariables(nullptr, nullptr, "ko_KR.UTF-8");
        QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
        QCOMPARE(dateToString(QDate(2024, 3, 5), QStringLiteral("dd MMM yyyy")), QStringLiteral("05 Mar 2024"));
        QCOMPARE(dateToString(QDate(2024, 3, 5), QStringLiteral("yyyy-MM-dd")), QStringLiteral("2024-03-05"));
        QCOMPARE(dateTimeToString(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QStringLiteral("ddd yyyyMMdd HH:mm:ss")),
                 QStringLiteral("Tue 20240305 14:07:09"));
        QCOMPARE(timeToString(QTime(9, 5), QStringLiteral("hh:mm AP")), QStringLiteral("09:05 AM"));
        QCOMPARE(dateFromString(QStringLiteral("05 Mar 2024"), QStringLiteral("dd MMM yyyy")), QDate(2024, 3, 5));
        // Text that does not match the format gives an invalid date, not a partly filled one.
        QVERIFY(!dateFromString(QStringLiteral("2024/03/05"), QStringLiteral("yyyy-MM-dd")).isValid());
        QCOMPARE(timeFromString(QStringLiteral("23:59"), QStringLiteral("HH:mm")), QTime(23, 59));
        QVERIFY(!timeFromString(QStringLiteral("25:00"), QStringLiteral("HH:mm")).isValid());
        QLocale::setDefault(QLocale::c());
        setLocaleVariables(nullptr, nullptr, nullptr);
    }

    void currentClock()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = currentDateTime();
        // The clock moves on between the calls, so the result is checked against a lower bound and
        // a five-second margin, not for equality.
        QVERIFY(now >= before && now.secsTo(QDateTime::currentDateTime()) < 5);
        // One day of difference is allowed because midnight may pass between the two calls.
        QVERIFY(qAbs(currentDate().daysTo(QDate::currentDate())) <= 1);
        QVERIFY(currentTime().isValid());
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<unsigned>("decimals");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("two") << 3.14159 << 2u << QByteArray("3.14");
        // 2.5 is exact in binary, and the tie goes to the even digit 2, not up to 3.
        QTest::newRow("none") << 2.5 << 0u << QByteArray("2");
        // The number of decimals is capped at eight, so asking for 12 gives 3.14159000.
        QTest::newRow("twelve become eight") << 3.14159 << 12u << QByteArray("3.14159000");
        QTest::newRow("negative") << -0.125 << 3u << QByteArray("-0.125");
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(unsigned, decimals);
        QFETCH(QByteArray, text);
        char buffer[64];
        // The return value has to match the caller's buffer, whose contents are checked next.
        QCOMPARE(formatNumber(value, buffer, 0, decimals), buffer);
        QCOMPARE(QByteArray(buffer), text);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
KALVORA_TEST_GUILESS_MAIN(TestTranslation)
#include "test_translation.moc"
