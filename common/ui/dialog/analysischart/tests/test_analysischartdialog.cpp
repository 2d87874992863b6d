// The analysis chart window against the imaging server stand-in's demo
// clinic: K0002's traced lateral cephalogram charted with Steiner, the values
// against our own geometry, the analysis types, the image options and the
// chart image files, keys and closing, the output flows and the upload of the
// chart to the practice-management server.

#include "canalysischartdialog.h"

#include "cchartitemlabel.h"
#include "cchartpage.h"
#include "ccontrolitemanalysistype.h"
#include "ccontrolitemcharttemplate.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "account/caccountinfo.h"
#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "cimageselectdialog.h"
#include "cimagingserverstandin.h"
#include "cpythonstandin.h"
#include "crecordsetlistwidgetitem.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "cplugin.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "settingfile.h"
#include "settingshare.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "tag/ctagfilemanager.h"
#include "transfer/coutbox.h"
#include "tag/ctaginfo.h"

#include "view/cview2d.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <algorithm>

using namespace kalvora;

namespace {

// Chart number the shared fixture stands on. Tests that switch the patient or the recordsets to
// another chart have to come back to it, because open() hands the dialog a recordset title of this
// chart.
const QString kChartNo = QStringLiteral("K0002");
// Names the traced image of the first visit. initTestCase reads its landmarks through this name
// and missingLandmark builds the tag file's name from it, so both work on the same tracing.
const QString kCeph = QStringLiteral("20240305_0001.dcm");

// The angle at the vertex between the rays to a and b, in degrees.
double angleAt(const QVector2D& vertex, const QVector2D& a, const QVector2D& b)
{
    // Both rays start at the vertex, and the result lies between 0 and 180 degrees whichever ray
    // comes first. With the vertex at (0,0), a at (1,0) and b at (0,2) the dot product is 0, the
    // cosine 0 and the angle 90. Neither a nor b may coincide with the vertex, since the lengths
    // are divisors.
    const QVector2D u = a - vertex;
    const QVector2D v = b - vertex;
    const double cosine = double(QVector2D::dotProduct(u, v)) / (double(u.length()) * double(v.length()));
    // Rounding can push the cosine of two nearly parallel rays just past 1, where acos gives NaN.
    // The bound turns 1.0000001 into 1, which reads as 0 degrees.
    return qRadiansToDegrees(std::acos(qBound(-1.0, cosine, 1.0)));
}

// Finds a measurement by its exact, case-sensitive name; the first match wins and an unknown name
// gives null. The result points into the column passed in, so that list has to outlive the pointer
// and stay unchanged while it is used.
const SMeasurementValue* row(const SMeasurementValueList& column, const QString& name)
{
    // Taken by reference, because the address of a loop copy would be dead as soon as the function
    // returned.
    for (const SMeasurementValue& r : column) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

// The texts of the chart labels on the line of the label that reads name.
QStringList chartRow(const CChartManager* manager, const QString& name)
{
    // Pages are searched in order and the first label whose whole text equals the name decides the
    // line. The name itself is left out of the result. An empty list means either that no label
    // reads so or that nothing else stands on its line.
    for (int i = 0; i < manager->pageCount(); ++i) {
        const QList<QGraphicsItem*> items = manager->page(i)->items(Qt::AscendingOrder);
        for (QGraphicsItem* item : items) {
            const auto* label = dynamic_cast<CChartItemLabel*>(item);
            if (!label || label->toPlainText() != name)
                continue;
            QStringList texts;
            for (QGraphicsItem* other : items) {
                const auto* cell = dynamic_cast<CChartItemLabel*>(other);
                // Scene positions make labels under different parent items comparable. Half a unit
                // absorbs rounding in the layout: cells at 120.0 and 120.3 share a line, cells at
                // 120.0 and 121.0 do not.
                if (cell && cell != label && qAbs(cell->scenePos().y() - label->scenePos().y()) < 0.5)
                    texts << cell->toPlainText();
            }
            return texts;
        }
    }
    return {};
}

} // namespace

// Qt Test runs the slots in the order they are declared, on one object. initTestCase loads the
// patient, recordsets and analysis registry once, and the tests open dialogs on that shared state.
// A test that changes the patient, the token, the settings or a static dialog hook therefore has
// to put it back, or the tests after it start from something else.
class TestAnalysisChartDialog : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // The registry is built on this fixture's client. Members are destroyed in reverse order of
    // declaration, so keeping the fixture above the registry lets the registry go first, as
    // cleanupTestCase does explicitly.
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    // Detail-format text of the first visit. It serves twice: as the recordset the dialog is
    // opened with, and as the name under which the view keeps that visit's image and overlays.
    QString m_title;
    // Landmark positions by name, in the tag's own coordinates. Just angles are computed from
    // them, so the unit of the coordinates does not matter.
    QHash<QString, QVector2D> m_landmarks;
    QTemporaryDir m_out;
    // Token the hub's client normally carries. Tests that put a user token in its place set this
    // one again afterwards.
    QString m_clientToken;

    // Builds a dialog on the first visit, with no simulation entry, and prepares it, so callers
    // get it with its chart already made. The caller owns it: the end of the caller's scope
    // destroys the dialog, and several tests use an inner block to have that happen before their
    // checks.
    std::unique_ptr<CAnalysisChartDialog> open(int type, const QString& analysis = QStringLiteral("Steiner"))
    {
        auto dialog = std::make_unique<CAnalysisChartDialog>(type, analysis, m_title, QString(), true, true);
        dialog->prepare();
        return dialog;
    }
    QStringList chartFilesOnDisk() const
    {
        return QDir(getImagesFolder()).entryList({QStringLiteral("CHART_*.bmp")}, QDir::Files);
    }

private slots:
    void initTestCase()
    {
        // Has to run first: the token and the base address used below come from the running
        // server. Its files live under this folder, which later tests read directly to see what
        // was really stored.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_clientToken = m_standin.requestClientToken();
        QVERIFY(!m_clientToken.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), m_clientToken);
        m_registry = std::make_unique<CAnalysisData>(&m_hub->client());
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        // The store is given a bare pointer and the registry stays owned here, so cleanupTestCase
        // clears the store before it deletes the registry.
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        CPatientInfo patient;
        patient.setChartNo(kChartNo);
        patient.setFirstName(QStringLiteral("Min-jun"));
        patient.setLastName(QStringLiteral("Kim"));
        patient.setRace(QStringLiteral("Caucasian")); // the demo norms' race
        patient.setGender(QStringLiteral("M"));
        m_hub->patients()->setPatientInfo(patient);
        kpquellarclient::x9ds::SAccountInfo user;
        user.strAccountName = QStringLiteral("demo");
        user.bDataExport = true;
        m_hub->account()->setLoginedUser(user);
        // The chart number goes in before the load, since the load takes no argument and works for
        // the chart set here. A return of 0 is success.
        m_hub->recordsets()->setChartNo(kChartNo);
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        // The first visit, traced by the demo clinic (K0002 has more visits for other tabs).
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        // An unknown key gives an empty recordset rather than an error, so a demo clinic without
        // this visit is caught here and not by puzzling failures in later tests.
        QVERIFY(!m_hub->recordsets()->getRecordset(key).isEmpty());
        // Images and simulation entries are loaded per visit, apart from the list of recordsets.
        // The image lookup by file name below needs the images to be there.
        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        m_hub->recordsets()->loadRecordsetVTOSTODataListFromServer(key);
        m_title = m_hub->recordsets()->getRecordset(key).toString(CRecordset::eDetailFormat);
        CRecordsetImage image = m_hub->recordsets()->getRecordsetImageByFileName(key, kCeph);
        QVERIFY(image.isTraced());
        QSharedPointer<CTagInfo> tag = image.getKVATag(key, true);
        QVERIFY(tag);
        // The tag keeps several landmark lists; they are flattened into one table. If a name
        // occurs in more than one list, the later position replaces the earlier.
        for (const CTagLandmarkList& list : tag->getLandmarksList()) {
            for (const CTagLandmark& landmark : list.getLandmarks())
                m_landmarks.insert(landmark.getName(), QVector2D(landmark.getX(), landmark.getY()));
        }
        // A lookup of an absent name in a const QHash yields a default vector at (0,0) without
        // complaint, and an angle from it would look like a wrong chart value. Checking two
        // landmarks here shows that the tag was really read.
        QVERIFY(m_landmarks.contains(QStringLiteral("S")) && m_landmarks.contains(QStringLiteral("B-Point")));
        CAnalysisChartManager::setSaveFileDialog(nullptr);
    }
    void cleanupTestCase()
    {
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        // The order matters: the store lets go of the registry, then the registry goes, and the
        // hub whose client it was given goes after it.
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_registry.reset();
        m_hub.reset();
        m_standin.stop();
    }

    // Opening from the analysis tab: type 0, the opener's analysis and the
    // recordset are taken and the chart is built; its values are the
    // geometry's, with the norms, and the CSV carries them.
    void chartOfTheTracing()
    {
        auto dialog = open(0);
        QCOMPARE(dialog->analysisType(), 0);
        QCOMPARE(dialog->modality(), QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(dialog->analysisName(), QStringLiteral("Steiner"));
        QCOMPARE(dialog->chartDataList().size(), 1);
        QVERIFY(dialog->templateName().startsWith(QLatin1String("lateral"), Qt::CaseInsensitive));
        QVERIFY(dialog->chartManager()->pageCount() > 0);
        // There is one column of values per entry of chart data, so a single visit gives one
        // column in the dialog and one in the chart manager.
        QCOMPARE(dialog->chartValues().size(), 1);
        QCOMPARE(dialog->chartManager()->valueLists().size(), 1);

        const auto& p = m_landmarks;
        // The vertex comes first: SNA is the angle at N between the rays to S and to the A-Point,
        // and SNB the same with the B-Point.
        const double sna = angleAt(p["N"], p["S"], p["A-Point"]);
        const double snb = angleAt(p["N"], p["S"], p["B-Point"]);
        struct SExpected
        {
            const char* name = nullptr;
            double value = 0.0;
            float mean = 0.0f;
            float sd = 0.0f;
        };
        // ANB is taken as a difference because angleAt drops the sign. SNA 84 and SNB 80 give 4,
        // while SNA 78 and SNB 80 give -2, which an unsigned angle at N would report as 2.
        const SExpected expected[] = {{"SNA", sna, 82.0f, 2.0f}, {"SNB", snb, 80.0f, 2.0f},
                                      {"ANB", sna - snb, 2.0f, 2.0f}};
        const SMeasurementValueList& column = dialog->chartValues().first();
        for (const SExpected& e : expected) {
            const SMeasurementValue* r = row(column, QLatin1String(e.name));
            QVERIFY2(r, e.name);
            // The chart keeps floats and the geometry here is computed in doubles, so the two are
            // compared within a hundredth of a degree instead of exactly.
            QVERIFY2(qAbs(double(r->value) - e.value) < 0.01, e.name);
            QVERIFY(!r->insufficient && !r->noNorm);
            QCOMPARE(r->mean, e.mean);
            QCOMPARE(r->sd, e.sd);
        }
        // What the tracing cannot give follows the evaluated rows, at 0 and insufficient.
        int firstInsufficient = -1;
        // Once one insufficient row has been seen, the rows after it must be insufficient too.
        // Flags of no, no, yes, yes pass; no, yes, no fails at the third row. A column without
        // insufficient rows passes as well.
        for (int i = 0; i < column.size(); ++i) {
            if (column.at(i).insufficient && firstInsufficient < 0)
                firstInsufficient = i;
            if (firstInsufficient >= 0) {
                QVERIFY(column.at(i).insufficient);
                QCOMPARE(column.at(i).value, 0.0f);
            }
        }
        // Asks for the presence of these rows, whether or not they could be evaluated. It also
        // lets the next loop follow the pointers from row() without a null check.
        for (const char* name : {"SNA", "SNB", "ANB", "SN-OP", "SN-GoGn", "U1-NA", "U1-L1", "Ls-SL", "Li-SL"})
            QVERIFY2(row(column, QLatin1String(name)), name);
        // The soft-tissue landmarks come back from the tag as key points of their profiles.
        for (const char* name : {"Ls-SL", "Li-SL"})
            QVERIFY2(!row(column, QLatin1String(name))->insufficient, name);

        // The chart image: one file of this dialog, the one on the chart.
        const QStringList files = dialog->chartImageFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^CHART_\\d{8}_\\d{9}\\.bmp$")).match(files.first()).hasMatch());
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + files.first()));
        QCOMPARE(dialog->chartManager()->recordsetImageFileName(), files.first());
        // Captured at the paper's size whatever the window, four times over.
        QCOMPARE(QImage(getImagesFolder() + QLatin1Char('/') + files.first()).width(),
                 viewdeck::CView2D::paperLayoutSize(dialog->view2D()->size()).width() * 4);

        // The CSV holds the same numbers.
        const QString csv = m_out.path() + QStringLiteral("/values.csv");
        // The hook takes the place of the file dialog and answers with this path, so the export
        // runs without a user. It is static and applies to later dialogs too, hence the reset
        // right after the export. The path is captured by value, so the hook does not depend on
        // the local string.
        CAnalysisChartManager::setSaveFileDialog(
            [csv](QWidget*, const QString&, const QString&, const QString&) { return csv; });
        dialog->onToolBarEvent(CAnalysisChartToolBar::eExportCsv, 0);
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The expected line is name, mean, deviation and value with two decimals, so a value of
        // 83.456 reads "SNA,82.00,2.00,83.46". The value is taken from the column and not from the
        // geometry: 81.9949 and 81.9951 agree within the tolerance above but print as 81.99 and
        // 82.00.
        for (const SExpected& e : expected) {
            const QString line = QStringLiteral("%1,%2,%3,%4")
                                     .arg(QLatin1String(e.name), QString::number(double(e.mean), 'f', 2),
                                          QString::number(double(e.sd), 'f', 2),
                                          QString::number(double(row(column, QLatin1String(e.name))->value), 'f', 2));
            QVERIFY2(text.contains(line), qPrintable(line));
        }

        // The simulation tables came without being waited for.
        QTRY_VERIFY(!dialog->controlPoints().isEmpty());
        QTRY_VERIFY(!dialog->vtostoSettings().isEmpty());
    }

    // K0002 as the server keeps the record (an Asian patient): the chart
    // draws the norms of the analysis it shows, and no chart is made before
    // the analysis is known.
    void normsOfTheServedPatient()
    {
        const CPatientInfo fixture = m_hub->patients()->getPatientInfo();
        m_hub->patients()->clear();
        QCOMPARE(m_hub->patients()->loadPatientFromServer(kChartNo), 0);
        // Capturing starts before the dialog is opened, because the lines of interest are logged
        // while the chart is being built.
        CLogCapture capture({QStringLiteral("Analysis"), QStringLiteral("CommonModule")});
        auto dialog = open(0);
        // The fixture's patient goes back as soon as the chart exists and before the checks, so a
        // failed check does not leave the served patient to the following tests.
        m_hub->patients()->setPatientInfo(fixture);
        QVERIFY2(capture.lines().filter(QStringLiteral("Can not get analysis")).isEmpty(),
                 qPrintable(capture.lines().join(QLatin1Char('\n'))));
        QCOMPARE(dialog->chartValues().size(), 1);
        const SMeasurementValue* sna = row(dialog->chartValues().first(), QStringLiteral("SNA"));
        QVERIFY(sna && !sna->noNorm);
        // The stored values could carry a norm that the chart does not draw, so the labels on the
        // page are read as well: the mean 82.00 and the deviation 2.00 have to stand on the SNA
        // line.
        const QStringList cells = chartRow(dialog->chartManager(), QStringLiteral("SNA"));
        QVERIFY2(cells.contains(QStringLiteral("82.00")) && cells.contains(QStringLiteral("2.00")),
                 qPrintable(cells.join(QLatin1Char('|'))));
    }

    // The tracing without the upper incisor's tip: U1-NA mm reads
    // "Insufficient" in the chart and has no text on the image, L1-NB mm
    // keeps both.
    void missingLandmark()
    {
        const QString tagName = CTagFileManager::getKVATagFileName(QDate(2024, 3, 5), 1, kCeph);
        const QSharedPointer<CTagInfo> tag = CTagFileManager::readTagFile(tagName);
        QVERIFY(tag);
        // A copy is taken before the tag is cleared, since the lists are needed to fill it again
        // without the one landmark.
        const QVector<CTagLandmarkList> lists = tag->getLandmarksList();
        tag->clearLandmarksList();
        for (const CTagLandmarkList& list : lists) {
            CTagLandmarkList kept;
            // The filtered list is built from nothing, so this flag has to be carried over by hand
            // to keep the rest of the tag as it was.
            kept.setFromNIMBREL(list.getFromNIMBREL());
            for (const CTagLandmark& landmark : list.getLandmarks()) {
                if (landmark.getName() != QLatin1String("Maxilla 1 crown"))
                    kept.addLandmark(landmark);
            }
            tag->addLandmarks(kept);
        }
        // The server's copy comes back for the tests after this one, also after a failed check;
        // the dialog's read kept the planted copy as an unsent edit, which goes too.
        const auto restore = qScopeGuard([&] {
            COutbox::take(COutbox::eTag, tagName);
            QCOMPARE(CTagFileManager::downloadTagFile(tagName), 0);
        });
        QCOMPARE(CTagFileManager::writeTagFile(tag, tagName), 0);
        {
            auto dialog = open(0);
            // value(0) returns a copy, and binding it to the reference keeps that copy alive to
            // the end of the block, so the pointers from row() stay valid. Without any column it
            // gives an empty list, and the check below fails cleanly instead of reading out of
            // range.
            const SMeasurementValueList& column = dialog->chartValues().value(0);
            const SMeasurementValue* missing = row(column, QStringLiteral("U1-NA mm"));
            const SMeasurementValue* shown = row(column, QStringLiteral("L1-NB mm"));
            QVERIFY(missing && missing->insufficient && shown && !shown->insufficient);
            const QStringList upper = chartRow(dialog->chartManager(), QStringLiteral("U1-NA mm"));
            QVERIFY2(upper.contains(QStringLiteral("Insufficient")), qPrintable(upper.join(QLatin1Char('|'))));
            const QStringList lower = chartRow(dialog->chartManager(), QStringLiteral("L1-NB mm"));
            QVERIFY2(!lower.isEmpty() && !lower.contains(QStringLiteral("Insufficient")),
                     qPrintable(lower.join(QLatin1Char('|'))));
            QStringList texts;
            for (const viewdeck::SOverlayInfo& o : dialog->view2D()->getOverlays(m_title)) {
                if (o.type == viewdeck::OverlaySimpleText)
                    texts << o.strName;
            }
            // The second half gives the first its weight: as the text of L1-NB mm is there, texts
            // are being drawn, and the absence of U1-NA mm comes from the landmark taken out.
            QVERIFY2(!texts.contains(QStringLiteral("U1-NA mm")) && texts.contains(QStringLiteral("L1-NB mm")),
                     qPrintable(texts.join(QLatin1Char('|'))));
        }
    }

    // The csv column says whether the export button is enabled for the type, which the model
    // analysis turns off. The PA row expects an empty analysis name although its modality is set.
    void analysisTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("analysis");
        QTest::newRow("lateral") << 0 << "Cephalo_Lateral" << true << "Steiner";
        QTest::newRow("model") << 3 << "ModelPhoto" << false << "Model Analysis";
        QTest::newRow("PA") << 1 << "Cephalo_PA" << true << "";
    }
    void analysisTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, modality);
        QFETCH(bool, csv);
        QFETCH(QString, analysis);
        auto dialog = open(0);
        // Every row starts from the lateral chart and changes the type through the type item, as
        // the running dialog would, instead of opening with the type under test.
        dialog->analysisTypeItem()->selectAnalysisType(type);
        QCOMPARE(dialog->analysisType(), type);
        QCOMPARE(dialog->modality(), modality);
        QCOMPARE(dialog->toolBar()->isButtonEnabled(CAnalysisChartToolBar::eExportCsv), csv);
        QCOMPARE(dialog->analysisName(), analysis);
        // Going back to the lateral type shows that the button follows the type in both
        // directions. That matters for the model row, which had disabled it.
        dialog->analysisTypeItem()->selectAnalysisType(0);
        QVERIFY(dialog->toolBar()->isButtonEnabled(CAnalysisChartToolBar::eExportCsv));
    }

    // From the simulation: the VTO/STO entry is the first chart data even with a
    // recordset title given; K0001's first visit holds "Plan A" and an untraced
    // cephalogram, so its column is the analysis's measurements, all insufficient.
    void simulationEntryFirst()
    {
        // The patient and the recordsets each hold a chart number, and both have to name the same
        // chart. Images and simulation entries are then loaded for each visit of that chart.
        auto useChart = [this](const QString& chartNo) {
            CPatientInfo patient = m_hub->patients()->getPatientInfo();
            patient.setChartNo(chartNo);
            m_hub->patients()->setPatientInfo(patient);
            m_hub->recordsets()->setChartNo(chartNo);
            QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
            for (const CRecordset& r : m_hub->recordsets()->getRecordsets()) {
                m_hub->recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
                m_hub->recordsets()->loadRecordsetVTOSTODataListFromServer(r.getRecordsetKey());
            }
        };
        useChart(QStringLiteral("K0001"));
        const SRecordsetKey first(QDate(2024, 2, 1), 1);
        const QVector<CRecordsetVTOSTO> entries = m_hub->recordsets()->getRecordsetVTOSTODataList(first);
        QCOMPARE(entries.size(), 1);
        const QString recordset = m_hub->recordsets()->getRecordset(first).toString(CRecordset::eDetailFormat);
        {
            // Built directly and not through open(), because here the simulation entry's text is
            // passed beside the recordset title. The dialog has to choose between the two.
            CAnalysisChartDialog dialog(0, QStringLiteral("Steiner"), recordset, entries.first().toString(), false,
                                        false);
            dialog.prepare();
            QCOMPARE(dialog.chartDataList().size(), 1);
            // Chart data are variants, so the stored type tells a simulation entry from a
            // recordset. One entry of this type means that the given recordset title did not
            // become the chart's data.
            QCOMPARE(dialog.chartDataList().first().userType(), qMetaTypeId<CRecordsetVTOSTO>());
            QCOMPARE(dialog.chartDataList().first().value<CRecordsetVTOSTO>().toString(), entries.first().toString());
            QCOMPARE(dialog.chartValues().size(), 1);
            const SMeasurementValueList& column = dialog.chartValues().first();
            QVERIFY(row(column, QStringLiteral("SNA")));
            for (const SMeasurementValue& r : column)
                QVERIFY2(r.insufficient && r.value == 0.0f, qPrintable(r.name));
            // Headed by the plan's name, not by a date a visit could have too.
            QVERIFY(!entries.first().getName().isEmpty());
            // The heading is the plan's name, " : " and the creation date in the program's date
            // format, so it starts with "Plan A : " for this entry.
            QCOMPARE(dialog.chartDates().value(0),
                     entries.first().getName() + QStringLiteral(" : ")
                         + entries.first().getCreatedDateTime().date().toString(getDateFormat()));
        }
        // The dialog's block has ended by now, so the data change back with no dialog on them.
        // Later tests need this chart's recordsets loaded for m_title.
        useChart(kChartNo);
    }

    // A type the type item does not offer selects nothing and builds no chart.
    void typeNotOffered()
    {
        // The other tests use types 0, 1 and 3; with 2 prepare() has to return with everything
        // still empty instead of falling back to the lateral chart.
        auto dialog = open(2);
        QVERIFY(dialog->modality().isEmpty());
        QVERIFY(dialog->analysisName().isEmpty());
        QVERIFY(dialog->templateName().isEmpty());
        QVERIFY(dialog->chartValues().isEmpty());
        QCOMPARE(dialog->chartManager()->pageCount(), 0);
    }

    // X-ray off leaves the tracing on a transparent image; tracing off hides
    // the analysis kinds and keeps the patient line; the norm marks; every
    // option change replaces the chart image file and removes the old one.
    void imageOptions()
    {
        auto dialog = open(0);
        viewdeck::CView2D* view = dialog->view2D();
        QVERIFY(view);
        // The panel is opened first because the view and its overlays are what is examined; the 1
        // stands for the checked state of the button.
        dialog->onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
        QVERIFY(dialog->imageArea()->isVisible());
        QCOMPARE(view->getSelectedImage(), m_title);
        QCOMPARE(view->opacity(m_title), 1.0f);

        // Norm marks: beyond one SD of the mean "-" or "+" (ANB is a value without a text).
        const SMeasurementValueList& column = dialog->chartValues().first();
        // The expected mark is worked out from the value itself, so the test holds for whatever
        // the tracing gives. With mean 82 and deviation 2, 79.9 expects "-", 84.1 expects "+", and
        // 80 to 84 inclusive expects none, as both comparisons are strict.
        for (const char* name : {"SNA", "SNB", "U1-NA mm", "L1-NB"}) {
            const SMeasurementValue* r = row(column, QLatin1String(name));
            QVERIFY2(r && !r->noNorm, name);
            const viewdeck::SOverlayInfo shown = view->getOverlay(QLatin1String(name), m_title);
            QCOMPARE(shown.type, viewdeck::OverlaySimpleText);
            QString mark;
            if (r->value < r->mean - r->sd)
                mark = QStringLiteral("-");
            else if (r->value > r->mean + r->sd)
                mark = QStringLiteral("+");
            // The mark is the last character of the overlay's first text. A text ending in a digit
            // gives an empty string, which equals the empty mark of a value within the norm.
            const QString text = shown.texts.value(0);
            const QString found = text.endsWith('+') ? QStringLiteral("+")
                : text.endsWith('-')                  ? QStringLiteral("-")
                                                      : QString();
            QVERIFY2(found == mark, qPrintable(text));
        }

        const QString before = dialog->chartImageFiles().value(0);
        // Without the pause the new capture could get the same stamp and so the same name, and the
        // checks that the old file is gone and the new one differs would fail.
        QTest::qWait(2); // a new time stamp for the next file
        dialog->slotImageXray(false);
        // The image is hidden by its opacity and stays in the view, which is why the overlays
        // attached to it, such as the landmark S, can remain visible.
        QCOMPARE(view->opacity(m_title), 0.0f);
        QVERIFY(view->getOverlayVisible(QStringLiteral("S")));
        QCOMPARE(dialog->chartImageFiles().size(), 1);
        QVERIFY(dialog->chartImageFiles().first() != before);
        QVERIFY(!QFile::exists(getImagesFolder() + QLatin1Char('/') + before));
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + dialog->chartImageFiles().first()));

        dialog->slotImageAnalysis(false);
        QVERIFY(!view->getOverlayVisible(QStringLiteral("S")));
        QVERIFY(!view->getOverlayVisible(QStringLiteral("SNA")));
        QVERIFY(view->getOverlayVisible(QStringLiteral("PatientInfoOverlay")));
        // Both options are switched on again before the dialog goes, since closing stores them and
        // the following tests would otherwise start with them off.
        dialog->slotImageAnalysis(true);
        dialog->slotImageXray(true);
        QVERIFY(view->getOverlayVisible(QStringLiteral("S")));
        QCOMPARE(view->opacity(m_title), 1.0f);
    }

    // Space only with the image panel; Escape first ends zoom; closing stores
    // the options and removes the chart images this dialog wrote, nothing else.
    void keysAndClosing()
    {
        // Sets the starting value the test relies on: the Space key toggles, so the checks below
        // need to know that the option was on.
        auto* analysis = m_hub->settings()->getSharingSettingData()->getAnalysis();
        analysis->setAnalysisChartImageShowOtherOverlay(true);
        // The name fits the dialog's own pattern on purpose. Clearing up by pattern would delete
        // this file too, while clearing up by the dialog's own list leaves it alone.
        const QString foreign = getImagesFolder() + QStringLiteral("/CHART_20000101_000000000.bmp");
        {
            QFile other(foreign);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("keep");
        }
        QStringList written;
        {
            auto dialog = open(0);
            // With the panel still hidden the key must change nothing. The same key after the
            // panel is opened turns the option off, which shows that the key does reach the
            // dialog.
            QTest::keyClick(dialog.get(), Qt::Key_Space);
            QVERIFY(dialog->isShowOtherOverlays());
            dialog->onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
            QTest::keyClick(dialog.get(), Qt::Key_Space);
            QVERIFY(!dialog->isShowOtherOverlays());
            QVERIFY(!dialog->view2D()->getOverlayVisible(QStringLiteral("PatientInfoOverlay")));

            // onToolBarEvent is called directly, so no click has changed the button. Its checked
            // state is set by hand to match, or the later check that Escape releases it would
            // prove nothing.
            dialog->toolBar()->setButtonChecked(CAnalysisChartToolBar::eZoom, true);
            dialog->onToolBarEvent(CAnalysisChartToolBar::eZoom, 1);
            QCOMPARE(dialog->chartManager()->mode(), CChartManager::EMode::eZoom);
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QVERIFY(!dialog->toolBar()->isButtonChecked(CAnalysisChartToolBar::eZoom));
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            // The names are copied while the dialog object still exists. The files are looked for
            // after the block, when the dialog has been both closed and destroyed.
            written = dialog->chartImageFiles();
            QVERIFY(!written.isEmpty());
        }
        QVERIFY(!analysis->getAnalysisChartImageShowOtherOverlay());
        for (const QString& name : written)
            QVERIFY(!QFile::exists(getImagesFolder() + QLatin1Char('/') + name));
        QVERIFY(QFile::exists(foreign));
        QFile::remove(foreign);
        // The dialog stored the option as off when it closed; it is turned on again for the tests
        // that follow.
        analysis->setAnalysisChartImageShowOtherOverlay(true);
    }

    // A changed image option is saved as the shared settings are: into their
    // file, onto the server when it runs on this computer, and announced to
    // the open tab; every other shared setting goes back as it was.
    void imageOptionShared()
    {
        CSettingData* settings = m_hub->settings();
        // A full copy of the settings, assigned back at the end. The object behind the pointer
        // stays the same, so other holders of it see the former values again.
        const CSettingData kept(&m_hub->client(), *settings);
        // The workstation holds what the server serves, the server runs here, and
        // the user may change the practice's shared settings.
        m_hub->client().setBearerToken(m_standin.requestUserToken());
        const QString served = ktest::environment().root() + QStringLiteral("/server/files/SET/KalvoraSharingSetting.xml");
        const QString local = getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml");
        QVERIFY(QDir().mkpath(getSettingFolder()));
        // QFile::copy does not overwrite: it returns false if the target exists, so a file left by
        // an earlier test has to go first.
        QFile::remove(local);
        QVERIFY(QFile::copy(served, local));
        QVERIFY(readSettingDocument(served, settings));
        QVERIFY(settings->getSharingSettingData()->getAnalysis()->getAnalysisChartImageShowXray());
        // Shared settings kept on the server, as the program's defaults have it.
        settings->getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nSearchPort = m_standin.port();
        conf.nPort = m_standin.port();
        // This configuration points the workstation at the running server on this computer, the
        // condition under which the shared file also goes to the server. The file is deleted at
        // the end so that later tests do not run under it.
        QCOMPARE(writeWebServerConfig(conf), 0);
        // Only the changed option is written; every other byte stays as the server stores it.
        QByteArray wanted;
        {
            QFile before(served);
            QVERIFY(before.open(QIODevice::ReadOnly));
            wanted = before.readAll();
        }
        const QByteArray shown = QByteArrayLiteral("<ImageXray>true</ImageXray>");
        // Exactly one occurrence is required, because replace() changes each one it finds and a
        // second would alter another setting in the expected bytes.
        QCOMPARE(wanted.count(shown), 1);
        wanted.replace(shown, QByteArrayLiteral("<ImageXray>false</ImageXray>"));

        CPlugin tab;
        tab.initialize();
        tab.activate();
        // The spy is attached after the tab is active, so the count of one covers just what the
        // dialog announces and nothing sent while the tab started.
        QSignalSpy heard(&tab, &CPlugin::signalSettingChanged);
        {
            auto dialog = open(0);
            dialog->onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
            dialog->slotImageXray(false);
        }
        QCOMPARE(heard.count(), 1);
        // Both copies are compared byte for byte with the edited original. Reading them as
        // settings would not notice a changed order, layout or an element lost on the way.
        for (const QString& path : {local, served}) {
            QFile stored(path);
            QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(path));
            QVERIFY2(stored.readAll() == wanted, qPrintable(path));
        }
        tab.deactivate();
        tab.uninitialize();
        QVERIFY(QFile::remove(getServerConfigFilePath()));
        m_hub->client().setBearerToken(m_clientToken);
        *settings = kept;
    }

    // With user log-in switched off the program holds only the client's token
    // and the server refuses the shared file: closing says so, and the file,
    // the server and the settings in force keep the former options.
    void imageOptionRefused()
    {
        CSettingData* settings = m_hub->settings();
        const CSettingData kept(&m_hub->client(), *settings);
        const QString served = ktest::environment().root() + QStringLiteral("/server/files/SET/KalvoraSharingSetting.xml");
        const QString local = getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml");
        // The workstation holds what the server serves, and the server runs here.
        QVERIFY(QDir().mkpath(getSettingFolder()));
        QFile::remove(local);
        QVERIFY(QFile::copy(served, local));
        QVERIFY(readSettingDocument(served, settings));
        // The option is read and later inverted, so the test works from either starting value and
        // is sure to make a real change.
        const bool xray = settings->getSharingSettingData()->getAnalysis()->getAnalysisChartImageShowXray();
        settings->getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nSearchPort = m_standin.port();
        conf.nPort = m_standin.port();
        QCOMPARE(writeWebServerConfig(conf), 0);
        // An absent file reads as a marker text and not as empty bytes, so a file deleted by the
        // refused save cannot pass for an unchanged empty one.
        const auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        const QByteArray localBefore = bytes(local);
        const QByteArray servedBefore = bytes(served);

        CPlugin tab;
        tab.initialize();
        tab.activate();
        QSignalSpy heard(&tab, &CPlugin::signalSettingChanged);
        CModalDriver driver;
        // Announced before the dialog closes, because the message box blocks in its own event loop
        // and the test could not answer it from the lines that follow.
        driver.expectMessage();
        {
            auto dialog = open(0);
            dialog->onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
            QCOMPARE(dialog->isShowXray(), xray);
            dialog->slotImageXray(!xray);
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QTRY_VERIFY(!driver.pending());
            QVERIFY(!dialog->isVisible());
        }
        QCOMPARE(driver.messageTexts(), QStringList {QStringLiteral("The analysis chart image options could not be saved.")});
        // A refused save must not be announced: the open tab would otherwise take up options that
        // neither the file nor the server holds.
        QCOMPARE(heard.count(), 0);
        QVERIFY(bytes(local) == localBefore);
        QVERIFY(bytes(served) == servedBefore);
        QCOMPARE(settings->getSharingSettingData()->getAnalysis()->getAnalysisChartImageShowXray(), xray);
        tab.deactivate();
        tab.uninitialize();
        QVERIFY(QFile::remove(getServerConfigFilePath()));
        *settings = kept;
    }

    // Another workstation changed the shared settings (race, patient-name
    // order) after this one read them; this one then shows the chart with
    // its X-ray or without it and closes. The server keeps both changes, nobody is asked,
    // and this workstation holds them too.
    void imageOptionAfterAnotherWorkstation()
    {
        CSettingData* settings = m_hub->settings();
        const CSettingData kept(&m_hub->client(), *settings);
        m_hub->client().setBearerToken(m_standin.requestUserToken());
        const QString served = ktest::environment().root() + QStringLiteral("/server/files/SET/KalvoraSharingSetting.xml");
        const QString local = getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml");
        const auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        // Read before anything is changed, as these bytes are what the guard below sends back to
        // the server.
        const QByteArray servedBefore = bytes(served);
        // Both workstations start with the server's copy as their sharing file.
        QVERIFY(QDir().mkpath(getSettingFolder()));
        QFile::remove(local);
        QVERIFY(QFile::copy(served, local));
        QVERIFY(loadSettingDocumentOrDefaults(local, settings, true));
        // Settings of the second workstation, read from the same file into an object of their own.
        // Changes made here do not show in the hub's settings, which is what makes those out of
        // date later.
        CSettingData other(nullptr);
        QVERIFY(loadSettingDocumentOrDefaults(local, &other, true));
        const QString race = settings->getSharingSettingData()->getEnvironment()->getRace();
        // The race must differ from the one set below, otherwise finding it on the server would
        // not show that the other workstation's change survived.
        QVERIFY(race != QLatin1String("African"));
        const bool xray = settings->getSharingSettingData()->getAnalysis()->getAnalysisChartImageShowXray();
        settings->getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nSearchPort = m_standin.port();
        conf.nPort = m_standin.port();
        QCOMPARE(writeWebServerConfig(conf), 0);
        // The guard puts back the server's file, the token and the settings even after a failed
        // check. The token is changed last, since the upload still needs the user's rights.
        auto restore = qScopeGuard([&] {
            QFile::remove(getServerConfigFilePath());
            const QString former = m_out.filePath(QStringLiteral("KalvoraSharingSetting.xml"));
            QFile file(former);
            // The upload happens only if the whole content was written, so a short file cannot
            // replace the server's copy. Closing first flushes the data, because the transfer
            // opens the file by its name.
            if (file.open(QIODevice::WriteOnly) && file.write(servedBefore) == servedBefore.size()) {
                file.close();
                CFileTransferHelper::overwriteSystemFileOnServer(&m_hub->client(), 11,
                                                                 QStringLiteral("KalvoraSharingSetting.xml"), former);
            }
            m_hub->client().setBearerToken(m_clientToken);
            *settings = kept;
        });

        // The other workstation's Settings change.
        other.getSharingSettingData()->getEnvironment()->setRace(QStringLiteral("African"));
        other.getSharingSettingData()->getEnvironment()->setPatientNameOption(eFirstNameLastName);
        // From here the server is ahead of this workstation: it has the new race and name order,
        // while the hub's settings still hold the old ones.
        QCOMPARE(storeSharingSettings(&other), 0);

        CMessageBoxWatcher answers;
        {
            auto dialog = open(0);
            dialog->onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
            QCOMPARE(dialog->isShowXray(), xray);
            dialog->slotImageXray(!xray);
        }
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));
        CSettingData stored(nullptr);
        QVERIFY(readSettingDocument(served, &stored));
        // The server's file must combine both sides: race and name order from the other
        // workstation, the X-ray option from this one. Writing this workstation's whole settings
        // over it would lose the first two.
        const CSharingSettingData& onServer = stored.refSharingSettingData();
        QCOMPARE(onServer.getEnvironment()->getRace(), QStringLiteral("African"));
        QCOMPARE(onServer.getEnvironment()->getPatientNameOption(), eFirstNameLastName);
        QCOMPARE(onServer.getAnalysis()->getAnalysisChartImageShowXray(), !xray);
        // The whole shared settings are compared, so this workstation has to have taken over the
        // other's changes too, and not just sent its own option.
        QVERIFY(settings->refSharingSettingData() == onServer);
    }

    // Right, anonymise question, print options: any cancel ends the flow with
    // nothing written; from the first output on the capture is exporting.
    void exportFlow()
    {
        auto* policy = m_hub->settings()->getSharingSettingData()->getPrivacyPolicy();
        policy->setUsePrivacyPolicySetting(true);
        policy->setUseAnonymizeExportChart(true);
        int asked = 0;
        bool answer = false;
        // The lambda captures the test's locals by reference, so answer can be changed between two
        // runs of the flow and the calls counted. The hooks are static and are cleared before
        // those locals end.
        CAnalysisChartDialog::setAnonymizeQuestion([&](QWidget*, bool* anonymize) {
            ++asked;
            *anonymize = true;
            return answer;
        });
        int optionsAsked = 0;
        // Just mode 1 is accepted. If the export asked with another mode it would count as
        // cancelled, and the check for the PDF below would fail.
        CAnalysisChartDialog::setPrintOptionsQuestion([&](int mode, QWidget*, bool* chart, bool* image, bool*) {
            ++optionsAsked;
            *chart = true;
            *image = false;
            return mode == 1;
        });
        const QString pdf = m_out.path() + QStringLiteral("/chart.pdf");
        CAnalysisChartManager::setSaveFileDialog(
            [pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });

        auto dialog = open(0);
        // First run, with the anonymise question cancelled: it is asked once, no file appears, and
        // the exporting state stays off.
        dialog->onToolBarEvent(CAnalysisChartToolBar::eExportFile, 0);
        QCOMPARE(asked, 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!dialog->isExporting());

        answer = true;
        // The print options are asked for when the image panel is open, so it is opened before the
        // second run; optionsAsked is then 1.
        dialog->onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
        dialog->onToolBarEvent(CAnalysisChartToolBar::eExportFile, 0);
        QCOMPARE(optionsAsked, 1);
        QVERIFY(dialog->isExporting());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file begins with these four characters, so the check tells a real document from a
        // file that was merely created.
        QVERIFY(file.read(4) == "%PDF");

        CAnalysisChartDialog::setAnonymizeQuestion(nullptr);
        CAnalysisChartDialog::setPrintOptionsQuestion(nullptr);
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        policy->setUsePrivacyPolicySetting(false);
    }

    // Printing with the image panel hidden: no print options, the chart with
    // the image option on and no capture; the anonymise answer goes first.
    void printFlow()
    {
        auto* policy = m_hub->settings()->getSharingSettingData()->getPrivacyPolicy();
        policy->setUsePrivacyPolicySetting(true);
        policy->setUseAnonymizePrint(true);
        bool answer = false;
        CAnalysisChartDialog::setAnonymizeQuestion([&](QWidget*, bool* anonymize) {
            *anonymize = false;
            return answer;
        });
        int optionsAsked = 0;
        CAnalysisChartDialog::setPrintOptionsQuestion([&](int, QWidget*, bool*, bool*, bool*) {
            ++optionsAsked;
            return true;
        });
        const QString pdf = m_out.path() + QStringLiteral("/printed.pdf");
        int printed = 0;
        // Takes the place of the print dialog and turns the printer to PDF output, so the test
        // needs no printer and leaves a file to examine.
        CAnalysisChartManager::setPrintDialog([&](QPrinter* printer, QWidget*) {
            ++printed;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        });

        auto dialog = open(0);
        dialog->onToolBarEvent(CAnalysisChartToolBar::ePrint, 0);
        // The cancelled anonymise question has to end the flow before the print dialog is reached,
        // so the counter still stands at zero.
        QCOMPARE(printed, 0);
        QVERIFY(!dialog->isExporting());
        answer = true;
        dialog->onToolBarEvent(CAnalysisChartToolBar::ePrint, 0);
        QCOMPARE(printed, 1);
        QCOMPARE(optionsAsked, 0);
        QVERIFY(dialog->isExporting());
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Printing adds no capture of its own: the list still holds the single image made for the
        // chart.
        QCOMPARE(dialog->chartImageFiles().size(), 1);

        CAnalysisChartManager::setPrintDialog(nullptr);
        CAnalysisChartDialog::setAnonymizeQuestion(nullptr);
        CAnalysisChartDialog::setPrintOptionsQuestion(nullptr);
        policy->setUsePrivacyPolicySetting(false);
    }

    void sendToPms_data()
    {
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        // The logged text differs between the rows and is also what the test searches for to learn
        // the PDF's path. The refused message keeps its %1 until the file name is known.
        QTest::newRow("accepted") << kChartNo << "Data upload to PMS Server completed" << "PDF Save Successful";
        QTest::newRow("refused") << "K9999"
                                 << "Failed to send image(%1) to the PMS Server.\nPlease check the integration "
                                    "status and retry."
                                 << "Failed to save PDF";
    }
    void sendToPms()
    {
        QFETCH(QString, chartNo);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        // The dialog is opened on the usual patient and the chart number is changed afterwards, so
        // the chart is the same in both rows and the number sent with it differs.
        auto dialog = open(0);
        CPatientInfo patient = m_hub->patients()->getPatientInfo();
        patient.setChartNo(chartNo);
        m_hub->patients()->setPatientInfo(patient);
        CLogCapture capture({QStringLiteral("CommonModule")});
        CModalDriver driver;
        driver.expectMessage();
        dialog->onToolBarEvent(CAnalysisChartToolBar::eSendToPms, 0);
        // Put back straight after the call and before the checks, so a failure below does not
        // leave the unknown chart number to captureChart.
        patient.setChartNo(kChartNo);
        m_hub->patients()->setPatientInfo(patient);
        QTRY_VERIFY(!driver.pending());

        QString pdf;
        for (const QString& line : capture.lines()) {
            const int at = line.indexOf(logged + QStringLiteral(" [File: "));
            if (at >= 0) {
                // The 8 is the length of " [File: ". For "PDF Save Successful", 19 characters long
                // and found at 0, the path starts at 27 and ends before ", ChartNo: ".
                const QString rest = line.mid(at + logged.size() + 8);
                pdf = rest.left(rest.indexOf(QStringLiteral(", ChartNo: ")));
                QVERIFY(line.endsWith(QStringLiteral("ChartNo: %1]").arg(chartNo)));
            }
        }
        QVERIFY2(!pdf.isEmpty(), qPrintable(capture.lines().join('\n')));
        QVERIFY(pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
        // The PDF is made just for the upload and must be gone afterwards, both when the server
        // accepted it and when it refused.
        QVERIFY(!QFile::exists(pdf));
        // Only the refused text has a place for the file name. Calling arg() on a text without one
        // makes Qt print a warning.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(QFileInfo(pdf).fileName());
        QCOMPARE(driver.messageTexts(), QStringList {message});
        QVERIFY(dialog->progressDialog() && !dialog->progressDialog()->isVisible());
    }

    // Capture chart, OK in the image select dialog on the visit: the page is a
    // "Captured" image of that recordset, stored with the image's and the
    // recordset's thumbnail as view captures are. A refused registration takes
    // back what was uploaded, says so, and the dialog stays open.
    void captureChart_data()
    {
        QTest::addColumn<bool>("refused");
        // Refused first: the other server names its image as this one will.
        QTest::newRow("registration refused") << true;
        QTest::newRow("stored") << false;
    }
    void captureChart()
    {
        QFETCH(bool, refused);
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        auto dialog = open(0);
        // Declared after the dialog and before the guard, so on leaving the guard first points the
        // client back at the usual server, then this server ends, and the dialog is destroyed last
        // with a client that has a server to talk to.
        ktest::CImagingServerStandin refusing;
        QString root = ktest::environment().root() + QStringLiteral("/server");
        if (refused) {
            root = ktest::environment().root() + QStringLiteral("/refusing");
            // This server turns down the request that registers the image in the recordset. The
            // upload of the files comes before it and has to be taken back, which is what the
            // comparisons below look at.
            QVERIFY2(refusing.start(root, {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                                           QStringLiteral("/api/v1/zezedor/recordsetimages"), QStringLiteral("1")}),
                     qPrintable(refusing.errorText()));
            m_hub->client().setBaseUrl(refusing.baseUrl());
            m_hub->client().setBearerToken(refusing.requestUserToken());
        }
        auto restore = qScopeGuard([this] {
            m_hub->client().setBaseUrl(m_standin.baseUrl());
            m_hub->client().setBearerToken(m_clientToken);
        });
        // State before the capture, both as the server lists it and as files in its folder. An
        // image uploaded but not listed, or listed without a file, would show in one of the two.
        QVector<kpquellarclient::x9ds::SImageInfo> imagesBefore;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), kChartNo, &imagesBefore), 0);
        const QMap<QString, QByteArray> before = ktest::filesUnder(root + QStringLiteral("/files"));
        QStringList localBefore;

        CModalDriver driver;
        bool chosen = false;
        driver.expect([&](QWidget* widget) {
            auto* select = qobject_cast<CImageSelectDialog*>(widget);
            if (!select)
                return false;
            auto* recordsets = select->findChild<QListWidget*>(QStringLiteral("lstRecordset"));
            for (int row = 0; row < recordsets->count(); ++row) {
                // The visit is chosen by its key and not by its position, as the chart has several
                // visits and the captured page has to go to this one.
                if (dynamic_cast<CRecordsetListWidgetItem*>(recordsets->item(row))->getRecordset().getRecordsetKey() == key)
                    recordsets->setCurrentRow(row);
            }
            // Taken while the select dialog is open, so files already written for the chart and
            // the dialog do not count as left over by the capture.
            localBefore = QDir(getImagesFolder()).entryList(QDir::Files);
            QAbstractButton* ok = select->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
            // The click is queued to run once the event loop turns again. Clicking at once would
            // close the dialog while the driver is still inside this callback.
            QTimer::singleShot(0, ok, [ok] { ok->click(); });
            chosen = true;
            return true;
        });
        // The expectations follow the order of events: the message first, then the select dialog
        // again, which stays open after a refusal and has to be rejected for the capture call to
        // return.
        if (refused) {
            driver.expectMessage();
            driver.expect([](QWidget* widget) {
                auto* select = qobject_cast<CImageSelectDialog*>(widget);
                if (select)
                    QTimer::singleShot(0, select, &QDialog::reject);
                return select != nullptr;
            });
        }
        dialog->onToolBarEvent(CAnalysisChartToolBar::eCapture, 0);
        QVERIFY(chosen);
        QTRY_VERIFY(!driver.pending());

        const QMap<QString, QByteArray> after = ktest::filesUnder(root + QStringLiteral("/files"));
        QVector<kpquellarclient::x9ds::SImageInfo> imagesAfter;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), kChartNo, &imagesAfter), 0);
        if (refused) {
            QCOMPARE(driver.messageTexts(), QStringList {QStringLiteral("The captured image could not be added to the recordset.")});
            // File names are compared here, not contents: no image or thumbnail of the refused
            // capture may remain on the server.
            QCOMPARE(after.keys(), before.keys());
            QCOMPARE(imagesAfter.size(), imagesBefore.size());
            QCOMPARE(QDir(getImagesFolder()).entryList(QDir::Files), localBefore);
            return;
        }
        QCOMPARE(driver.messageTexts(), QStringList());
        QStringList added;
        for (const QString& name : after.keys()) {
            if (!before.contains(name))
                added << name;
        }
        const QStringList images = added.filter(QRegularExpression(QStringLiteral("^IMG/")));
        QCOMPARE(images.size(), 1);
        // Drops the leading "IMG/", four characters, so "IMG/a.png" becomes "a.png", the name the
        // recordset and the thumbnails are looked up by.
        const QString serverName = images.first().mid(4);
        QCOMPARE(imagesAfter.size(), imagesBefore.size() + 1);
        // Both thumbnails on the server, of the page's shape, and the same in the images folder.
        const QString recordsetThumb = CThumbnailManager::getThumbnailFileName(serverName, key);
        for (const QString& name : {CThumbnailManager::getThumbnailFileNameFromImage(serverName), recordsetThumb}) {
            QVERIFY2(added.contains(QStringLiteral("THM/") + name), qPrintable(added.join(QLatin1Char(' '))));
            const QImage thumb = QImage::fromData(after.value(QStringLiteral("THM/") + name));
            QVERIFY(!thumb.isNull());
            // The longer side is fixed at 256 and the other follows the page: a page of 2 by 3
            // gives about 171 by 256.
            QCOMPARE(qMax(thumb.width(), thumb.height()), 256);
            QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + name));
        }
        // The recordset lists it with that thumbnail, taken from the server again.
        m_hub->recordsets()->clearRecordsetImages(key);
        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        QTRY_VERIFY(m_hub->recordsets()->readyRecordsetImages(key));
        CRecordsetImage stored = m_hub->recordsets()->getRecordsetImageByFileName(key, serverName);
        QCOMPARE(stored.getModality(), QStringLiteral("Captured"));
        // With the local file deleted the thumbnail has to be fetched again, and the last check
        // shows that it was also written back into the images folder.
        QVERIFY(QFile::remove(getImagesFolder() + QLatin1Char('/') + recordsetThumb));
        QVERIFY(!stored.getThumbnailImage().isNull());
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + recordsetThumb));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestAnalysisChartDialog, QApplication)
#include "test_analysischartdialog.moc"
