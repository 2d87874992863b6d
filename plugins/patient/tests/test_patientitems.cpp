// The search, doctor and patient-list items, and the plug-in's helpers:
// doctor kinds, input patterns, unpacking an archive into a folder.
#include "ctestenvironment.h"
#include "hostiletext.h"
#include "layoutcheck.h"
#include "ccontrolitemdoctor.h"
#include "ccontrolitempatientlist.h"
#include "ccontrolitemsearch.h"
#include "cscreenkeyboard.h"
#include "cziphelper.h"
#include "logcapture.h"
#include "patienthelpers.h"
#include "patienttabfixture.h"
#include "showntext.h"
#include "uifxtypes.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// Tests use this base address where nothing is expected to answer, so an item's own request fails
// and the lists hold just what the test puts in them.
const QString kClosedPort = QStringLiteral("http://127.0.0.1:9");

// The tests count on these positions: C1 is entry 0, C2 entry 1 and C3 entry 2. Each entry holds
// chart number, last name, first name and birth date, and the list joins the names last name
// first, so entry 0 shows as "Doe Jane Ann".
PatientList threePatients()
{
    return {{QStringLiteral("C1"), QStringLiteral("Doe"), QStringLiteral("Jane Ann"), QStringLiteral("1990-04-12")},
            {QStringLiteral("C2"), QStringLiteral("Kim"), QStringLiteral("Min"), QStringLiteral("2008-09-30")},
            {QStringLiteral("C3"), QStringLiteral("Rossi"), QStringLiteral("Sofia"), QStringLiteral("2012-01-15")}};
}

// The address of one of these goes through unzipToFolder as an untyped pointer and comes back to
// recordProgress, so it must live until that call returns.
struct SProgress
{
    QList<QPair<int, int>> calls;
    // The done count starts at 1, so -1 never matches it and the default lets the extraction run
    // to its end.
    int cancelAt = -1;
};

// A result other than 0 asks the extraction to stop. The call is stored before the comparison, so
// the call that cancels is in the record too: with cancelAt 2, (1, 3) returns 0 and (2, 3) returns
// 1.
int recordProgress(int done, int total, void* data)
{
    auto* p = static_cast<SProgress*>(data);
    p->calls.append({done, total});
    return done == p->cancelAt ? 1 : 0;
}

// A zip written by Python's zipfile: entries as given, each holding its name.
bool makeZip(const QString& path, const QStringList& names)
{
    // The entry names go in as process arguments, not as part of the script text, so a name with
    // dots or slashes reaches the archive unchanged. Under "-c", sys.argv[1] is the path and the
    // names start at sys.argv[2].
    QProcess python;
    QStringList arguments {QStringLiteral("-c"),
                           QStringLiteral("import sys, zipfile\n"
                                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                          "    for n in sys.argv[2:]: z.writestr(n, n)\n"),
                           path};
    python.start(QStringLiteral("/usr/bin/python3"), arguments + names);
    // A Python that does not start or takes more than ten seconds gives false here, and a script
    // that raises an error gives a nonzero exit code. Callers must check the result, or they would
    // test against a missing archive.
    return python.waitForFinished(10000) && python.exitCode() == 0;
}

} // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name, which then runs once a row. Tests of the widgets build their own
// CHubFixture first and the item after it, so the item is destroyed while the hub it uses still
// exists, and settings or a current patient do not carry over to the next test.
class TestPatientItems : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this slot once before the other tests, so the setup is done before the first
    // widget is built.
    void initTestCase() { kalvoraInitUifxResources(); }

    void doctorKindNames()
    {
        // The kinds run from 0 to 2. A number just outside either end gives an empty name, and a
        // name that is not known gives -1. The lookup by name minds the case: the last one differs
        // from a real name in a single letter.
        QCOMPARE(getDoctorAccountTypeName(2), QStringLiteral("eDoctorAccountName"));
        QCOMPARE(getDoctorAccountTypeName(0), QStringLiteral("eDoctorAccountAll"));
        QVERIFY(getDoctorAccountTypeName(-1).isEmpty());
        QVERIFY(getDoctorAccountTypeName(3).isEmpty());
        QCOMPARE(getDoctorAccountTypeIndex(QStringLiteral("eDoctorAccountNone")), 1);
        QCOMPARE(getDoctorAccountTypeIndex(QStringLiteral("eDoctorAccountname")), -1);
    }

    // A patient counts as current through the chart number alone: one with just a first name is
    // still no current patient.
    void currentPatientNeedsAChartNumber()
    {
        CHubFixture hub(kClosedPort);
        QVERIFY(!hasCurrentPatient());
        CPatientInfo patient;
        patient.setFirstName(QStringLiteral("No chart"));
        hub.patients()->setPatientInfo(patient);
        QVERIFY(!hasCurrentPatient());
        // The same object gets its chart number and is handed over again, so the number is the one
        // difference between the two answers.
        patient.setChartNo(QStringLiteral("C1"));
        hub.patients()->setPatientInfo(patient);
        QVERIFY(hasCurrentPatient());
    }

    // The kind is "phone", "email" or a number, which the test turns into the upper length limit
    // of a general pattern.
    void patterns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // This row and the next sit on both sides of the limit: 64 characters pass and 65 do not,
        // so the limit itself is included.
        QTest::newRow("64 characters") << "64" << QString(64, QLatin1Char('x')) << true;
        QTest::newRow("65 characters") << "64" << QString(65, QLatin1Char('x')) << false;
        // The lower limit handed to createValidatorPattern is 0, so an empty field is accepted.
        QTest::newRow("empty") << "64" << QString() << true;
        QTest::newRow("phone with hyphens") << "phone" << "02-1234-5678" << true;
        QTest::newRow("phone digits") << "phone" << "0212345678" << true;
        QTest::newRow("phone four digits") << "phone" << "1234" << false;
        QTest::newRow("e-mail") << "email" << "jane.doe@example.com" << true;
        QTest::newRow("e-mail one-letter local part") << "email" << "j@example.com" << true;
        QTest::newRow("e-mail long top-level domain") << "email" << "jane@example.clinic" << true;
        // The letter x stands where the dot belongs. A pattern with an unescaped dot would take it
        // for a match.
        QTest::newRow("e-mail no dot before the domain") << "email" << "jane@examplexcom" << false;
        QTest::newRow("e-mail without at") << "email" << "jane.example.com" << false;
    }
    void patterns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // A kind that is neither word is read as a number, so "64" builds a pattern for 0 to 64
        // characters.
        const QRegExp pattern = kind == QLatin1String("phone")   ? createPhoneNumberPattern()
                                : kind == QLatin1String("email") ? createEmailPattern()
                                                                 : createValidatorPattern(0, kind.toInt());
        // The whole text must match. A search within the text would accept 65 characters on the
        // strength of the first 64.
        QCOMPARE(pattern.exactMatch(text), accepted);
    }

    void unzipProgressAndCancel()
    {
        // Far past the three small files, whose bound is not the point here.
        constexpr kalvora::SZipBound kBound {quint64(1) << 20, quint64(1) << 20, 10};
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("three.zip"));
        QVERIFY(makeZip(zip, {QStringLiteral("a.txt"), QStringLiteral("sub/b.txt"), QStringLiteral("c.txt")}));
        const QString folder = dir.filePath(QStringLiteral("out"));
        SProgress progress;
        // The output folder does not exist yet, so this also shows that the extraction makes it,
        // along with the subfolder one entry needs. The result 0 means success.
        QCOMPARE(CZipHelper::unzipToFolder(QFile::encodeName(zip).constData(), QFile::encodeName(folder).constData(), kBound,
                                           &recordProgress, &progress, nullptr),
                 0);
        // Progress is reported once for each entry, with a count that starts at 1 and ends at the
        // total.
        QCOMPARE(progress.calls, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
        QVERIFY(QFile::exists(folder + QStringLiteral("/sub/b.txt")));

        // A new folder is needed here: in the first one c.txt already exists, and its absence
        // could not be checked.
        const QString cancelled = dir.filePath(QStringLiteral("cancelled"));
        SProgress stop;
        stop.cancelAt = 2;
        QCOMPARE(CZipHelper::unzipToFolder(QFile::encodeName(zip).constData(),
                                           QFile::encodeName(cancelled).constData(), kBound, &recordProgress, &stop, nullptr),
                 int(CZipHelper::eCancelled));
        // The callback runs after its entry is written, so a cancel at 2 leaves the first two
        // files in place and the third unwritten. What was extracted before the cancel is not
        // removed.
        QVERIFY(QFile::exists(cancelled + QStringLiteral("/a.txt")));
        QVERIFY(QFile::exists(cancelled + QStringLiteral("/sub/b.txt")));
        QVERIFY(!QFile::exists(cancelled + QStringLiteral("/c.txt")));

        // An empty folder name is refused as a bad argument.
        QCOMPARE(CZipHelper::unzipToFolder(QFile::encodeName(zip).constData(), "", kBound, nullptr, nullptr, nullptr),
                 int(CZipHelper::eBadArgument));
        // The folder is there from the first extraction, so the missing archive is the one cause
        // left for this failure.
        QCOMPARE(CZipHelper::unzipToFolder(QFile::encodeName(dir.filePath(QStringLiteral("none.zip"))).constData(),
                                           QFile::encodeName(folder).constData(), kBound, nullptr, nullptr, nullptr),
                 int(CZipHelper::eOpenFailed));
    }

    void hostileEntriesStayOut()
    {
        constexpr kalvora::SZipBound kBound {quint64(1) << 20, quint64(1) << 20, 10};
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("hostile.zip"));
        // Two entries point outside the folder, one by a relative and one by an absolute path,
        // with an ordinary entry before and after them. The process number in the absolute name
        // keeps a file left by another run from being taken for this one's.
        QVERIFY(makeZip(zip, {QStringLiteral("ok.txt"), QStringLiteral("../escaped.txt"),
                              QStringLiteral("/tmp/absolute-%1.txt").arg(QCoreApplication::applicationPid()),
                              QStringLiteral("last.txt")}));
        // The folder lies two levels down, so "../escaped.txt" would land in "in", still within
        // the temporary folder, where the test can look for it and where it would be cleaned up.
        const QString folder = dir.filePath(QStringLiteral("in/side"));
        QVERIFY(QDir().mkpath(folder));
        // The capture must exist before the extraction, or the lines about skipped entries would
        // be missed.
        CLogCapture log({QStringLiteral("CommonModule"), QStringLiteral("common"), QStringLiteral("Main")});
        // Skipped entries do not make the extraction fail: the result is still 0, and last.txt
        // shows that it goes on after them.
        QCOMPARE(CZipHelper::unzipToFolder(QFile::encodeName(zip).constData(), QFile::encodeName(folder).constData(), kBound,
                                           nullptr, nullptr, nullptr),
                 0);
        QVERIFY(QFile::exists(folder + QStringLiteral("/ok.txt")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/last.txt")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("in/escaped.txt"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/absolute-%1.txt").arg(QCoreApplication::applicationPid())));
        // One line is logged for each of the two skipped entries.
        QCOMPARE(log.lines().filter(QStringLiteral("An entry that leaves its folder is skipped")).size(), 2);
    }

    void listMasks_data()
    {
        QTest::addColumn<bool>("policy");
        QTest::addColumn<bool>("maskName");
        QTest::addColumn<bool>("maskBirth");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("birth");
        // Both masks are on but the policy is off, and the texts stay clear: the single masks
        // count only under the policy.
        QTest::newRow("clear") << false << true << true << "Doe Jane Ann" << "1990-04-12";
        // A name is masked letter by letter with its spaces kept, so "Doe Jane Ann" becomes groups
        // of three, four and three stars.
        QTest::newRow("names masked") << true << true << false << "*** **** ***" << "1990-04-12";
        // The birth date turns into eight stars although the date has ten characters, so this mask
        // does not follow the text's length.
        QTest::newRow("birth masked") << true << false << true << "Doe Jane Ann" << "********";
    }
    void listMasks()
    {
        QFETCH(bool, policy);
        QFETCH(bool, maskName);
        QFETCH(bool, maskBirth);
        QFETCH(QString, name);
        QFETCH(QString, birth);
        CHubFixture hub(kClosedPort);
        // The settings are changed before the list is filled, as the cell texts are made during
        // the fill.
        auto* privacy = hub.settings()->getSharingSettingData()->getPrivacyPolicy();
        privacy->setUsePrivacyPolicySetting(policy);
        privacy->setUseAnonymizeName(maskName);
        privacy->setUseAnonymizeDateOfBirth(maskBirth);
        CControlitemPatientList item;
        item.fillPatientList(threePatients());
        QTableWidget* table = item.getTable();
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("C1"));
        QCOMPARE(table->item(0, 1)->text(), name);
        QCOMPARE(table->item(0, 2)->text(), birth);
        // A masked birth date has no tool tip, which could otherwise give away the date; a clear
        // one has a tool tip.
        QCOMPARE(table->item(0, 2)->toolTip().isEmpty(), birth == QLatin1String("********"));
        QCOMPARE(table->rowHeight(0), 24);
    }

    // A name that does not fit its column takes two lines of its row, one
    // that fits keeps one, also right at the column's edge and in scripts
    // whose width only a whole measure tells.
    void listRowHeights_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("edge"); // 0: as given; 1: the longest that fits; 2: one letter more
        QTest::addColumn<bool>("twoLines");
        QTest::addColumn<bool>("otherFont");
        QTest::newRow("short") << "Min" << 0 << false << false;
        QTest::newRow("long") << "Maria Fernanda Josefina Alessandra" << 0 << true << false;
        QTest::newRow("just fits") << "Wolf" << 1 << false << false;
        QTest::newRow("one letter over") << "Wolf" << 2 << true << false;
        QTest::newRow("narrow letters just fit") << "Ilj" << 1 << false << false;
        QTest::newRow("narrow letters over") << "Ilj" << 2 << true << false;
        QTest::newRow("short Hangul") << QString::fromUtf8("\xeb\xaf\xbc\xec\xa4\x80") << 0 << false << true;
        QTest::newRow("long Hangul") << QString::fromUtf8("\xeb\xaf\xbc\xec\xa4\x80").repeated(12) << 0 << true << true;
        QTest::newRow("Hangul one letter over") << QString::fromUtf8("\xeb\xaf\xbc\xec\xa4\x80") << 2 << true << true;
        QTest::newRow("combining marks") << QString::fromUtf8("e\xcc\x81").repeated(40) << 0 << true << false;
    }
    void listRowHeights()
    {
        QFETCH(QString, first);
        QFETCH(int, edge);
        QFETCH(bool, twoLines);
        QFETCH(bool, otherFont);
        CHubFixture hub(kClosedPort);
        CControlitemPatientList item;
        // The fixed width keeps the name column, and so the place where a name overflows, from
        // depending on a default window size.
        item.resize(282, 800);
        item.show();
        QTableWidget* table = item.getTable();
        // Fills the list with one patient and returns the text of the name cell. That text starts
        // with the last name "Doe", so the widths measured below include it.
        const auto show = [&](const QString& name) {
            item.fillPatientList({{QStringLiteral("C1"), QStringLiteral("Doe"), name, QStringLiteral("1990-04-12")}});
            QCoreApplication::processEvents(); // the columns sized
            return table->item(0, 1)->text();
        };
        // The column gets its width from a filled row, so one fill must come before the room is
        // worked out.
        show(first);
        // The room for text is the column less the style's margin plus one pixel on each side.
        // With a margin of 2, a column of 120 pixels leaves 120 - 2 * 3 = 114.
        const int room =
            table->columnWidth(1) - 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const QFontMetrics metrics(table->font());
        if (edge > 0) {
            // The name grown a letter at a time up to the column's edge.
            QString name = first;
            // The letters of the first name are repeated in turn: "Wolf" has four, so index 4 % 4
            // = 0 adds "W", then 5 % 4 = 1 adds "o". A letter is kept only if the cell text with
            // it still fits, so the loop ends with the longest name that does.
            while (metrics.horizontalAdvance(show(name + first.at(name.size() % first.size()))) <= room)
                name += first.at(name.size() % first.size());
            // Edge 2 adds the very letter that the loop turned down, so the two cases differ by
            // one letter.
            first = edge == 1 ? name : name + first.at(name.size() % first.size());
        }
        // The loop's last try left a name that is too long in the table, so the chosen name must
        // be filled in again before the row is measured.
        const QString shown = show(first);
        // This checks the data row itself: the text must really overflow, or fit, as the row
        // claims. The height expected for two lines is twice the line spacing plus 6, but at least
        // 24: a spacing of 16 gives 38, and one of 8 gives 22 and so 24.
        QCOMPARE(metrics.horizontalAdvance(shown) > room, twoLines);
        // A script drawn in a fallback font may need more for its two lines.
        if (twoLines && otherFont)
            QVERIFY2(table->rowHeight(0) >= qMax(24, 2 * metrics.lineSpacing() + 6), qPrintable(QString::number(table->rowHeight(0))));
        else if (twoLines)
            QCOMPARE(table->rowHeight(0), qMax(24, 2 * metrics.lineSpacing() + 6));
        else
            QCOMPARE(table->rowHeight(0), 24);
        // And the style paints what the row was measured for: a name that
        // two lines hold, whole (a longer one ends with dots).
        if (metrics.horizontalAdvance(shown) < 2 * room - 40) {
            // The check is limited to texts at least 40 pixels short of two full lines, as a break
            // between words can leave part of the first line empty.
            const QStringList cut = ktest::itemTextFindings(table);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        }
    }

    // A name with a part wider than the name column on its own (a family name
    // of two scripts joined by a hyphen, a long name without a break) is
    // broken inside that part and painted whole on the two lines of its row;
    // so is a name whose first line is in a script of a taller font.
    void listNamesOnTwoLinesPaintWhole_data()
    {
        QTest::addColumn<QString>("start"); // before the over-wide part
        QTest::addColumn<QString>("letters"); // the part, cut to a little more than the column holds; or none
        QTest::addColumn<QString>("first");
        // This has no space or hyphen, so it offers no place to break between words.
        const QString dutch = QStringLiteral("Oosterhuisvandenberghevanderlindenkampschoutenhoutkamp");
        QTest::newRow("Latin part") << QString() << dutch << "Mio";
        QTest::newRow("two scripts joined") << QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0-") << dutch << "Ai";
        QTest::newRow("part after a short one") << QStringLiteral("van ") << dutch << "Ai";
        QTest::newRow("accented part") << QString()
                                       << QString::fromUtf8("Szczepa\xC5\x84skawojciechowskakowalczykw\xC3\xB3jcik") << "Ola";
        // There is no over-wide part here: the first line is the start text by itself and the
        // first name follows on the second.
        QTest::newRow("taller first line") << QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E") << QString()
                                           << "Alexandra";
    }
    void listNamesOnTwoLinesPaintWhole()
    {
        QFETCH(QString, start);
        QFETCH(QString, letters);
        QFETCH(QString, first);
        CHubFixture hub(kClosedPort);
        CControlitemPatientList item;
        item.resize(282, 800);
        item.show();
        // The painted cells are examined below, so the window must be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        QTableWidget* table = item.getTable();
        // The columns sized by a row first.
        item.fillPatientList({{QStringLiteral("C1"), QStringLiteral("Doe"), first, QStringLiteral("1990-04-12")}});
        QCoreApplication::processEvents();
        const int room = table->columnWidth(1) - 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const QFontMetrics metrics(table->font());
        // The part grows until it is at least 2 pixels wider than the room: with a room of 114 it
        // stops at the first length that measures 116 or more. With no letters the loop does not
        // run, and the last name is the start text alone.
        int length = 1;
        while (length < letters.size() && metrics.horizontalAdvance(letters.left(length)) < room + 2)
            ++length;
        const QString last = start + letters.left(length);
        item.fillPatientList({{QStringLiteral("C1"), last, first, QStringLiteral("1990-04-12")}});
        QCoreApplication::processEvents();
        const QString name = table->item(0, 1)->text();
        // A condition for the rest of the test: the name is shown unchanged and is short enough
        // for two lines, with an average character to spare. If it fails, the sample text does not
        // suit the font and the painting has not been judged.
        QVERIFY2(name.contains(last) && metrics.horizontalAdvance(name) + metrics.averageCharWidth() < 2 * room,
                 qPrintable(name));
        // The height is a lower bound, as a taller font on one of the lines may need more.
        QVERIFY2(table->rowHeight(0) >= 2 * metrics.lineSpacing() + 6, qPrintable(QString::number(table->rowHeight(0))));
        // The tool tip holds the name as it is, without the line break made for painting.
        QCOMPARE(table->item(0, 1)->toolTip(), name);
        const QStringList cut = ktest::itemTextFindings(table);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // A patient's names and chart number from the server show as text in
    // the list's cells and their tool tips.
    void hostilePatientNames()
    {
        CHubFixture hub(kClosedPort);
        QTemporaryDir folder;
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            // A new item for each name keeps the cells and tool tips of the one before out of the
            // checks.
            CControlitemPatientList item;
            // The name is used as chart number and as last name, so columns 0 and 1 both carry it.
            item.fillPatientList({{row.name, row.name, QStringLiteral("Ann"), QStringLiteral("1990-04-12")}});
            QTableWidget* table = item.getTable();
            QCOMPARE(table->item(0, 0)->text(), row.name);
            // The name cell also holds the first name "Ann", so it contains the text and does not
            // equal it.
            QVERIFY2(table->item(0, 1)->text().contains(row.name), row.tag);
            for (int column = 0; column < 2; ++column) {
                const ktest::SShown tip = ktest::shownText(table->item(0, column)->toolTip());
                // The cell keeps the full text while its tool tip may be cut at the limit, so the
                // expected tip is worked out from the cell's text.
                QVERIFY2(tip.text == ktest::expectedToolTipText(table->item(0, column)->text(), kalvora::kShownToolTipLimit),
                         row.tag);
                // The tip must ask for no resource, such as an image, and must not be read as
                // markup.
                QVERIFY2(tip.resources == 0 && !tip.markup, row.tag);
            }
        }
    }

    void listSelection()
    {
        CHubFixture hub(kClosedPort);
        CControlitemPatientList item;
        item.show();
        QSignalSpy selected(&item, &CControlitemPatientList::signalPatientSelected);
        QSignalSpy none(&item, &CControlitemPatientList::signalPatientNone);
        QTableWidget* table = item.getTable();
        // A list that was never filled shows its empty label. These visibility checks work because
        // the item itself has been shown.
        QVERIFY(item.getEmptyLabel()->isVisible());

        item.setPatientList(threePatients());
        QVERIFY(!item.getEmptyLabel()->isVisible());
        // setPatientList selects nothing while it runs. The first patient is chosen a little later
        // from the event loop, which is why the next check waits.
        QCOMPARE(table->currentRow(), -1);
        QTRY_COMPARE(selected.count(), 1);
        // The signal carries the index of the entry, here 0 for C1.
        QCOMPARE(selected.first().first().toInt(), 0);
        // Another cell of the current row is no new choice; another row is.
        table->setCurrentCell(0, 2);
        QCoreApplication::processEvents();
        QCOMPARE(selected.count(), 1);
        table->setCurrentCell(2, 1);
        QTRY_COMPARE(selected.count(), 2);
        QCOMPARE(selected.last().first().toInt(), 2);

        // Refreshing names reselects the current patient once.
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("C2"));
        // The refresh finds the current patient by chart number. The table is at row 2 and C2 is
        // in row 1, so the refresh moves the selection there and the count goes from 2 to 3.
        hub.patients()->setPatientInfo(patient);
        PatientList renamed = threePatients();
        renamed[1].lastName = QStringLiteral("Lee");
        item.refreshPatientNames(renamed);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Lee Min"));
        QTRY_COMPARE(selected.count(), 3);
        // The second refresh finds row 1 already current, so no choice is told and the patient is
        // not switched again.
        item.refreshPatientNames(renamed);
        QCoreApplication::processEvents();
        QCOMPARE(selected.count(), 3);

        // Rows keep the order of the entries.
        PatientList reversed {threePatients().at(2), threePatients().at(0)};
        item.fillPatientList(reversed);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("C3"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("C1"));

        // The spy may hold signals from the steps above, so it is cleared for the count to start
        // at 0.
        none.clear();
        // An empty list is told at once, without a turn of the event loop.
        item.setPatientList(PatientList());
        QCOMPARE(none.count(), 1);
        QVERIFY(item.getEmptyLabel()->isVisible());
        QCOMPARE(table->rowCount(), 0);

        // Entries without chart numbers leave the table empty too.
        item.setPatientList({{QString(), QStringLiteral("X"), QStringLiteral("Y"), QString()}});
        // A row needs a chart number. This entry has none, so the list ends up like an empty one
        // and the signal comes a second time.
        QVERIFY(item.getEmptyLabel()->isVisible());
        QCOMPARE(none.count(), 2);
    }

    // A choice names the entry its row shows, also where entries without a
    // chart number have no row; it is told after the table has changed its
    // current cell, so a switch that fills the list again (the server's
    // answer to a search meanwhile) does so outside the item view's change.
    void choiceNamesItsEntry()
    {
        CHubFixture hub(kClosedPort);
        // With the automatic choice off, the recorded choices are just those the test makes.
        hub.settings()->getSharingSettingData()->getEnvironment()->setAutomaticallyShowPatientImage(false);
        CControlitemPatientList item;
        item.show();
        QTableWidget* table = item.getTable();
        PatientList withGap = threePatients();
        // Entries and rows now differ: C1 is entry 0 in row 0, the entry without a number is 1 and
        // has no row, C2 is entry 2 in row 1 and C3 is entry 3 in row 2.
        withGap.insert(1, {QString(), QStringLiteral("No"), QStringLiteral("Chart"), QString()});
        item.setPatientList(withGap);
        QCOMPARE(table->rowCount(), 3);
        QList<int> chosen;
        int refilled = 0;
        // The handler fills the list again while the choice is still being told. Entry 3 brings
        // the list without the gap, and any other entry brings back the one with it.
        connect(&item, &CControlitemPatientList::signalPatientSelected, &item, [&](int entry) {
            chosen << entry;
            // What a patient switch's wait may do meanwhile.
            item.fillPatientList(entry == 3 ? threePatients() : withGap);
            ++refilled;
        });
        table->setCurrentCell(2, 0); // C3: entry 3
        QTRY_COMPARE(chosen, QList<int>({3}));
        QCOMPARE(table->rowCount(), 3);
        // The refill clears the current row, so the next setCurrentCell is a real change and is
        // told.
        QCOMPARE(table->currentRow(), -1);
        // The list has no gap now, so row 1 is entry 1. A mapping kept from the earlier fill would
        // have told 2.
        table->setCurrentCell(1, 0); // C2 of the refilled list: entry 1
        QTRY_COMPARE(chosen, QList<int>({3, 1}));
        // A choice the list no longer shows is not told.
        table->setCurrentCell(0, 0);
        // The fill comes before the event loop has run, so the choice of row 0 is still waiting
        // when its row is replaced, and it is dropped although the new row 0 is C1 again.
        item.fillPatientList(threePatients());
        // Something that must not happen cannot be waited for, so the event loop gets a fixed time
        // in which a dropped choice would show.
        QTest::qWait(50);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(refilled, 2);

        // Names are refreshed in the rows of their entries.
        item.fillPatientList(withGap);
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("C3"));
        hub.patients()->setPatientInfo(patient);
        PatientList renamed = withGap;
        // The entry is addressed by its index 3, and its text is then looked for in row 2, since
        // the gap takes no row.
        renamed[3].lastName = QStringLiteral("Bianchi");
        item.refreshPatientNames(renamed);
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Bianchi Sofia"));
        // The choice would be told later from the event loop, so the handler has not yet filled
        // the list again and the row is still current.
        QCOMPARE(table->currentRow(), 2);
    }

    void refreshedColumnsFitTheirTexts()
    {
        CHubFixture hub(kClosedPort);
        CControlitemPatientList item;
        item.resize(282, 300);
        item.show();
        item.fillPatientList(threePatients());
        QTableWidget* table = item.getTable();
        // The columns get their widths after the fill, so the width to compare with is read once
        // there is one.
        QTRY_VERIFY(table->columnWidth(2) > 0);
        const int before = table->columnWidth(2);
        // The columns sized to their contents are held while rows are written,
        // and measure the new texts after.
        PatientList longer = threePatients();
        longer[2].birthDate = QStringLiteral("2012-01-15 (estimated from records)");
        item.refreshPatientNames(longer);
        QCOMPARE(table->item(2, 2)->text(), longer[2].birthDate);
        // The refresh must put the resize mode back. A column left fixed would keep its old width
        // for this and later texts.
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(2), QHeaderView::ResizeToContents);
        // The new width may come with a later event, so the check waits for it.
        QTRY_VERIFY(table->columnWidth(2) > before);
    }

    void listWithoutAutomaticDisplay()
    {
        CHubFixture hub(kClosedPort);
        hub.settings()->getSharingSettingData()->getEnvironment()->setAutomaticallyShowPatientImage(false);
        CControlitemPatientList item;
        QSignalSpy selected(&item, &CControlitemPatientList::signalPatientSelected);
        item.setPatientList(threePatients());
        // The wait outlasts a delayed automatic choice, so a count of 0 means there was none and
        // not that it was still to come.
        QTest::qWait(700);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(item.getTable()->currentRow(), -1);
    }

    void doctorFilter()
    {
        CHubFixture hub(kClosedPort);
        // The capture comes before the item, as the item sends its request without a call from the
        // test and the failure could be logged early.
        CLogCapture log({QStringLiteral("Main")});
        CControlitemDoctor item;
        QComboBox* combo = item.getComboBox();
        // The request to a closed port fails: only "All" and "None".
        QTRY_VERIFY(log.lines().filter(QStringLiteral("CGetDoctors : QNetworkReply::NetworkError")).size() == 1);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("All"));
        QCOMPARE(combo->itemText(1), QStringLiteral("None"));

        QSignalSpy changed(&item, &CControlitemDoctor::signalDoctorChanged);
        // The names are taken as they come, neither sorted nor freed of duplicates: three names
        // and the two fixed entries make five, and "Dr. B" stays ahead of "Dr. A".
        item.fillDoctorList({QStringLiteral("Dr. B"), QStringLiteral("Dr. A"), QStringLiteral("Dr. B")});
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->itemText(1), QStringLiteral("Dr. B"));
        item.selectDoctor(QStringLiteral("Dr. A"), eDoctorAccountName);
        QCOMPARE(combo->currentText(), QStringLiteral("Dr. A"));
        QString name;
        // No kind has the value -1, so the check below shows that the call has set it.
        int kind = -1;
        item.getDoctorSelection(name, kind);
        QCOMPARE(name, QStringLiteral("Dr. A"));
        QCOMPARE(kind, int(eDoctorAccountName));
        // A refill keeps the choice while the server still lists it.
        item.fillDoctorList({QStringLiteral("Dr. A")});
        QCOMPARE(combo->currentText(), QStringLiteral("Dr. A"));
        // The chosen doctor is gone from the new names, so the choice falls back to "All".
        item.fillDoctorList({QStringLiteral("Dr. C")});
        QCOMPARE(combo->currentText(), QStringLiteral("All"));
        // A name that is not in the list selects "All" and adds no entry.
        item.selectDoctor(QStringLiteral("Dr. Unknown"), eDoctorAccountName);
        QCOMPARE(combo->currentText(), QStringLiteral("All"));
        // "None" is chosen by its kind, with no name, and is read back in the same way.
        item.selectDoctor(QString(), eDoctorAccountNone);
        QCOMPARE(combo->currentText(), QStringLiteral("None"));
        item.getDoctorSelection(name, kind);
        QVERIFY(name.isEmpty());
        QCOMPARE(kind, int(eDoctorAccountNone));
        // Selections made by code and the refills so far are silent, even where they changed the
        // entry.
        QCOMPARE(changed.count(), 0);

        // A doctor's own account is the default, announced once when it changes the entry.
        hub.account()->setUserGrade(QStringLiteral("D"));
        hub.account()->setUserID(QStringLiteral("Dr. C"));
        // The default is asked for before the fill, because the account's name can be selected
        // only once it is in the list.
        item.setSelectDefaultOnFill(true);
        item.fillDoctorList({QStringLiteral("Dr. A"), QStringLiteral("Dr. C")});
        QCOMPARE(combo->currentText(), QStringLiteral("Dr. C"));
        QCOMPARE(changed.count(), 1);
        // This account is not among the names, so the default ends at "All".
        hub.account()->setUserID(QStringLiteral("Dr. Z"));
        item.setSelectDefaultOnFill(true);
        item.fillDoctorList({QStringLiteral("Dr. A")});
        QCOMPARE(combo->currentText(), QStringLiteral("All"));
        // A user's choice is announced and freezes the item briefly.
        QTest::qWait(600);
        // The count is cleared after the wait, so signals from the fills above are not taken for
        // the user's choice.
        changed.clear();
        // The signal is sent directly, as a combo box sends it for a user's choice and not for one
        // made by code. Entry 1 is "Dr. A", the first name after "All".
        combo->activated(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("Dr. A"));
        // The item is disabled as soon as the choice is told and comes back on its own, which the
        // next check waits for.
        QVERIFY(!item.isEnabled());
        QTRY_VERIFY(item.isEnabled());
    }

    void searchItem()
    {
        CHubFixture hub(kClosedPort);
        CControlitemSearch item;
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        QSignalSpy search(&item, &CControlitemSearch::signalSearch);
        // The button is found by its object name, so the name set in the item must stay the same
        // as here.
        auto* button = item.findChild<QPushButton*>(QStringLiteral("btnControlSearch"));
        button->click();
        button->click(); // hits a disabled button
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.first().first().toString(), QString());
        // The item must be enabled again before the key press below, as a disabled widget does not
        // take keys.
        QTRY_VERIFY(item.isEnabled());
        item.getSearchField()->setText(QStringLiteral("  Doe "));
        QTest::keyClick(item.getSearchField(), Qt::Key_Return);
        QCOMPARE(search.count(), 2);
        // The text is handed on as typed, with its spaces: trimming is left to the receiver.
        QCOMPARE(search.last().first().toString(), QStringLiteral("  Doe "));
        auto* keyboard = item.getSearchField()->findChild<QPushButton*>(QStringLiteral("ic_keyboard"));
        QVERIFY(keyboard && keyboard->isVisible());
        // The right margin keeps typed text from running under the button: one 24 pixels wide
        // needs a margin of at least 30.
        QVERIFY(item.getSearchField()->textMargins().right() >= keyboard->width() + 6);
        // The keyboard button starts the keyboard; Return closes it and still searches.
        QTemporaryDir dir;
        // The variable must be set before the click, since a process receives its environment when
        // it starts.
        qputenv("KALVORA_STUB_PID_FILE", QFile::encodeName(dir.filePath(QStringLiteral("pids"))));
        // The search by Return has disabled the item as well, and a click on a disabled button
        // does nothing.
        QTRY_VERIFY(item.isEnabled());
        keyboard->click();
        QVERIFY(item.getScreenKeyboard()->isRunning());
        // One key press does both: the keyboard is closed by the time it returns, and the search
        // count goes from 2 to 3.
        QTest::keyClick(item.getSearchField(), Qt::Key_Return);
        QVERIFY(!item.getScreenKeyboard()->isRunning());
        QCOMPARE(search.count(), 3);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it; without that the test would not link.
KALVORA_TEST_MAIN(TestPatientItems)
#include "test_patientitems.moc"
