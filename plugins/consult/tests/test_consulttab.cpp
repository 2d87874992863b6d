// The Consult tab under Xvfb against the stand-in's demo catalogue: the
// plug-in file, the tab page and its panels, the default layout and its
// failures, the content strip, opening pictures and documents, confined
// paths and the patient search replies.
#include "cbriefing.h"
#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "consultstandin.h"
#include "consulttabfixture.h"
#include "ccontrolitemconsultcart.h"
#include "ccontrolitemconsultcontents.h"
#include "ccontrolitemlayout.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemsearch.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxtabpage.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "crecordsetimagelistwidget.h"
#include "data/recordset/crecordsetdata.h"
#include "programfolders.h"
#include "cpatientselectdialog.h"
#include <QJsonDocument>
#include <QTimer>
#include "view/cview2d.h"
#include "controller/cviewcontroller.h"
#include "cuifxtoolbarex.h"
#include "widget/cwidget.h"

#include "layout/tile.h"

#include <QComboBox>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

class TestConsultTab : public QObject
{
    Q_OBJECT
    CConsultStandin m_standin;

private slots:
    void initTestCase()
    {
        // The refusal set up here is used up by the first patient search, which
        // patientSearchReplies makes. A slot that searched for patients earlier would take it and
        // turn that test's expected failure into a success. If this check fails, QtTest skips the
        // other slots.
        QVERIFY2(m_standin.start({QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                                  QStringLiteral("/api/v1/x9ds/patientsforconditionp2"), QStringLiteral("1")}),
                 qPrintable(m_standin.errorText()));
    }

    void pluginFile()
    {
        // Reading the metadata does not load the library. The IID and class name are therefore
        // checked before any plug-in code runs, and instance() does the loading.
        QPluginLoader loader(QStringLiteral(KALVORA_PLUGIN_DIR) + QStringLiteral("/libConsultPlugin.so"));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CBriefing"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        // The loader keeps one root object per plug-in, so a second call has to return the same
        // pointer and not a new object.
        QCOMPARE(loader.instance(), first);
        // Asked for its own class name, the object returns its own address. Asked for the
        // interface, it may return the address of a base part, so the next check only wants a
        // non-null result.
        QCOMPARE(first->qt_metacast("kalvora::CBriefing"), static_cast<void*>(first));
        QVERIFY(first->qt_metacast("com.velmora.kalvora.IPlugin"));
        QVERIFY(!first->qt_metacast(nullptr));
        auto* plugin = qobject_cast<IPlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Consult"));
    }

    void tabPageAndDefaultLayout()
    {
        // A copy left by an earlier run would be taken from disk, and the count of one layout
        // request below would be zero.
        QFile::remove(getConsultLayoutFolder() + QStringLiteral("/CST_Frame2x2.lay"));
        // The mark has to come before STab is built, because building the tab sends the requests
        // that are checked.
        m_standin.mark();
        {
            // The inner block ends this tab's life before the second tab is built, so the second
            // starts from what is on disk.
            STab tab;
            const QStringList requests = m_standin.requests();
            QCOMPARE(requests.filter(QStringLiteral("/type/LCO/")).size(), 1);
            QVERIFY(requests.contains(QStringLiteral("GET /api/v1/consultds/categories")));
            QVERIFY(QFile::exists(getConsultLayoutFolder() + QStringLiteral("/CST_Frame2x2.lay")));
            QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x2.lay"));
            QCOMPARE(tab.core()->viewWidget()->views().size(), 4);

            // isVisibleTo asks whether the widget would show if the page did, so the answers hold
            // whether or not the page itself is on screen.
            QVERIFY(tab.core()->searchItem()->isVisibleTo(tab.page.data()));
            QVERIFY(!tab.core()->recordsetItem()
                         ->findChild<QWidget*>(QStringLiteral("btnControlRecordsetImport"))
                         ->isVisibleTo(tab.page.data()));
            QVERIFY(!tab.core()->layoutItem()
                         ->findChild<QWidget*>(QStringLiteral("scrollAreaControllPanel"))
                         ->isVisibleTo(tab.page.data()));
            QVERIFY(tab.core()->layoutItem()
                        ->findChild<QPushButton*>(QStringLiteral("btnControlChangeLayout"))
                        ->isVisibleTo(tab.page.data()));
            // The categories fill the combos; the cart filled itself.
            QCOMPARE(tab.core()->contentsItem()->topCombo()->itemText(0), QStringLiteral("My Cases (User)"));
            QVERIFY(tab.core()->cartItem()->list()->count() > 0);

            // Without a patient only SEARCH can be used.
            tab.plugin.activate();
            QVERIFY(tab.core()->searchItem()->isEnabled());
            for (QWidget* w : std::initializer_list<QWidget*> {tab.core()->recordsetItem(), tab.core()->contentsItem(),
                                                               tab.core()->cartItem(), tab.core()->layoutItem(),
                                                               tab.core()->toolBar()})
                QVERIFY(!w->isEnabled());
            CPatientInfo patient;
            patient.setChartNo(QStringLiteral("K0001"));
            m_standin.hub()->patients()->setPatientInfo(patient);
            // The patient was set while the tab was active. Going through deactivate and activate
            // means the checks below prove the state taken on activation, not a live reaction to
            // the patient change.
            tab.plugin.deactivate();
            tab.plugin.activate();
            QVERIFY(tab.core()->cartItem()->isEnabled());
            QVERIFY(tab.core()->toolBar()->isEnabled());
            // The hub is shared by all slots, so the patient must go before another tab is built.
            m_standin.hub()->patients()->clear();
        }
        // On disk now: not fetched again.
        m_standin.mark();
        STab again;
        QCOMPARE(m_standin.requests().filter(QStringLiteral("/type/LCO/")).size(), 0);
        QCOMPARE(again.core()->viewWidget()->views().size(), 4);
    }

    void layoutFailuresKeepTheViews()
    {
        STab tab;
        // These are the view pointers themselves. Comparing the lists later demands the same
        // objects in the same order, so a rebuilt layout with four new views would fail.
        const QList<viewdeck::CView*> before = tab.core()->viewWidget()->views();
        const QString broken = getConsultLayoutFolder() + QStringLiteral("/Broken.lay");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The XML stops inside a tag, so the file exists in the cache but cannot be parsed.
        file.write("<Layout><Item");
        file.close();
        struct SCase { QString name; QString log; };
        const QList<SCase> cases = {
            {QStringLiteral("Missing.lay"), QStringLiteral("Failed to download layout file: Missing.lay")},
            // A cached copy that does not parse is fetched again, never taken as present.
            {QStringLiteral("Broken.lay"), QStringLiteral("Failed to download layout file: Broken.lay")},
            {QStringLiteral("../Outside.lay"), QStringLiteral("Refused the layout name \"../Outside.lay\"")}};
        for (const SCase& c : cases) {
            // A new capture for each case keeps a message from an earlier case from satisfying
            // this one.
            CLogCapture log({QStringLiteral("Consult")});
            m_standin.mark();
            QVERIFY(!tab.core()->loadLayoutByName(c.name));
            QVERIFY2(log.contains(c.log), qPrintable(log.lines().join(QLatin1Char('\n'))));
            QCOMPARE(tab.core()->viewWidget()->views(), before);
            QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x2.lay"));
        }
        // The failed load has to remove the damaged copy too, or it would still be lying in the
        // cache folder.
        QVERIFY(!QFile::exists(broken));
    }

    void contentStripAndOpening()
    {
        // Declared before the tab, so it watches from the tab's construction and is destroyed
        // after it.
        CMessageBoxWatcher boxes;
        STab tab;
        CConsultDtMan* man = CConsultDtMan::getInstance();
        man->requestCategories();
        QSignalSpy ready(man, &CConsultDtMan::signalContentReady);
        man->requestContents(7, 2); // "Orthodontic Tx": a picture and a DICOM file
        // The signal is read straight after the call with no wait, so requestContents must emit it
        // before returning. Argument 0 is the success flag and argument 4 the list of contents.
        QVERIFY(ready.last().at(0).toBool());
        QCOMPARE(ready.last().at(4).value<QVector<SConsultContent>>().size(), 2);
        CContentListWidget* strip = tab.core()->contentStrip();
        QCOMPARE(strip->count(), 2);
        QCOMPARE(strip->item(0)->text(), QStringLiteral("Metal bracket"));
        QCOMPARE(tab.core()->currentCategory().nCategoryId, 7);
        man->requestContents(999, 3); // unknown category: an empty strip, and the user is told
        QCOMPARE(strip->count(), 0);
        QCOMPARE(boxes.texts, QStringList {"Failed to load the consultation contents."});
        boxes.texts.clear();
        // The unknown category emptied the strip. Category 7 is loaded again so that item(0)
        // exists for the double click.
        man->requestContents(7, 2);

        viewdeck::CView* view = tab.selectFirstView();
        QVERIFY(view);
        m_standin.mark();
        tab.core()->slotContentDoubleClicked(strip->item(0));
        QVERIFY(m_standin.requests().contains(QStringLiteral("PUT /api/v1/consultds/contentsbyidforlastaccess")));
        // The selected view is asked for again instead of reusing the earlier pointer, so the
        // checks do not depend on whether opening replaced the view object.
        viewdeck::CView* shown = tab.core()->viewWidget()->selectedView();
        QVERIFY(qobject_cast<viewdeck::CView2D*>(shown));
        QCOMPARE(shown->property("content").value<SConsultContent>().strContentName, QStringLiteral("Metal bracket"));
        QVERIFY(QFile::exists(getConsultFolder() + QStringLiteral("/Metal_bracket.jpg")));

        // Documents go to the desktop's opener as local files; other kinds and
        // escaping paths never. The opener here writes down what it was given.
        QTemporaryDir openerFolder;
        const QString opener = openerFolder.filePath(QStringLiteral("xdg-open"));
        {
            QFile script(opener);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script appends its first argument to a .calls file next to itself. Once a .fail
            // file exists there, it also writes an error to stderr and exits with 3, so the test
            // can switch it to failing while it runs.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.calls\"\n"
                         "if [ -e \"$0.fail\" ]; then echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3; fi\n");
            script.close();
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // Putting the folder first makes this xdg-open win over an installed one, while the rest
        // of PATH still finds other programs. The guard restores PATH on every way out, including
        // the early return of a failed check.
        qputenv("PATH", QFile::encodeName(openerFolder.path()) + ':' + path);
        const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
        // One line per launch. A missing .calls file means the opener has not run yet and gives an
        // empty list.
        const auto opened = [&opener]() {
            QFile calls(opener + QStringLiteral(".calls"));
            return calls.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                                   : QStringList();
        };
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        const QString plan = getConsultFolder() + QStringLiteral("/Treatment_plan.pdf");
        QVERIFY(tab.core()->openContent(content(3, QStringLiteral("Treatment_plan.pdf"))));
        // The opener is a separate process, so its record may appear only after openContent has
        // returned.
        QTRY_COMPARE(opened(), QStringList {plan});
        m_standin.mark();
        CLogCapture log({QStringLiteral("Consult")});
        // Three refusals: a relative path that climbs out, an absolute path, and a kind of file
        // that is not opened. No sysfiles request may follow the mark, so each is turned down
        // before any download.
        QVERIFY(!tab.core()->openContent(content(3, QStringLiteral("../../secret.pdf"))));
        QVERIFY(!tab.core()->openContent(content(3, QStringLiteral("/etc/passwd.pdf"))));
        QVERIFY(!tab.core()->openContent(content(3, QStringLiteral("notes.exe"))));
        QVERIFY(log.contains(QStringLiteral("Refused the content path \"../../secret.pdf\"")));
        QVERIFY(m_standin.requests().filter(QStringLiteral("sysfiles")).isEmpty());
        // An opener that fails: the user is told, and the log says which
        // opener, how it ended and what it said.
        QFile fail(opener + QStringLiteral(".fail"));
        QVERIFY(fail.open(QIODevice::WriteOnly));
        fail.close();
        // Still true although the opener will fail: the result is given before the opener's exit
        // is known, and the failure arrives later as a message box and a log line.
        QVERIFY(tab.core()->openContent(content(3, QStringLiteral("Treatment_plan.pdf"))));
        const QString told = QStringLiteral("The document could not be opened.\nTreatment_plan.pdf\n"
                                            "The program for opening documents said: "
                                            "xdg-open: no method available for opening '%1'")
                                 .arg(plan);
        QTRY_VERIFY2(boxes.texts.contains(told), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        // Passing both values to one arg() call replaces %1 and %2 in a single pass, so a percent
        // sign in the first path cannot be taken for a placeholder.
        QVERIFY2(log.contains(QStringLiteral("Cannot open the document \"Treatment_plan.pdf\": %1 exited with 3: "
                                             "xdg-open: no method available for opening '%2'")
                                  .arg(opener, plan)),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // One launch that worked and one that failed. The script records its argument before it
        // looks for .fail, and the refused paths launched nothing.
        QCOMPARE(opened().size(), 2);
        boxes.texts.removeAll(told);
        // A content missing on the server says so.
        QVERIFY(!tab.core()->openContent(content(3, QStringLiteral("Gone.pdf"), QStringLiteral("Gone"))));
        // Two boxes remain once the opener's message is removed: the refused notes.exe, shown
        // under the name x, and the failed download of Gone.
        QTRY_VERIFY(boxes.texts.size() >= 2);
        QVERIFY(boxes.texts.contains(QStringLiteral("This kind of file cannot be opened here.\nx")));
        QVERIFY(boxes.texts.contains(QStringLiteral("Failed to download the content file.\nGone")));
    }

    void captureSentFromThePatientTab()
    {
        CHubFixture* hub = m_standin.hub();
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        hub->patients()->setPatientInfo(patient);
        hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        // The recordsets and their images are loaded into the hub before the tab exists, so the
        // job below can find its picture there.
        hub->recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& r : hub->recordsets()->getRecordsets())
            hub->recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
        STab tab;
        tab.core()->slotPatientChanged(QStringLiteral("K0001"));
        // Builds the job as another tab would send it, with the parameter as compact JSON. The
        // key's date and seq_no are strings, so "2024-02-01" and "1" must come out as
        // SRecordsetKey(QDate(2024, 2, 1), 1) below.
        auto job = [](const char* type) {
            const QJsonObject key {{"created_date", "2024-02-01"}, {"seq_no", "1"}};
            const QJsonObject info {{"image", "20240201_0002.jpg"}, {"modality", "Photo_Lateral"},
                                    {"vtosto_name", ""}, {"registered_filename", ""}};
            const QJsonObject parameter {{"chart_no", "K0001"}, {"item_type", type}, {"recordset_key", key},
                                         {"item_info", info}};
            SJobItem item;
            item.strComponent = QStringLiteral("Consult");
            item.strCommand = QStringLiteral("open_recordset_item");
            item.strParameter = QString::fromUtf8(QJsonDocument(parameter).toJson(QJsonDocument::Compact));
            return item;
        };
        // Jobs with these item types must leave the layout alone. Only then does the change to
        // CST_Frame2x1.lay below show that captured_image caused it.
        for (const char* ignored : {"image", "Photo_3D"}) {
            tab.core()->slotJobRequested(job(ignored));
            QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x2.lay"));
        }
        tab.core()->slotJobRequested(job("captured_image"));
        QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x1.lay"));
        QCOMPARE(tab.core()->viewWidget()->views().size(), 2);
        viewdeck::CView* view = tab.core()->viewWidget()->selectedView();
        QVERIFY(view);
        QCOMPARE(view->property("recordsetimage").value<CRecordsetImage>().getFileName(),
                 QStringLiteral("20240201_0002.jpg"));
        QCOMPARE(tab.core()->recordsetItem()->getSelectedRecordset().getRecordsetKey(),
                 SRecordsetKey(QDate(2024, 2, 1), 1));
        QVERIFY(tab.core()->imageStrip()->count() > 0);
        hub->patients()->clear();
        hub->recordsets()->clear();
    }

    void toolBarTools()
    {
        STab tab;
        // Set before Grid is pressed, so that the colour read back from each controller can be
        // traced to the setting.
        m_standin.hub()->settings()->getSharingSettingData()->getTools()->getGrid()->setStroke(QStringLiteral("#00ff00"));
        CUIFXToolBarEx* bar = tab.core()->toolBar()->getFirstToolBar();
        const QList<viewdeck::CView*> views = tab.core()->viewWidget()->views();
        QVERIFY(!views.isEmpty());
        CLogCapture log({QStringLiteral("Consult")});
        bar->findAction(CConsultToolBar::ePanning)->trigger();
        for (viewdeck::CView* view : views)
            QVERIFY(controllerOf(view)->panningEnabled());
        // Choosing Zoom has to release Panning, as the two exclude each other. Grid, pressed next,
        // is a switch of its own and leaves Zoom as the checked button.
        bar->findAction(CConsultToolBar::eZoom)->trigger();
        QVERIFY(!bar->isItemChecked(CConsultToolBar::ePanning));
        QCOMPARE(tab.core()->toolBar()->getCheckedButton(), int(CConsultToolBar::eZoom));
        for (viewdeck::CView* view : views)
            QVERIFY(controllerOf(view)->zoomingEnabled());
        bar->findAction(CConsultToolBar::eGrid)->trigger();
        QCOMPARE(tab.core()->toolBar()->getCheckedButton(), int(CConsultToolBar::eZoom)); // Grid is not remembered
        for (viewdeck::CView* view : views) {
            QVERIFY(controllerOf(view)->gridLineEnabled());
            // Only the last six digits are compared, ignoring case, so a leading # or an alpha
            // part makes no difference.
            QVERIFY(controllerOf(view)->gridLineColor().endsWith(QLatin1String("00ff00"), Qt::CaseInsensitive));
        }
        bar->findAction(CConsultToolBar::eResetView)->trigger();
        for (const char* line : {"Panning", "slotPanning(1)", "Zoom", "slotZooming(1)", "Grid", "slotGrid(1)",
                                 "Reset View", "fit to page"})
            QVERIFY2(log.contains(QLatin1String(line)), line);
        tab.plugin.deactivate(); // leaving the tab unchecks every tool
        QVERIFY(!bar->isItemChecked(CConsultToolBar::eZoom));
        QVERIFY(!bar->isItemChecked(CConsultToolBar::eGrid));
    }

    void patientSearchReplies()
    {
        STab tab;
        CModalDriver driver;
        // The expectation must be in place before the search, because a modal message box holds up
        // the call until something answers it.
        driver.expectMessage();
        tab.core()->searchPatients(QStringLiteral("Kim")); // the first search is refused
        QCOMPARE(driver.messageTexts(), QStringList {"Failed to search patients.(9001)"});
        driver.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CPatientSelectDialog*>(widget);
            if (!dialog)
                return false;
            // The zero timer rejects the dialog from the event loop, not from inside this
            // callback. With the dialog as context, the timer is dropped if the dialog goes first.
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return true;
        });
        // Leaves the refused search out of the count, so exactly one body belongs to the search
        // with empty text.
        m_standin.mark();
        tab.core()->searchPatients(QString());
        QVERIFY(!driver.pending());
        const QList<QJsonObject> bodies = m_standin.bodies(QStringLiteral("/api/v1/x9ds/patientsforconditionp2"));
        QCOMPARE(bodies.size(), 1);
        QVERIFY(QJsonDocument(bodies.first()).toJson().contains("1900-01-01T00:00:00"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
KALVORA_TEST_MAIN(TestConsultTab)
#include "test_consulttab.moc"
