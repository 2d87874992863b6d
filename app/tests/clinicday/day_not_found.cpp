// Scenarios: a web server in front of the imaging server answers a read 404
// without the server's JSON error report (no body, its HTML page). That is
// no word of the server's that the file is absent: nothing is made in its
// place, a later save on the image leaves the server's file byte for byte,
// and the user reads that it could not be read.

#include "clinicday.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QtTest>

using namespace clinicday;

namespace {

const QString kVictim = QStringLiteral("K0002");
// Its traced visit: the cephalogram's tag holds landmarks.
const QString kVictimVisit = QStringLiteral("Progress : 2024-09-10");
const QString kVictimCeph = QStringLiteral("20240910_0001.dcm");
const QString kVictimTag = QStringLiteral("OTG/20240910_0001_rs20240910_1.kavrtag");
const QString kOther = QStringLiteral("K0001");

class TestDayNotFound : public CClinicDay
{
    Q_OBJECT

    // The stand-in restarted with `arguments` and the fault log.
    bool restart(const QStringList& arguments)
    {
        if (!stopServer() && !stopServer())
            return false;
        return startServer(arguments + QStringList {QStringLiteral("--fault-log"), faultLog()});
    }

private slots:
    // K0002's traced cephalogram opened on the analysis tab, its tag answered
    // 404 by a web server; its brightness moved, then K0001 chosen: the
    // server's tag is what it was, no tag was sent, the view or a box says
    // the tracing could not be read. Each row is the first read of the tag
    // in this program, so no earlier sight of it holds the tag.
    void tagAnsweredByAWebServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("HTML 404") << QStringLiteral("not-found-html");
        QTest::newRow("bare 404") << QStringLiteral("not-found-bare");
    }
    void tagAnsweredByAWebServer()
    {
        QFETCH(QString, kind);
        const QByteArray before = storedFile(kVictimTag);
        QVERIFY2(before.contains("<Landmark"), "the demo clinic's tag holds no landmarks");
        QVERIFY(restart({QStringLiteral("--hostile-reply"), kind, QStringLiteral("GET"),
                         QStringLiteral("/path/20240910_0001_rs20240910_1\\.kavrtag$")}));
        const int faultsFrom = faultCount();
        const int from = requestCount();
        QStringList told;
        QString shown;
        {
            CMessageBoxWatcher answers;
            QVERIFY(m_tabs->choosePatient(kVictim, QStringLiteral("K000")));
            m_tabs->settled(QStringLiteral("Patient"));
            QVERIFY(openVisit(QStringLiteral("Analysis"), kVictim, kVictimVisit));
            m_tabs->settled(QStringLiteral("Analysis"));
            QWidget* page = m_tabs->page(QStringLiteral("Analysis"));
            QVERIFY(page);
            viewdeck::CView2D* view = viewShowing(kVictimCeph, QStringLiteral("Analysis"));
            QVERIFY(view);
            shown = view->getInfoTextVisible(viewdeck::CView::InfoTopCenter)
                        ? view->getInfoText(viewdeck::CView::InfoTopCenter)
                        : QString();
            auto* host = page->findChild<viewdeck::CWidget*>();
            QVERIFY(host);
            // Brighter by a right-button drag over the picture.
            const float brightness = view->brightness();
            const QPointF at = pictureOnScreen(host, view, kVictimCeph, QPointF(400, 400));
            CViewPointer(host).drag(at, at + QPointF(80, 0), Qt::RightButton);
            qInfo().noquote() << "brightness" << brightness << "->" << view->brightness();
            QVERIFY(m_tabs->choosePatient(kOther, QStringLiteral("K000")));
            m_tabs->settled(QStringLiteral("Patient"));
            told = answers.texts;
        }
        int injected = 0;
        for (const QJsonObject& fault : faultsSince(faultsFrom))
            injected += fault.value(QStringLiteral("kind")).toString() == kind ? 1 : 0;
        const QStringList sent = changing(from);
        qInfo().noquote() << "told:" << told.join(QStringLiteral(" / ")) << "| shown:" << shown << "| sent:"
                          << sent.join(QStringLiteral(", "));
        QVERIFY2(injected > 0, "the stand-in's fault log shows no 404 of the web server");
        QVERIFY2(sent.filter(QStringLiteral("kavrtag")).isEmpty() && sent.filter(QStringLiteral("/OTG")).isEmpty(),
                 qPrintable(sent.join(QStringLiteral(", "))));
        QVERIFY2(storedFile(kVictimTag) == before, "the server's tag changed");
        const QString said = told.join(QLatin1Char(' ')) + QLatin1Char(' ') + shown;
        QVERIFY2(said.contains(QLatin1String("could not be read")), qPrintable(said));
        QVERIFY(restart({}));
        QVERIFY2(storedFile(kVictimTag) == before, "the server's tag changed once the server was back");
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayNotFound)

#include "day_not_found.moc"
