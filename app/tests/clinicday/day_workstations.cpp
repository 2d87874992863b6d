// Scenario: two workstations of one clinic on K0001's first cephalogram. The
// second workstation is a driver of its own (runscenario.py --beside): its
// own run folder, program folder and settings, on this run's imaging server
// stand-in. It draws a length and leaves the tab while this workstation's
// analysis tab (or viewer) stays open on the same image. Judged by the tag
// the server's file store holds and by the lengths each view shows.

#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineF>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

using namespace clinicday;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kTagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
const QString kVisit = QStringLiteral("Initial : 2024-02-01 (Class I/VA)");

// Lengths in the cephalogram's pixels, apart from each other: the other
// workstation's on the left, this one's on the right.
const QVector<QLineF>& otherLengths()
{
    static const QVector<QLineF> lines {{60, 60, 160, 80}, {60, 120, 160, 140}, {60, 180, 160, 200}};
    return lines;
}
const QVector<QLineF>& ownLengths()
{
    static const QVector<QLineF> lines {{300, 60, 420, 80}, {300, 120, 420, 140}, {300, 180, 420, 200}};
    return lines;
}

QString text(QVector<QLineF> lines)
{
    std::sort(lines.begin(), lines.end(), [](const QLineF& a, const QLineF& b) {
        return qMakePair(a.y1(), a.x1()) < qMakePair(b.y1(), b.x1());
    });
    QStringList out;
    for (const QLineF& line : qAsConst(lines))
        out << QStringLiteral("%1,%2-%3,%4")
                   .arg(qRound(line.x1()))
                   .arg(qRound(line.y1()))
                   .arg(qRound(line.x2()))
                   .arg(qRound(line.y2()));
    return out.join(QLatin1Char(' '));
}


QString storedLengths() { return text(tagLengths(storedFile(kTagFile))); }

// Clicks the button of that text of the next message box; keeps its text.
std::function<bool(QWidget*)> answer(const QString& button, QStringList* asked)
{
    return [button, asked](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        for (QAbstractButton* one : box->buttonBox()->buttons())
            if (one->text() == button && one->isVisible()) {
                *asked << box->textLabel()->text();
                QTimer::singleShot(0, one, [one] { QTest::mouseClick(one, Qt::LeftButton); });
                return true;
            }
        *asked << QStringLiteral("(no %1 in: %2)").arg(button, box->textLabel()->text());
        return false;
    };
}

} // namespace

class TestDayWorkstations : public CClinicDay
{
    Q_OBJECT

    // The tab this workstation works on.
    QString m_tab = QStringLiteral("Analysis");
    viewdeck::CWidget* m_widget = nullptr;
    QWidget* m_page = nullptr;

    viewdeck::CView2D* cephView() const
    {
        return m_widget ? qobject_cast<viewdeck::CView2D*>(m_widget->selectedView()) : nullptr;
    }
    QString shownLengths() const
    {
        QVector<QLineF> lines;
        for (const viewdeck::SOverlayInfo& length : lengthsOn(cephView(), kCeph))
            lines << QLineF(length.points.at(0).toPointF(), length.points.at(1).toPointF());
        return text(lines);
    }

    void openTheCephalogram()
    {
        if (m_tab == QLatin1String("Analysis")) {
            m_page = analysisTabOn(QStringLiteral("K0001"), kVisit);
            QVERIFY(m_page);
            m_widget = m_page->findChild<viewdeck::CWidget*>();
            QVERIFY(m_widget);
        } else {
            QVERIFY(openVisit(m_tab, QStringLiteral("K0001"), kVisit));
            m_page = m_tabs->page(m_tab);
            m_widget = viewWidgetOf(m_tab);
            selectTheCephalogram();
        }
        QVERIFY(cephView() && cephView()->getImages().contains(kCeph));
    }

    // The viewer's view of the cephalogram selected by a click on it.
    void selectTheCephalogram()
    {
        viewdeck::CView2D* view = viewShowing(kCeph, m_tab);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(m_widget, view, kCeph, QPointF(20, 20)).x() >= 0, 20000);
        m_tabs->settled(m_tab);
        CViewPointer(m_widget).click(pictureOnScreen(m_widget, view, kCeph, QPointF(20, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(m_widget->selectedView() == view, 5000);
    }

    // A length drawn with the tool bar's Length tool.
    void drawLength(const QLineF& line)
    {
        QAbstractButton* tool = toolButton(m_page, QStringLiteral("Length"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        CViewPointer pointer(m_widget);
        for (const QPointF& point : {line.p1(), line.p2()}) {
            QTest::qWait(600);
            pointer.click(pictureOnScreen(m_widget, cephView(), kCeph, point));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(shownLengths().contains(text({line})), qPrintable(shownLengths()), 10000);
    }

    void reenterTheTab()
    {
        QVERIFY(m_tabs->openTab(m_tab));
        m_tabs->settled(m_tab);
        if (m_tab != QLatin1String("Analysis"))
            selectTheCephalogram();
    }

    // The tab left with a length drawn since another workstation stored the
    // tag: asked once, answered by that button. The viewer may store the
    // length as it is drawn: then the question comes with the drawing.
    void leaveAnswering(const QString& button, const QLineF* drawn = nullptr)
    {
        QStringList asked;
        m_modals->expect(answer(button, &asked));
        if (drawn) {
            drawLength(*drawn);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 60000);
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(asked.size() == 1 && asked.first().contains(QLatin1String("another workstation")),
                 qPrintable(asked.join(QLatin1Char('|'))));
    }

    // The other workstation's phase, run while this program runs; its verdict.
    void otherWorkstation(int length)
    {
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KALVORA_DAY_LENGTH"), QString::number(length));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString source = qEnvironmentVariable("KALVORA_SOURCE_DIR");
        other.start(QStringLiteral("/usr/bin/python3"),
                    {source + QStringLiteral("/app/tests/clinicday/runscenario.py"), QStringLiteral("--beside"),
                     runFolder(), source, qEnvironmentVariable("KALVORA_DAY_BUILD"),
                     QStringLiteral("otherWorkstationDrawsLength")});
        QVERIFY(other.waitForStarted(30000));
        // This program goes on meanwhile, as a workstation left open does.
        QTRY_VERIFY_WITH_TIMEOUT(other.state() == QProcess::NotRunning, 900000);
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0,
                 "the other workstation's phase failed");
    }

private slots:
    // The other workstation: K0001's cephalogram shows the server's tag; the
    // length of KALVORA_DAY_LENGTH drawn and the tab left: it is stored with
    // no question, as nobody else wrote meanwhile.
    void otherWorkstationDrawsLength()
    {
        bool known = false;
        const int index = qEnvironmentVariableIntValue("KALVORA_DAY_LENGTH", &known);
        QVERIFY(known && index >= 0 && index < otherLengths().size());
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QVector<QLineF> before = tagLengths(storedFile(kTagFile));
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(before), 10000);
        drawLength(otherLengths().at(index));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(storedLengths(), text(before + QVector<QLineF> {otherLengths().at(index)}));
    }

    // This workstation's analysis tab stays on K0001's cephalogram while the
    // other workstation stores lengths. Back on the tab it shows the
    // server's tag; a save of a tag the other workstation stored after it
    // was read here asks, and each answer stores what it says; a save with
    // no other writer in between asks nothing.
    void tabLeftOpenWhileAnotherWorkstationSaves()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), QString());
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));

        // Re-entered after the other workstation's save: its length shows.
        otherWorkstation(0);
        if (QTest::currentTestFailed())
            return;
        const QString first = text({otherLengths().at(0)});
        QCOMPARE(storedLengths(), first);
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), first, 10000);

        // Left open; the other workstation stores again; this one's save asks.
        // Kept: the server keeps the other tag, and the tab shows it.
        otherWorkstation(1);
        if (QTest::currentTestFailed())
            return;
        const QString second = text({otherLengths().at(0), otherLengths().at(1)});
        QCOMPARE(storedLengths(), second);
        drawLength(ownLengths().at(0));
        if (QTest::currentTestFailed())
            return;
        leaveAnswering(QStringLiteral("Keep the Other Tracing"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), second);
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), second, 10000);

        // Again, answered with this workstation's tag: the server holds it.
        otherWorkstation(2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), text({otherLengths().at(0), otherLengths().at(1), otherLengths().at(2)}));
        drawLength(ownLengths().at(1));
        if (QTest::currentTestFailed())
            return;
        const QString mine = text({otherLengths().at(0), otherLengths().at(1), ownLengths().at(1)});
        QCOMPARE(shownLengths(), mine);
        leaveAnswering(QStringLiteral("Replace with Mine"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), mine);

        // Nobody else wrote since: stored with no question.
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), mine, 10000);
        drawLength(ownLengths().at(2));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher watcher;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(storedLengths(), text({otherLengths().at(0), otherLengths().at(1), ownLengths().at(1),
                                        ownLengths().at(2)}));
    }

    // The same on the viewer, which saves the tag through its own page: a
    // length drawn there after the other workstation stored its own asks
    // too; kept, the server and the viewer keep the other one; replaced, the
    // server holds what the viewer showed.
    void viewerLeftOpenWhileAnotherWorkstationSaves()
    {
        m_tab = QStringLiteral("Viewer");
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), QString());
        QCOMPARE(shownLengths(), QString());

        otherWorkstation(0);
        if (QTest::currentTestFailed())
            return;
        const QString first = text({otherLengths().at(0)});
        QCOMPARE(storedLengths(), first);
        leaveAnswering(QStringLiteral("Keep the Other Tracing"), &ownLengths().at(0));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), first);
        reenterTheTab();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), first, 10000);

        otherWorkstation(1);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), text({otherLengths().at(0), otherLengths().at(1)}));
        const QString mine = text({otherLengths().at(0), ownLengths().at(1)});
        leaveAnswering(QStringLiteral("Replace with Mine"), &ownLengths().at(1));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), mine);
    }
};

CLINICDAY_SCENARIOS(TestDayWorkstations)

#include "day_workstations.moc"
