// Scenarios: the profilogram's patient box moved by the mouse, the values of
// an analysis edited in the analysis editor at two clinics, the automatic
// tracing with the cloud tracing service and then without it.

#include "clinicday.h"
#include "appfolders.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QQuickItem>
#include <QRadioButton>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include <signal.h>

using namespace clinicday;

namespace {

// Presses, drags in steps and releases the left button on a widget, as a hand does.
void drag(QWidget* widget, QPoint from, QPoint to)
{
    const auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        QTest::qWait(20);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 8, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Where the patient information box is drawn in the view's widget.
QRect drawnPatientBox(viewdeck::CWidget* widget)
{
    QList<QQuickItem*> items {widget->rootObject()};
    for (int i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    for (QQuickItem* box : qAsConst(items)) {
        if (box->objectName() != QLatin1String("overlayLabel") || !box->isVisible())
            continue;
        auto* label = box->property("lbl").value<QObject*>();
        if (!label || !label->parent() || !label->parent()->inherits("Overlays::TextInfoOverlayImpl"))
            continue;
        return box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).toAlignedRect();
    }
    return {};
}

// The cloud requests of the run, by path, in order.
QStringList cloudRequestPaths()
{
    QFile requests(runFolder() + QStringLiteral("/cloud/requests.log"));
    QStringList paths;
    if (requests.open(QIODevice::ReadOnly))
        for (const QByteArray& line : requests.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                paths << QJsonDocument::fromJson(line).object().value(QStringLiteral("path")).toString();
    return paths;
}

// The cloud tracing's warnings among message texts (its questions are not).
QStringList cloudWarnings(const QStringList& texts)
{
    return texts.filter(QRegularExpression(QStringLiteral(
        "ID or password|not yet available|another location|Failed to connect|timed out|unable to trace|"
        "Failed to upload|could not be kept")));
}

// The run's cloud account: ID and password.
QPair<QString, QString> cloudAccount()
{
    QFile file(runFolder() + QStringLiteral("/cloud/account.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject account = QJsonDocument::fromJson(file.readAll()).object();
    return {account.value(QStringLiteral("email")).toString(), account.value(QStringLiteral("password")).toString()};
}

class TestDayEditorCloud : public CClinicDay
{
    Q_OBJECT

    // K0001's first cephalogram traced with the cloud service from the
    // analysis tab; `signIn` answers the sign-in dialog (none when it must
    // not open). False when the tracing was not stored.
    bool traceK0001(const std::function<void(QWidget*)>& signIn, bool* asked)
    {
        const QString tagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
        QWidget* analysis = analysisTabOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01 (Class I/VA)"));
        auto* trace = analysis ? analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingNimbrel")) : nullptr;
        if (!trace || !trace->isEnabled())
            return false;
        m_modals->expect([signIn, asked](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CNimbrelSigninDialog"))
                return false;
            *asked = true;
            if (signIn) {
                signIn(dialog);
            } else {
                dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
            }
            return true;
        });
        const int traced = cloudRequestPaths().count(QStringLiteral("/v1/lumitrace/request"));
        QTest::mouseClick(trace, Qt::LeftButton);
        const bool done = QTest::qWaitFor(
            [&] { return cloudRequestPaths().count(QStringLiteral("/v1/lumitrace/request")) > traced
                         && storedFile(tagFile).contains("FromNIMBREL=\"true\"") && trace->isEnabled(); },
            90000);
        m_tabs->settled(QStringLiteral("Analysis"));
        return done;
    }

    // The run's cloud account entered on the settings' Service page and
    // tested there, then OK.
    bool enterCloudAccount()
    {
        bool entered = false;
        const bool closed = inSettingsDialog([&](QDialog* dialog) {
            // The demo workstation keeps its settings on the server, where the
            // pages are read-only: the user makes them local first.
            if (auto* local = dialog->findChild<QRadioButton*>(QStringLiteral("rdoSetEnvironLocal")))
                if (local->isEnabled() && !local->isChecked())
                    local->click();
            if (auto* service = dialog->findChild<QPushButton*>(QStringLiteral("btnSettingCategoryService")))
                QTest::mouseClick(service, Qt::LeftButton);
            auto* id = dialog->findChild<QLineEdit*>(QStringLiteral("edtSetNimbrelID"));
            auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("edtSetNimbrelPassword"));
            auto* test = dialog->findChild<QPushButton*>(QStringLiteral("btnSetNimbrelTest"));
            QFile file(runFolder() + QStringLiteral("/cloud/account.json"));
            if (id && password && test && test->isEnabled() && file.open(QIODevice::ReadOnly)) {
                const QJsonObject account = QJsonDocument::fromJson(file.readAll()).object();
                id->setText(account.value(QStringLiteral("email")).toString());
                password->setText(account.value(QStringLiteral("password")).toString());
                QTest::mouseClick(test, Qt::LeftButton);
                entered = true;
            }
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        });
        return closed && entered;
    }

private slots:
    // Profilogram: K0002's patient box dragged by the mouse on the view,
    // then the tab left: the stored tag differs from before only in the
    // box's place.
    void profilogramPatientBoxMoved()
    {
        const QString tagFile = QStringLiteral("OTG/20231114_0001_rs20231114_1.kavrtag");
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->shownOnTab(QStringLiteral("Profilogram"));
        QWidget* page = m_tabs->page(QStringLiteral("Profilogram"));
        QStringList visits;
        QString visit;
        for (QComboBox* box : page->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
            for (int i = 0; i < box->count(); ++i) {
                visits << box->itemText(i);
                if (box->itemText(i).contains(QLatin1String("2023-11-14")))
                    visit = box->itemText(i);
            }
        QVERIFY2(!visit.isEmpty(), qPrintable(visits.join(QLatin1Char('|'))));
        QVERIFY(m_tabs->pick(QStringLiteral("Profilogram"), QStringLiteral("cmbControlRecordset"), visit));
        m_tabs->settled(QStringLiteral("Profilogram"));
        const QByteArray before = storedFile(tagFile);
        QVERIFY2(before.contains("<PatientInfo"), qPrintable(tagFile));
        const QMap<QString, QByteArray> stored = serverFiles();
        const int from = requestCount();

        viewdeck::CWidget* widget = nullptr;
        viewdeck::CView2D* view = nullptr;
        for (viewdeck::CWidget* each : page->findChildren<viewdeck::CWidget*>())
            if (each->isVisible())
                for (viewdeck::CView* one : each->views())
                    if (auto* shown = qobject_cast<viewdeck::CView2D*>(one))
                        if (!shown->getImages().isEmpty()) {
                            widget = each;
                            view = shown;
                        }
        QVERIFY2(view, "no image on the profilogram view");
        const QVector<QVector2D> placed = view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString()).points;
        QVERIFY(!placed.isEmpty());
        QRect box;
        QVERIFY2(QTest::qWaitFor([&] { return !(box = drawnPatientBox(widget)).isEmpty(); }, 10000),
                 "the patient box is not drawn");
        // Below its middle: at the image's corner the box's upper half lies
        // under the view's top information line, where a press misses it.
        const QPoint grip = box.center() + QPoint(0, box.height() / 4);
        const QPoint offset(90, 60);
        drag(widget, grip, grip + offset);
        QTRY_VERIFY2_WITH_TIMEOUT(drawnPatientBox(widget).center() != grip, "the box did not follow the mouse", 5000);
        const QVector<QVector2D> moved = view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString()).points;
        QVERIFY(!moved.isEmpty());
        QVERIFY(moved.first().x() > placed.first().x() && moved.first().y() > placed.first().y());

        m_tabs->shownOnTab(QStringLiteral("Patient"));
        QTRY_VERIFY_WITH_TIMEOUT(storedFile(tagFile) != before, 30000);
        const QByteArray after = storedFile(tagFile);
        const QStringList was = xmlEntries(before);
        const QStringList now = xmlEntries(after);
        const QStringList gone = without(was, now);
        QStringList added = without(now, was);
        // The writer writes every attribute of a text box; one the stored
        // box lacked comes with the value it is read as when absent.
        added.erase(std::remove_if(added.begin(), added.end(),
                                   [&](const QString& entry) {
                                       const QString name = entry.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
                                       const QString value = entry.section(QLatin1Char('='), 1);
                                       return (value.isEmpty() || value == QLatin1String("0"))
                                              && was.filter(QRegularExpression(
                                                     QLatin1Char('^') + QRegularExpression::escape(name))).isEmpty();
                                   }),
                    added.end());
        const QString box0 = QStringLiteral("Annotations/PatientInfo@");
        QStringList names;
        for (const QString& entry : gone + added)
            names << entry.section(QLatin1Char('='), 0, 0).section(QLatin1Char('/'), -2);
        names.removeDuplicates();
        names.sort();
        QCOMPARE(names.join(QLatin1Char(' ')), QStringLiteral("Annotations/PatientInfo@Left Annotations/PatientInfo@Top"));
        QCOMPARE(gone.size(), 2);
        QCOMPARE(added.size(), 2);
        const auto value = [](const QStringList& entries, const QString& name) {
            for (const QString& entry : entries)
                if (entry.section(QLatin1Char('='), 0, 0).endsWith(name))
                    return entry.section(QLatin1Char('='), 1).toDouble();
            return qQNaN();
        };
        QVERIFY(value(added, box0 + QLatin1String("Left")) > value(gone, box0 + QLatin1String("Left")));
        QVERIFY(value(added, box0 + QLatin1String("Top")) > value(gone, box0 + QLatin1String("Top")));

        QStringList changed = differingFiles(stored, serverFiles());
        changed.removeAll(tagFile);
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        // One upload, of that tag; the rest are queries.
        QStringList sent = changing(from);
        sent.removeAll(QStringLiteral("POST /api/v1/fs/filesbychartno"));
        sent.removeAll(QStringLiteral("PUT /api/v1/x9ds/patientsbychartnoforrecentlyviewed"));
        QCOMPARE(sent, QStringList {QStringLiteral("POST /api/v1/fs/filesforupdate")});
        for (const QJsonObject& request : requestsSince(from))
            if (request.value(QStringLiteral("path")).toString() == QLatin1String("/api/v1/fs/filesforupdate"))
                QCOMPARE(request.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString(),
                         tagFile.section(QLatin1Char('/'), 1));
    }

    // Analysis editor, after each clinic's editor scenario (run from
    // day_editor_program.cpp): K0002's demo tracing on the analysis tab with
    // the analysis that holds the measurement added in the editor. The
    // values shown at the first clinic are kept; the second clinic, which
    // imported the analysis, shows the same values.
    void analysisValuesShown()
    {
        QFile chosen(runFolder() + QStringLiteral("/day-analysis.txt"));
        QVERIFY(chosen.open(QIODevice::ReadOnly));
        const QString label = QString::fromUtf8(chosen.readAll());
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->shownOnTab(QStringLiteral("Analysis"));
        // The traced visit.
        QWidget* page = m_tabs->page(QStringLiteral("Analysis"));
        QString visit;
        for (QComboBox* box : page->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
            for (int i = 0; i < box->count(); ++i)
                if (box->itemText(i).contains(QLatin1String("2024-03-05")))
                    visit = box->itemText(i);
        QVERIFY(m_tabs->pick(QStringLiteral("Analysis"), QStringLiteral("cmbControlRecordset"), visit));
        m_tabs->settled(QStringLiteral("Analysis"));
        QStringList offered;
        for (QComboBox* box : page->findChildren<QComboBox*>(QStringLiteral("cmbControlAnalysis")))
            for (int i = 0; i < box->count(); ++i)
                offered << box->itemText(i);
        QVERIFY2(m_tabs->pick(QStringLiteral("Analysis"), QStringLiteral("cmbControlAnalysis"), label),
                 qPrintable(offered.join(QLatin1Char('|'))));
        const QStringList values = m_tabs->settled(QStringLiteral("Analysis")).filter(QRegularExpression(QStringLiteral("^overlay:")));
        const QStringList added = values.filter(QStringLiteral("overlay:Day S-N-Pog="));
        QVERIFY2(!added.isEmpty(), qPrintable(values.join(QLatin1Char('\n'))));
        // The angle at N from S to Pogonion, from the stored tracing.
        QMap<QString, QPointF> at;
        QXmlStreamReader xml(storedFile(QStringLiteral("OTG/20240305_0001_rs20240305_1.kavrtag")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Landmark"))
                at.insert(xml.attributes().value(QStringLiteral("Name")).toString(),
                          QPointF(xml.attributes().value(QStringLiteral("X")).toDouble(),
                                  xml.attributes().value(QStringLiteral("Y")).toDouble()));
        QVERIFY(at.contains(QStringLiteral("S")) && at.contains(QStringLiteral("N")) && at.contains(QStringLiteral("Pogonion")));
        const QPointF u = at.value(QStringLiteral("S")) - at.value(QStringLiteral("N"));
        const QPointF v = at.value(QStringLiteral("Pogonion")) - at.value(QStringLiteral("N"));
        const double angle = std::acos(QPointF::dotProduct(u, v) / std::hypot(u.x(), u.y()) / std::hypot(v.x(), v.y()))
                             * 180.0 / M_PI;
        for (const QString& shown : added)
            QVERIFY2(std::abs(shown.section(QLatin1Char('='), 1).toDouble() - angle) < 0.006,
                     qPrintable(QStringLiteral("%1, geometry gives %2").arg(shown).arg(angle, 0, 'f', 3)));

        QFile kept(qEnvironmentVariable("KALVORA_DAY_SHARED") + QStringLiteral("/values.txt"));
        if (!kept.exists()) {
            QVERIFY(kept.open(QIODevice::WriteOnly));
            kept.write(values.join(QLatin1Char('\n')).toUtf8());
            return;
        }
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(values, QString::fromUtf8(kept.readAll()).split(QLatin1Char('\n')));
    }

    // Cloud tracing, first start, no account stored: the sign-in dialog
    // opens at once, with no refusal before it; the account entered there
    // with "Remember me" signs in and traces, and is kept in the sharing
    // setting file (the password enciphered) and in the server's copy of it.
    void cloudAccountRemembered()
    {
        CMessageBoxWatcher answers;
        const QPair<QString, QString> account = cloudAccount();
        QVERIFY(!account.first.isEmpty() && !account.second.isEmpty());
        QStringList beforeDialog;
        bool asked = false;
        const bool traced = traceK0001(
            [&](QWidget* dialog) {
                beforeDialog = answers.texts;
                dialog->findChild<QLineEdit*>(QStringLiteral("edtNimbrelSigninID"))->setText(account.first);
                dialog->findChild<QLineEdit*>(QStringLiteral("edtNimbrelSigninPassword"))->setText(account.second);
                dialog->findChild<QCheckBox*>(QStringLiteral("chkNimbrelUserRemeber"))->setChecked(true);
                dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            },
            &asked);
        QVERIFY(asked);
        // (The tracing's own question on the visit's simulation may come first.)
        QVERIFY2(cloudWarnings(beforeDialog).isEmpty(), qPrintable(beforeDialog.join(QLatin1Char('\n'))));
        QVERIFY(traced);
        QVERIFY2(cloudWarnings(answers.texts).isEmpty(), qPrintable(answers.texts.join('\n')));
        // One log-in: the dialog's.
        QCOMPARE(cloudRequestPaths().count(QStringLiteral("/v1/auth/login")), 1);

        QFile local(kalvora::getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml"));
        QVERIFY(local.open(QIODevice::ReadOnly));
        const QByteArray kept = local.readAll();
        QVERIFY2(kept.contains("<ID>" + account.first.toUtf8() + "</ID>"), kept.constData());
        QVERIFY(!kept.contains(account.second.toUtf8()));
        QStringList copies;
        const QMap<QString, QByteArray> stored = serverFiles();
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            if (it.key().endsWith(QLatin1String("/KalvoraSharingSetting.xml")))
                copies << it.key();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(stored.value(copies.first()), QCryptographicHash::hash(kept, QCryptographicHash::Sha256));
    }
    // After the restart: the remembered account signs in without asking.
    void cloudTracedWithTheRememberedAccount()
    {
        CMessageBoxWatcher answers;
        const int logIns = cloudRequestPaths().count(QStringLiteral("/v1/auth/login"));
        bool asked = false;
        QVERIFY(traceK0001({}, &asked));
        QVERIFY(!asked);
        QVERIFY2(cloudWarnings(answers.texts).isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(cloudRequestPaths().count(QStringLiteral("/v1/auth/login")), logIns + 1);
    }

    // Cloud tracing, first start: the run's cloud account entered on the
    // settings' Service page and tested there, OK; the workstation made local
    // for it asks for a restart (cloudTracingThenCloudGone).
    void cloudAccountEntered()
    {
        CMessageBoxWatcher answers;
        QVERIFY(enterCloudAccount());
        answers.texts.removeAll(QStringLiteral("Please restart Kalvora to apply the changes."));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));
    }
    // Cloud tracing, after the restart (the installation traces with the
    // cloud service): K0001's first cephalogram traced by the cloud stand-in
    // with the kept account, stored marked automatic, its landmarks where the
    // service placed them. With the service gone, a second run tells the user
    // and leaves the tracing and every other stored file as they were.
    void cloudTracingThenCloudGone()
    {
        const QString tagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
        const QString cloud = runFolder() + QStringLiteral("/cloud");
        CMessageBoxWatcher answers;
        QWidget* analysis = analysisTabOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01 (Class I/VA)"));
        QVERIFY(analysis);
        auto* trace = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingNimbrel"));
        QVERIFY(trace && trace->isEnabled());
        const QByteArray untraced = storedFile(tagFile);
        QVERIFY(!untraced.contains("FromNIMBREL=\"true\""));

        QTest::mouseClick(trace, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(storedFile(tagFile).contains("FromNIMBREL=\"true\""), 90000);
        QTRY_VERIFY_WITH_TIMEOUT(trace->isEnabled(), 30000);
        m_tabs->settled(QStringLiteral("Analysis"));
        QVERIFY2(answers.texts.filter(QStringLiteral("NIMBREL")).isEmpty(), qPrintable(answers.texts.join('\n')));

        // The service traced the image the program put into the object store,
        // byte for byte the server's cephalogram; the bucket keeps no copy of it.
        QFile requests(cloud + QStringLiteral("/requests.log"));
        QVERIFY(requests.open(QIODevice::ReadOnly));
        QString key;
        QString tracedHash;
        for (const QByteArray& line : requests.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("path")).toString() == QLatin1String("/v1/lumitrace/request")) {
                key = entry.value(QStringLiteral("body")).toObject().value(QStringLiteral("bucket")).toString()
                      + QLatin1Char('/')
                      + entry.value(QStringLiteral("body")).toObject().value(QStringLiteral("keyname")).toString();
                tracedHash = entry.value(QStringLiteral("objectSha256")).toString();
            }
        }
        QVERIFY2(!key.isEmpty() && !tracedHash.isEmpty(), qPrintable(key));
        QVERIFY2(!QFileInfo::exists(cloud + QStringLiteral("/store/") + key), qPrintable(key));
        // "<prefix>/<session>_<image file name>": the picture the program
        // made of the cephalogram for the service, found by name and content.
        const QString imageName = key.section(QLatin1Char('/'), -1).section(QLatin1Char('_'), 1);
        QString traced;
        QDirIterator files(runFolder(), {imageName}, QDir::Files, QDirIterator::Subdirectories);
        while (traced.isEmpty() && files.hasNext()) {
            QFile candidate(files.next());
            if (candidate.open(QIODevice::ReadOnly)
                && QCryptographicHash::hash(candidate.readAll(), QCryptographicHash::Sha256).toHex() == tracedHash.toLatin1()
                && !candidate.fileName().startsWith(cloud + QStringLiteral("/store/")))
                traced = candidate.fileName();
        }
        QVERIFY2(!traced.isEmpty(), qPrintable(imageName));
        // The service's points for that image, from its own placement.
        QProcess oracle;
        oracle.setWorkingDirectory(qEnvironmentVariable("KALVORA_SOURCE_DIR") + QStringLiteral("/standins"));
        oracle.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, sys\n"
                                     "from imagingserver import analyses\n"
                                     "from tracingengine import result\n"
                                     "names = [d['name'] for d in analyses.landmark_objects() if d['type'] == 'HL']\n"
                                     "print(json.dumps(result.tracing(sys.argv[1], names)))\n"),
                      traced});
        QVERIFY(oracle.waitForFinished(60000));
        QVERIFY2(oracle.exitCode() == 0, oracle.readAllStandardError().constData());
        const QJsonObject expected = QJsonDocument::fromJson(oracle.readAllStandardOutput()).object();
        QVERIFY(!expected.isEmpty());
        QXmlStreamReader xml(storedFile(tagFile));
        int compared = 0;
        QStringList off;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Landmark")) {
                const QString name = xml.attributes().value(QStringLiteral("Name")).toString();
                if (!expected.contains(name) || xml.attributes().value(QStringLiteral("Type")) == QLatin1String("CL"))
                    continue;
                const QJsonArray at = expected.value(name).toArray();
                const double x = xml.attributes().value(QStringLiteral("X")).toDouble();
                const double y = xml.attributes().value(QStringLiteral("Y")).toDouble();
                ++compared;
                if (std::abs(x - at.at(0).toDouble()) > 0.5 || std::abs(y - at.at(1).toDouble()) > 0.5)
                    off << QStringLiteral("%1 stored at %2,%3, traced at %4,%5")
                               .arg(name).arg(x).arg(y).arg(at.at(0).toDouble()).arg(at.at(1).toDouble());
            }
        QVERIFY2(compared > 5, qPrintable(QString::number(compared)));
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));

        // The service stops.
        QFile port(cloud + QStringLiteral("/cloud-port.json"));
        QVERIFY(port.open(QIODevice::ReadOnly));
        const int pid = QJsonDocument::fromJson(port.readAll()).object().value(QStringLiteral("pid")).toInt();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        const auto ended = [pid] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().split(' ').value(2) == "Z";
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 10000);

        const QByteArray tracing = storedFile(tagFile);
        const QMap<QString, QByteArray> stored = serverFiles();
        const int from = requestCount();
        answers.texts.clear();
        // Asked to sign in again once the service cannot be reached: cancelled.
        m_modals->expect([](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CNimbrelSigninDialog"))
                return false;
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
            return true;
        });
        QTest::mouseClick(trace, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.filter(QStringLiteral("Failed to connect to NIMBREL Web")).isEmpty(), 90000);
        QTRY_VERIFY_WITH_TIMEOUT(trace->isEnabled(), 60000);
        m_tabs->settled(QStringLiteral("Analysis"));
        m_tabs->shownOnTab(QStringLiteral("Patient"));
        // The tracing byte for byte as before the failed run, and every other file too.
        QCOMPARE(storedFile(tagFile), tracing);
        const QStringList changed = differingFiles(stored, serverFiles());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        QStringList sent = changing(from);
        sent.removeAll(QStringLiteral("POST /api/v1/fs/filesbychartno"));
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QLatin1Char('\n'))));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayEditorCloud)

#include "day_editor_cloud.moc"
