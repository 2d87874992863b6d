// The analysis tab on the demo clinic of the imaging server stand-in: the
// plug-in entry, the tab page, jobs, opening the demo cephalogram, Steiner's
// values against an independent computation, norm marks, the tag file and
// the traced state on the server, tooth figures.

#include "analysis/canalysisdata.h"
#include "analysis/imagetypes.h"
#include "canalysisuicore.h"
#include "ccontrolitemanalysis.h"
#include "account/caccountinfo.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemmeasurementlist.h"
#include "ccontrolitemrecordset.h"
#include "cmodelanalyzing.h"
#include "ccontrolitemtracing.h"
#include "cimagingserverstandin.h"
#include "cshortcut.h"
#include "ctestenvironment.h"
#include "ctracework.h"
#include "cuifxcontrolpanel.h"
#include "canalysischartdialog.h"
#include "canonymizepatientinfo.h"
#include "ccontrolitemanalysischart.h"
#include "ccontrolitemrecordset.h"
#include "cuifxmainmenu.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cviewanalysistoolbar.h"
#include "data/recordset/crecordsetdata.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "settings/clocalsettingdata.h"
#include "settingfile.h"
#include "tagitems.h"
#include "transfer/cfiletransferhelper.h"
#include "ctagbridge.h"
#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"
#include "drawnoverlays.h"
#include "overlays/label.h"
#include "overlays/overlayimpl.h"
#include "overlays/overlayitem.h"
#include "overlays/overlaykinds.h"
#include "overlays/simpletextoverlayimpl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDirIterator>
#include <QPushButton>
#include <QClipboard>
#include <QFileDialog>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtMath>
#include <QBuffer>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace kalvora;

namespace {

// Key under which the view holds the first patient's overlays. overlayNamed reads under this name
// alone, so a test that shows another image has to pass that image's own file name to getOverlays
// or getOverlay instead.
const QString kCeph = QStringLiteral("20240201_0001.dcm");
// Together with number 1 this date is the recordset key of the first patient's visit. openJob
// writes the same date into its payload, so a change here moves the job and the direct lookups
// together.
const QDate kVisit(2024, 2, 1);
// An element of another installation in a stored tag, where today's readers pass it over.
const QByteArray kPlantedElement = "<Vendor Kind=\"x\"><Note>other installation</Note></Vendor>";

// The demo cephalogram's face model: millimetres from sella, 0.5 mm per
// pixel, sella at pixel (170, 195).
QVector2D pixel(double x, double y)
{
    // Dividing by 0.5 turns millimetres into pixels before the offset of sella is added: N at
    // (68.0, -8.4) becomes (170 + 136, 195 - 16.8) = (306, 178.2). y grows downwards, so a point
    // above sella has a negative millimetre y and a smaller pixel y.
    return QVector2D(float(170.0 + x / 0.5), float(195.0 + y / 0.5));
}

// Hands out a reference to one shared map, so callers can keep `p` as a reference for a whole
// test. The keys are the landmark names the analysis definitions look up; a misspelt key would
// leave a measurement without its point rather than fail here.
const QMap<QString, QVector2D>& faceModel()
{
    // A function-local static is built on the first call and lives until the program ends, which
    // is what keeps the returned reference valid. Iterating the map goes by sorted key, not in the
    // order written here.
    static const QMap<QString, QVector2D> points {
        {"S", pixel(0.0, 0.0)},
        {"N", pixel(68.0, -8.4)},
        {"A-Point", pixel(67.1, 46.6)},
        {"B-Point", pixel(63.1, 86.5)},
        {"Gn", pixel(61.0, 106.0)},
        {"Go", pixel(-4.0, 80.0)},
        {"Maxilla 1 crown", pixel(70.7, 70.0)},
        {"Maxilla 1 root", pixel(62.44, 48.53)},
        {"Mandible 1 crown", pixel(67.9, 71.0)},
        {"Mandible 1 root", pixel(57.58, 90.43)},
        {"UMT", pixel(39.5, 66.86)},
        {"Subnasale", pixel(80.0, 45.0)},
        {"Pronasale", pixel(92.0, 30.0)},
        {"Labrale superior", pixel(84.0, 62.0)},
        {"Labrale inferius", pixel(82.0, 80.0)},
        {"Soft tissue pogonion", pixel(76.0, 112.0)}};
    return points;
}

// Distance of c from the line through a and b, negative when c lies at
// smaller x than its foot on the line.
double signedDistance(const QVector2D& a, const QVector2D& b, const QVector2D& c)
{
    // Widened to double before subtracting, so that the expected lengths computed from this are
    // not limited by the float precision of QVector2D.
    const double dx = double(b.x()) - double(a.x());
    const double dy = double(b.y()) - double(a.y());
    // Position of the foot along the line, 0 at a and 1 at b; it is not clamped, so the foot may
    // lie beyond either point. a and b must differ, as the divisor is their squared distance.
    // Example: a (0, 0), b (0, 10), c (3, 4) gives t = 40 / 100 = 0.4 and the foot (0, 4).
    const double t = ((double(c.x()) - double(a.x())) * dx + (double(c.y()) - double(a.y())) * dy) / (dx * dx + dy * dy);
    const double fx = double(a.x()) + t * dx;
    const double fy = double(a.y()) + t * dy;
    const double d = std::hypot(double(c.x()) - fx, double(c.y()) - fy);
    // The sign comes from x alone and does not depend on the order of a and b. With the foot at
    // (0, 4), c at (3, 4) gives +3 and c at (-3, 4) gives -3.
    return double(c.x()) < fx ? -d : d;
}

// The shown value labels' items in the view's scene, by measurement name.
QMultiMap<QString, QQuickItem*> valueTextBoxes(QQuickItem* root)
{
    // A multimap keeps two labels of one name as two entries. valueTextsChangedInPlace depends on
    // that: it compares the number of distinct names with the number of entries to notice a value
    // drawn twice.
    QMultiMap<QString, QQuickItem*> boxes;
    QList<QQuickItem*> items {root};
    // Walks the visual tree breadth first by appending children to the list being read. It has to
    // go by index with the size read anew, because appending can move the list's storage under an
    // iterator.
    for (int i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    // qAsConst keeps the range loop from detaching, and so copying, the implicitly shared list.
    for (QQuickItem* box : qAsConst(items)) {
        // isVisible on a Quick item also takes hidden ancestors into account, so labels in a
        // hidden part of the scene are skipped without a check of their parents.
        if (box->objectName() != QLatin1String("overlayLabel") || !box->isVisible())
            continue;
        // The item is tied to its measurement through the label object in its `lbl` property,
        // whose parent is the painter that holds the overlay. An item without a label, or whose
        // label belongs to another kind of painter, leaves `painter` null.
        auto* label = box->property("lbl").value<Overlays::Label*>();
        auto* painter = label ? qobject_cast<Overlays::SimpleTextOverlayImpl*>(label->parent()) : nullptr;
        // The patient box is painted through TextInfoOverlayImpl and is a text label too; without
        // this exclusion it would count as a measured value and upset the overlap and count
        // checks.
        if (!painter || qobject_cast<Overlays::TextInfoOverlayImpl*>(painter) || !painter->isVisible())
            continue;
        boxes.insert(painter->overlay()->name(), box);
    }
    return boxes;
}

// The value a label's item draws.
QString drawnText(QQuickItem* box)
{
    // findChildren goes through the item's whole QObject child tree and the first `labelText`
    // found is returned. A label without such a line gives an empty string, which then differs
    // from the overlay's text in the comparisons.
    for (QQuickItem* line : box->findChildren<QQuickItem*>()) {
        if (line->objectName() == QLatin1String("labelText"))
            return line->property("text").toString();
    }
    return QString();
}

// Where the value texts are drawn in the view's scene, by measurement name:
// each shown line of each shown value label.
QMultiMap<QString, QRectF> drawnValueTexts(QQuickItem* root)
{
    QMultiMap<QString, QRectF> drawn;
    // Starts from the label items of valueTextBoxes and breaks each into its lines, so a label
    // that shows both a name and a value contributes two rectangles under one key. settledOverlap
    // has to ignore pairs of equal names for that reason.
    const QMultiMap<QString, QQuickItem*> boxes = valueTextBoxes(root);
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        const QString name = it.key();
        QQuickItem* box = it.value();
        for (QQuickItem* line : box->findChildren<QQuickItem*>()) {
            // Hidden or empty lines still have geometry. Counting them would report overlaps where
            // nothing is drawn.
            if ((line->objectName() != QLatin1String("labelText") && line->objectName() != QLatin1String("labelName"))
                || !line->isVisible() || line->property("text").toString().isEmpty())
                continue;
            // Built from the padding and the content size rather than the item's width and height,
            // since the line item can be larger than its glyphs and two such items may overlap
            // without their texts touching.
            const QRectF glyphs(line->property("leftPadding").toReal(), line->property("topPadding").toReal(),
                                line->property("contentWidth").toReal(), line->property("contentHeight").toReal());
            // The lines have different parents, so their rectangles can be compared only after
            // they are mapped into the common scene coordinates.
            drawn.insert(name, line->mapRectToScene(glyphs));
        }
    }
    return drawn;
}

// Makes a record without a name, as annotations need none. Texts and label positions go by index:
// a three-point multi-length in the model photo test passes three texts and three positions. Both
// default to empty for shapes that carry no label.
viewdeck::SOverlayInfo overlayRecord(viewdeck::EOverlayType type, const QVector<QVector2D>& points,
                                     const QVector<QString>& texts = {}, const QVector<QVector2D>& labels = {})
{
    viewdeck::SOverlayInfo info;
    info.type = type;
    info.points = points;
    info.texts = texts;
    info.labelPositions = labels;
    return info;
}

// The landmark's name doubles as its text, and it has exactly one point. The tests collect these
// records for setOverlays or pass them singly to addOverlay, which makes a traced image without a
// mouse.
viewdeck::SOverlayInfo landmark(const QString& name, const QVector2D& at)
{
    viewdeck::SOverlayInfo info;
    info.type = viewdeck::OverlayLandmark;
    info.strName = name;
    info.points = {at};
    info.texts = {name};
    return info;
}

// The angle at b between a and c, in degrees.
double angleAt(const QVector2D& a, const QVector2D& b, const QVector2D& c)
{
    // The result is unsigned, from 0 to 180 degrees, and independent of the picture's scale, so
    // pixel positions give the same angle as millimetres. Neither a nor c may coincide with b, or
    // a length of 0 becomes the divisor. For the face model S-N-A comes to about 82.02 and S-N-B
    // to about 80.00.
    const QVector2D u = a - b;
    const QVector2D v = c - b;
    const double dot = double(u.x()) * v.x() + double(u.y()) * v.y();
    return qRadiansToDegrees(std::acos(dot / (double(u.length()) * v.length())));
}

// Name and type must both match, because a landmark, a guide line and a value text may share a
// name. The first match wins, so this does not reveal duplicates. Without a match a default record
// comes back, and callers tell that by its empty strName.
viewdeck::SOverlayInfo overlayNamed(viewdeck::CView2D* view, const QString& name, viewdeck::EOverlayType type)
{
    for (const viewdeck::SOverlayInfo& o : view->getOverlays(kCeph)) {
        if (o.strName == name && o.type == type)
            return o;
    }
    return viewdeck::SOverlayInfo();
}

// Builds the payload of an `open_recordset_item` job for the first patient's visit; chart number
// and visit are fixed, the item type and the image vary. The type decides whether the tab reacts:
// `analysis` opens the image, `image` is ignored.
QString openJob(const QString& type, const QString& image)
{
    // The date goes out as ISO text, here 2024-02-01, and the sequence number as a string, not as
    // a JSON number.
    QJsonObject key {{"created_date", kVisit.toString(Qt::ISODate)}, {"seq_no", "1"}};
    QJsonObject info {{"image", image}, {"modality", "Cephalo_Lateral"}, {"vtosto_name", ""},
                      {"registered_filename", ""}};
    QJsonObject o {{"chart_no", "K0001"}, {"item_type", type}, {"recordset_key", key}, {"item_info", info}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Clicks the message dialog's button of that text.
std::function<bool(QWidget*)> clickButton(const QString& text, QStringList* seen = nullptr)
{
    // The text is copied into the closure but `seen` is kept as a pointer, so the list has to
    // outlive the driver that holds the closure. The result tells whether the dialog was handled;
    // a widget that is no message dialog gives false.
    return [text, seen](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        // Recorded before the button is searched for, so a dialog that lacks the wanted button
        // still leaves its question in the list for the failure message.
        if (seen)
            seen->append(box->textLabel()->text());
        // Compares the visible caption exactly. A changed caption makes the search fail, which is
        // wanted: the tests state the wording the user sees.
        for (QAbstractButton* button : box->buttonBox()->buttons()) {
            if (button->text() == text) {
                button->click();
                return true;
            }
        }
        return false;
    };
}

// Chooses the item of that text from the combo box's pop-up list, as a user does.
bool chooseFromPopup(QComboBox* box, const QString& text)
{
    // findText gives -1 for an entry that is not listed; returning here keeps the steps below from
    // asking the model for row -1.
    const int index = box->findText(text);
    if (index < 0)
        return false;
    // The list belongs to the combo box and stays the same object while it is shown and hidden, so
    // the pointer serves through all three attempts.
    QAbstractItemView* list = box->view();
    // Without a window manager a late focus change of an earlier window can
    // close the pop-up before the row is clicked: opened again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The window is activated again in each attempt, as a pop-up opened from an inactive
        // window could be closed by the very focus change that the retry is meant to survive.
        box->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(box->window()))
            return false;
        QTest::mouseClick(box, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return list->isVisible(); }, 5000))
            return false;
        // A pop-up takes no click before a double click's time has passed.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // The list may have closed during the wait. Clicking now would hit a hidden widget, so the
        // next attempt opens it again.
        if (!list->isVisible())
            continue;
        // Goes through the combo box's own model column and root index, so the row is right also
        // where the box shows a column other than the first.
        const QModelIndex row = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
        // Scrolled to first, because visualRect of a row outside the viewport gives a place where
        // a click would miss it.
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(row).center());
        // Success needs both the closed list and the new current index: a pop-up closed by a focus
        // change also disappears but leaves the old entry selected. Choosing the entry that is
        // already current passes as well.
        return QTest::qWaitFor([&] { return !list->isVisible(); }, 5000) && box->currentIndex() == index;
    }
    // Reached after three openings that closed by themselves before the click.
    return false;
}

// The visible overlay item over the picture of that size in the view's scene.
QQuickItem* overlayItemOf(QQuickItem* root, const QSize& size)
{
    // Breadth-first search for the overlay item whose rounded size equals the image's pixel size.
    // The match on size is what makes the item's local coordinates picture pixels, and
    // dragOnPicture relies on that. Null when no visible item fits.
    QList<QQuickItem*> items {root};
    for (int i = 0; i < items.size(); ++i) {
        QQuickItem* item = items[i];
        if (item->objectName() == QLatin1String("overlayItem") && item->isVisible()
            && qRound(item->width()) == size.width() && qRound(item->height()) == size.height())
            return item;
        items += item->childItems();
    }
    return nullptr;
}

// The left button pressed at one picture pixel, moved and let go at another,
// as the window system delivers the pointer to the view widget.
void dragOnPicture(QQuickWidget* widget, QQuickItem* picture, const QVector2D& from, const QVector2D& to)
{
    // sendEvent delivers at once, so when dragOnPicture returns the handlers of the whole gesture
    // have run and the caller can read the overlay's position directly. `button` is the one that
    // changed and `held` the ones down; a move therefore passes NoButton as the first.
    const auto send = [widget](QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, widget->mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // The picture item's coordinates are image pixels, and mapToScene applies the current zoom and
    // offset. Both ends are mapped before the press, so the gesture is not bent if the view
    // changes during it.
    const QPointF a = picture->mapToScene(from.toPointF());
    const QPointF b = picture->mapToScene(to.toPointF());
    // The pointer first passes beside the point and then onto it, so the view sees it arrive as a
    // hovering pointer would before the button goes down.
    send(QEvent::MouseMove, a + QPointF(-8, -6), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    // Five equal steps, the last exactly on b. Over 20 scene units they are 4 apart. Dividing by
    // 5.0 avoids integer division, which would give 0 for the first four steps. With from equal to
    // to, the gesture is a plain click.
    for (int i = 1; i <= 5; ++i)
        send(QEvent::MouseMove, a + (b - a) * (i / 5.0), Qt::NoButton, Qt::LeftButton);
    // On release the left button is the one that changed but it is no longer held, hence the empty
    // button state.
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

} // namespace

class TestAnalysisTab : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    CJobRecorder m_jobs;
    std::unique_ptr<CTracework> m_plugin;

    QString m_requestLog;

    // Fetched from the plug-in at each use rather than kept, so no pointer to the core outlives
    // the plug-in reset in cleanupTestCase.
    CAnalysisUICore* core() const { return m_plugin->getUICore(); }
    // Requests that store or remove something on the server: "METHOD path".
    QStringList writesSince(int from) const
    {
        // `from` is a position in the log taken earlier with requestCount. With 40 entries then
        // and 43 now, entries 40, 41 and 42 are examined and the storing ones are listed; reads
        // among them are passed over.
        QStringList out;
        const QVector<QJsonObject> entries = ktest::readJsonLines(m_requestLog);
        for (int i = from; i < entries.size(); ++i) {
            if (ktest::isStoringRequest(entries.at(i)))
                out << entries.at(i).value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                           + entries.at(i).value(QStringLiteral("path")).toString();
        }
        return out;
    }
    // Counts reads as well as writes. It must, as the number is used as an index into the same
    // log.
    int requestCount() const { return ktest::readJsonLines(m_requestLog).size(); }
    // The tag files the server keeps, by name.
    QMap<QString, QByteArray> storedTags() const
    {
        QMap<QString, QByteArray> tags;
        QDirIterator it(ktest::environment().root() + QStringLiteral("/server/files/OTG"), QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                tags.insert(it.fileName(), file.readAll());
        }
        return tags;
    }
    QPushButton* button(QWidget* item, const char* name) const
    {
        // Searches the item's whole child tree by object name; null means that the item holds no
        // push button of that name.
        return item->findChild<QPushButton*>(QLatin1String(name));
    }
    // The chart button clicked; the chart window made ready and closed.
    void openAndCloseTheChart()
    {
        // The hook keeps this function's local counter by reference, so it is cleared before the
        // function returns. A failing check here leaves just this helper; the calling test goes on
        // until its own next check.
        int runs = 0;
        CAnalysisUICore::analysisChartHook() = [&](CAnalysisChartDialog* dialog) {
            ++runs;
            dialog->prepare();
        };
        QTest::mouseClick(button(core()->analysisChartItem(), "btnControlButtonChart"), Qt::LeftButton);
        // Cleared before the comparison, because a failing QCOMPARE returns at once and would
        // leave a hook that refers to a dead local variable.
        CAnalysisUICore::analysisChartHook() = nullptr;
        QCOMPARE(runs, 1);
    }
    // Texts laid out in one frame may take their sizes in it and are laid
    // apart in the next: judged once the frames have settled. Empty when no
    // two value texts lie on one another.
    static QString settledOverlap(QQuickWidget* widget)
    {
        // Compares the texts pairwise and names the first two that collide, which makes the
        // failure message say where to look.
        const auto overlap = [widget] {
            const QMultiMap<QString, QRectF> drawn = drawnValueTexts(widget->rootObject());
            // keys() and values() of one map list their entries in the same order, so index i
            // means the same text in both lists.
            const QList<QString> names = drawn.keys();
            const QList<QRectF> boxes = drawn.values();
            for (int i = 0; i < boxes.size(); ++i) {
                for (int j = i + 1; j < boxes.size(); ++j) {
                    const QRectF both = boxes[i].intersected(boxes[j]);
                    // Texts of one name belong to one label and are skipped. The overlap has to
                    // exceed one unit both ways: boxes reaching from 10 to 60 and from 59.5 to 100
                    // share 0.5 and count as apart, while an overlap of 5 by 3 is reported.
                    if (names[i] != names[j] && both.width() > 1.0 && both.height() > 1.0)
                        return QStringLiteral("%1 over %2").arg(names[i], names[j]);
                }
            }
            return QString();
        };
        QString found;
        // Judges up to 20 times and stops at the first frame without an overlap. Between two
        // judgements a frame is rendered and events run for 50 ms, which gives the labels a chance
        // to move apart; an overlap that stays costs about a second.
        for (int frame = 0; frame < 20 && !(found = overlap()).isEmpty(); ++frame) {
            widget->grabFramebuffer();
            QTest::qWait(50);
        }
        return found;
    }
    // The first view of the tab's view widget, or null when there is none or it is not
    // two-dimensional. tabPage checks that there is exactly one, which the rest of the tests take
    // for granted.
    viewdeck::CView2D* view() const
    {
        return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0));
    }
    // Loads the visit's image list from the server at each call, so isTraced on the result tells
    // the server's state and not what the hub remembered from before.
    CRecordsetImage serverImage()
    {
        SRecordsetKey key;
        key.createdDate = kVisit;
        key.number = 1;
        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        return m_hub->recordsets()->getRecordsetImageByFileName(key, kCeph);
    }

    // K0002 as the hub's patient, their visits read from the server; what
    // the read returned.
    int takeSecondPatient()
    {
        // Patient data and chart number are set before the visits are asked for, since the request
        // is for the current chart number. The tab itself is not told here; showSecondPatient does
        // that. Callers that check the result expect 0 for success.
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0002"));
        patient.setRace(QStringLiteral("Asian"));
        patient.setGender(QStringLiteral("M"));
        m_hub->patients()->setPatientInfo(patient);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0002"));
        return m_hub->recordsets()->loadRecordsetsFromServer();
    }

    // K0002 with all the images of their visits, chosen in the tab.
    void showSecondPatient()
    {
        // The images of the visits are loaded before the tab hears of the patient, so a visit
        // picked afterwards has its image at hand. The list is refreshed last, from the hub's new
        // records.
        takeSecondPatient();
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets())
            m_hub->recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
        core()->slotPatientChanged(QStringLiteral("K0002"));
        core()->recordsetItem()->updateRecordsetList();
    }

    // K0002's visit of 2024-09-10 chosen and opened with "Edit Tracing":
    // the view's widget and the overlay item over the image `key`.
    void startEditTracing(const QString& key, QQuickWidget** widget, QQuickItem** picture,
                          const QString& visit = QStringLiteral("Progress : 2024-09-10 (Class II Division 1/)"),
                          const QString& analysis = QString())
    {
        // A failing check returns from this helper but not from the test that called it. Callers
        // therefore look at QTest::currentTestFailed() afterwards, before they use the two output
        // pointers.
        auto* visits = core()->recordsetItem()->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        QVERIFY(visits);
        QVERIFY(chooseFromPopup(visits, visit));
        QTRY_COMPARE(core()->currentFileName(), key);
        // The analysis is switched before the tracing starts, so the tracing begins with the
        // landmarks of the analysis under test. An empty name leaves the one the tab has chosen.
        if (!analysis.isEmpty()) {
            core()->mainAnalysisItem()->selectAnalysisByName(analysis);
            QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), analysis);
        }
        *widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        // Rendering a frame lays out the scene for the new image; the overlay item is searched for
        // by its size, which is right only after that.
        QVERIFY(*widget && (*widget)->rootObject());
        (*widget)->grabFramebuffer();
        *picture = overlayItemOf((*widget)->rootObject(), view()->imageSize(key));
        QVERIFY(*picture);
        // The answer is registered before the click because the question is modal: the click does
        // not return until it is answered. The check after it can then expect the tracing to be
        // on.
        CModalDriver driver;
        driver.expect(clickButton(QStringLiteral("Edit Tracing")));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingStart"), Qt::LeftButton);
        QVERIFY(core()->isTracingMode());
    }

    // A tracing still open ended with "No": nothing of it is stored.
    void endTracingUnstored()
    {
        // Does nothing when the test already ended its tracing. That lets the tests run it from a
        // scope guard, on success and after a failed check alike.
        if (!core()->isTracingMode())
            return;
        CModalDriver no;
        no.expect(clickButton(QStringLiteral("No")));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Sets things up in the order they depend on one another: log and server, then the token,
        // the hub with that token, the registry on the hub's client, the patient with visits, and
        // last the plug-in, which finds the common store filled when it is initialised.
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        // The hub's client takes the token in its constructor, so it has to be fetched before the
        // hub is made. An empty one would make the later requests fail in less obvious places.
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), token);
        m_registry = std::make_unique<CAnalysisData>(&m_hub->client());
        // Without the analysis definitions there would be no analyses to choose; a result other
        // than 0 ends the setup here instead of in the first test that needs Steiner.
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        // The remembered analysis is emptied so that a choice from an earlier run cannot preselect
        // one. steinerOnTheFaceModel later checks that choosing an analysis fills it.
        m_hub->settings()->getLocalSettingData()->setLastSelectedAnalysisLateral(QString());

        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        patient.setRace(QStringLiteral("Caucasian"));
        patient.setGender(QStringLiteral("F"));
        m_hub->patients()->setPatientInfo(patient);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        m_hub->recordsets()->loadRecordsetsFromServer();
        // The image lists of the visits are loaded up front. The case where they arrive late is
        // built on purpose in initialImageWhenTheImagesCome, which clears them again.
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets())
            m_hub->recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());

        m_plugin = std::make_unique<CTracework>();
        // Jobs the plug-in requests end up in the recorder, where activationAndMenu looks for
        // them. It is set before initialize so that requests made there are recorded too.
        m_plugin->setJobManager(&m_jobs);
        m_plugin->initialize();
        auto* page = qobject_cast<CUIFXTabPage*>(m_plugin->getTabPage());
        QVERIFY(page);
        // A fixed size keeps the layout and the picture's zoom equal between runs;
        // patientBoxClearOfTheTitle returns to this size after its larger ones.
        page->resize(1200, 800);
        page->show();
        // Later tests click into the page and grab frames, which needs a window that is really
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(page));
    }
    void cleanupTestCase()
    {
        // Taken down in reverse order of use: the plug-in goes first, as it works on the registry
        // and the hub.
        m_plugin.reset();
        // The common store holds a plain pointer to the registry. It is cleared before the
        // registry is deleted, so that nothing can reach the deleted object through the store.
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_registry.reset();
        m_hub.reset();
        m_standin.stop();
    }

    // The library the host loads: metadata, one object per life, the interface.
    void pluginEntry()
    {
        const QString path = ktest::CTestEnvironment::buildDir() + QStringLiteral("/plugin/libAnalysisPlugin.so");
        QPluginLoader loader(path);
        // The metadata is read from the file without loading the library, so these checks see what
        // a host can learn before it runs any code of the plug-in.
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CTracework"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        // While the object lives, a second call hands out the same one: the host cannot get two
        // plug-ins from one library by accident.
        QCOMPARE(loader.instance(), first);
        // The host's own cast.
        auto* plugin = qobject_cast<APlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Analysis"));
        QCOMPARE(plugin->getTitle(), QStringLiteral("Analysis"));
        QVERIFY(!plugin->isBusy());
        QCOMPARE(first->metaObject()->className(), "kalvora::CTracework");
        // Deleting the root object lets the loader make a new one on the next instance() call,
        // which is the `one object per life` the test is about.
        delete first;
        QObject* second = loader.instance();
        QVERIFY(second);
        // Must be gone before unload: its destructor and virtual table are part of the library.
        delete second;
        loader.unload();
    }

    // Checks the tab before an image has been opened. Its last lines depend on that, as they
    // expect no current view, so it has to stay ahead of the tests that choose a visit.
    void tabPage()
    {
        CAnalysisUICore* c = core();
        QVERIFY(c->tracingItem() && c->mainAnalysisItem() && c->subAnalysisItem() && c->landmarkListItem()
                && c->measurementListItem() && c->analysisChartItem() && c->landmarkGuideItem()
                && c->measurementGuideItem());
        // 240 px at the least; the layout widens it to what its items need.
        QCOMPARE(c->rightPanel()->minimumWidth(), 240);
        QVERIFY(!c->rightPanel()->isVisible());
        QCOMPARE(c->viewWidget()->views().size(), 1);
        QCOMPARE(c->layoutInfo().getName(), QStringLiteral("Default"));
        QCOMPARE(c->shortcut()->sequences().size(), 10);
        // The meta-object: one signal, then the 51 slots in their order.
        const QMetaObject* meta = c->metaObject();
        QStringList methods;
        // Starting at methodOffset leaves out the methods inherited from base classes, whose
        // number may vary with the Qt version.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            methods << QString::fromLatin1(meta->method(i).name());
        // moc lists a slot with default arguments once for each number of arguments it can take.
        // Removing the repeats leaves the first occurrence, so the declared order is kept.
        methods.removeDuplicates();
        const QStringList expected {
            "signalStartTracing", "slotResizeTabpage", "slotSaveTagFile", "slotOverlayVisible", "slotControlsEnable",
            "slotUpdateRecordsetImageComplete", "slotResetView", "slotResetAll", "slotTracingWithNIMBREL",
            "slotStartTracing", "slotEndTracing", "slotChangedPhotoOpacity", "slotClickedAnalysis", "slotClickedPhoto",
            "slotClickedXray", "slotChangedAnalysisMain", "slotChangedAnalysisSub", "slotAnalysisChart",
            "slotMeasurementPrev", "slotMeasurementNext", "slotMeasurementUpdateCalibration",
            "slotMeasurementValueChanged", "slotLandmarkAll", "slotSimpleLandmark",
            "slotCheckedSimpleLandmarkSimulation", "slotDeleteAllLandmark", "slotSelectLandmark",
            "slotSelectSkeletonOutlineLandmark", "slotSelectSoftTissueOutlineLandmark", "slotRemarkLandmark",
            "slotDeleteAllMeasurement", "slotSelectMeasurement", "slotUpdateMeasurementGuideInfo",
            "slotMeasurementAgain", "slotAddImageToView", "slotCreateOverlay", "slotSplineKeypointAdded",
            "slotSplineKeypointSelected", "slotSplineKeypointDragged", "slotSplineKeypointMoved",
            "slotMouseEventOnView", "slotOverlayCreatingCanceled", "slotSelectedOverlayChanged", "slotLandmarkDragged",
            "slotLandmarkTranslated", "slotRequestOverlayContextMenu", "slotHoveredOverlayChanged",
            "slotLandmarksUnderCursor", "slotCreatingLandmarkMoving", "slotHandleShortCut", "slotJobRequested",
            "slotRecordsetImageUpdated"};
        QCOMPARE(expected.size(), 52);
        // Compares just the first 52 names, so methods that come after the slots in the
        // meta-object do not matter, while an inserted, renamed or moved slot does.
        QCOMPARE(methods.mid(0, expected.size()), expected);
        c->setControlsEnabled(true);
        // Enabling the controls as a group must not switch on `capture selected`, while the
        // overlay button beside it does become usable.
        QVERIFY(!c->toolBar()->isButtonEnabled(CViewerAnalysisUICore::eBtnCaptureSelected));
        QVERIFY(c->toolBar()->isButtonEnabled(CViewerAnalysisUICore::eBtnOverlay));
        // Slots before any image change nothing.
        c->slotClickedAnalysis(false);
        // Called for the absence of a crash as much as for the result; the view check at the end
        // shows that none of the calls made a view current.
        c->slotResetAll();
        c->applyAnalysis(QStringLiteral("Steiner"));
        QVERIFY(!c->currentView());
    }

    void partnerInformation_data()
    {
        // Each row after the first two changes one property of the accepted payload, so a wrong
        // result points at the condition that was missed. The flag needs all three: integrated,
        // tightly, and the named partner.
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("flag");
        // Builds the payload with the integration flag, the mode and the partner's system name as
        // parameters; the remaining fields are constant and play no part in the expected result.
        auto json = [](bool integrated, const char* mode, const char* pms) {
            QJsonObject o {{"thirdparty_name", "x"}, {"integrate_mode", mode}, {"integrate_url", ""},
                           {"is_integrated", integrated}, {"pms_name", pms}};
            return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        };
        QTest::newRow("integrated") << json(true, "tightlyIntegrated", "Brightmoor Dental") << true;
        QTest::newRow("case ignored") << json(true, "TIGHTLYINTEGRATED", "brightmoor dental") << true;
        QTest::newRow("not integrated") << json(false, "tightlyIntegrated", "Brightmoor Dental") << false;
        QTest::newRow("other partner") << json(true, "tightlyIntegrated", "Other") << false;
        QTest::newRow("loosely") << json(true, "looselyIntegrated", "Brightmoor Dental") << false;
        // This parses as a JSON array, not as an object with the expected fields. It must clear
        // the flag rather than leave the old value standing.
        QTest::newRow("not json") << QStringLiteral("[1]") << false;
    }
    void partnerInformation()
    {
        QFETCH(QString, parameter);
        QFETCH(bool, flag);
        // An accepted payload goes in first and the flag is checked to be true. A row that expects
        // false then proves that the second job cleared it, not that it had been false before.
        core()->slotJobRequested(SJobItem(QStringLiteral("Analysis"), QStringLiteral("get_brightmoor_info"),
                                          QJsonDocument(QJsonObject {{"is_integrated", true},
                                                                     {"integrate_mode", "tightlyIntegrated"},
                                                                     {"pms_name", "Brightmoor Dental"}})
                                              .toJson()));
        QVERIFY(core()->isPartnerTightlyIntegrated());
        core()->slotJobRequested(SJobItem(QStringLiteral("Analysis"), QStringLiteral("get_brightmoor_info"), parameter));
        QCOMPARE(core()->isPartnerTightlyIntegrated(), flag);
    }

    void imageKinds_data()
    {
        // Pairs names with their numbers. 0 and 40 are the two ends of the range, and the last two
        // rows show that an unknown name, which includes one in other letter case, gives -1.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("first") << "Photo_Lateral" << 0;
        QTest::newRow("lateral") << "Cephalo_Lateral" << 11;
        QTest::newRow("model photo") << "ModelPhoto" << 19;
        QTest::newRow("last") << "Captured" << 40;
        QTest::newRow("case matters") << "cephalo_lateral" << -1;
        QTest::newRow("unknown") << "Xray" << -1;
    }
    void imageKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(imageTypeFromString(name), kind);
        // Names that are known have to survive the way back. For -1 there is no name to compare
        // with, so those rows stop at the first check.
        if (kind >= 0)
            QCOMPARE(imageTypeToString(kind), name);
        // -1 and 41 lie just outside the range 0 to 40 and give an empty name, so a caller may
        // convert a number without testing it first.
        QCOMPARE(imageTypeToString(-1), QString());
        QCOMPARE(imageTypeToString(41), QString());
    }

    void activationAndMenu()
    {
        // The recorder already holds jobs from the setup. Emptied here, a match below must come
        // from this activation.
        m_jobs.actions.clear();
        m_plugin->activate();
        QVERIFY(m_plugin->getTabPage()->isEnabled());
        // The recorder writes a job as action, target and job name joined by colons; activation
        // asks the plug-in manager for the partner data that partnerInformation feeds in by hand.
        QVERIFY(m_jobs.names().contains(QStringLiteral("add:PluginManager:get_brightmoor_info")));
        QVERIFY(m_plugin->showMainMenu(m_plugin->getTabPage()));
        auto* menu = m_plugin->getMainMenu(m_plugin->getTabPage());
        QVERIFY(menu);
        // showMainMenu leaves the menu open. It is hidden so that it does not take the input meant
        // for the following steps.
        menu->hide();

        // A patient without race is warned about on every activation.
        CPatientInfo patient = m_hub->patients()->getPatientInfo();
        // Works on a copy of the patient: the hub sees the missing race through setPatientInfo
        // alone, and the same copy is used to put the race back at the end.
        patient.setRace(QString());
        m_hub->patients()->setPatientInfo(patient);
        CModalDriver driver;
        driver.expectMessage();
        // The tab is already active, so it is left first; the warning belongs to entering it.
        m_plugin->deactivate();
        m_plugin->activate();
        QCOMPARE(driver.messageTexts(),
                 QStringList {QStringLiteral("No race has been set for the selected patient. Race-related function may "
                                             "not work properly.")});
        QVERIFY(m_plugin->getTabPage()->isEnabled());
        // Put back because the patient is shared by the later tests, which expect no warning when
        // they leave and re-enter the tab.
        patient.setRace(QStringLiteral("Caucasian"));
        m_hub->patients()->setPatientInfo(patient);
    }

    // Choosing the first visit in the recordset item shows its cephalogram,
    // the only image of an analysis modality there.
    void choosingTheRecordset()
    {
        // The list is refreshed from the hub first; the item can select only a visit it shows.
        core()->recordsetItem()->updateRecordsetList();
        CRecordset first;
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets()) {
            // Found by its date rather than by its place in the list, so the order in which the
            // server returns the visits does not matter.
            if (r.getRecordsetKey().createdDate == kVisit)
                first = r;
        }
        // If no visit has the date, `first` is still a default recordset with an invalid key, and
        // the test ends here.
        QVERIFY(first.getRecordsetKey().isValid());
        // As the item reports the user's choice.
        QVERIFY(core()->recordsetItem()->selectRecordset(first));
        // selectRecordset changes the item's choice; the core is then notified by hand, the way
        // the item would do it for a user.
        core()->slotRecordsetSelected(0);
        QTRY_COMPARE(core()->currentFileName(), kCeph);
        QCOMPARE(core()->currentModality(), QStringLiteral("Cephalo_Lateral"));
        QVERIFY(core()->tracingItem()->isEnabled());
    }

    // The visit's images not there yet when it is chosen: no image until
    // they come, then the cephalogram, once. An image opened meanwhile stays
    // when they come.
    void initialImageWhenTheImagesCome_data()
    {
        // The two rows differ in whether the user opens a photo before the image list arrives.
        // With a photo open, the late arrival must not replace it.
        QTest::addColumn<bool>("openedMeanwhile");
        QTest::newRow("images come") << false;
        QTest::newRow("photo opened meanwhile") << true;
    }
    void initialImageWhenTheImagesCome()
    {
        QFETCH(bool, openedMeanwhile);
        const SRecordsetKey key(kVisit, 1);
        const CRecordset visit = m_hub->recordsets()->getRecordset(key);
        QVERIFY(visit.getRecordsetKey().isValid());
        const QString photoName = QStringLiteral("20240201_0002.jpg");
        // Taken before the lists are cleared, since afterwards the hub can no longer look it up by
        // file name. The copy is what the second row opens.
        const CRecordsetImage photo = m_hub->recordsets()->getRecordsetImageByFileName(key, photoName);
        QCOMPARE(photo.getFileName(), photoName);
        // Telling the core about the patient, even the same one, empties the tab, so the visit is
        // chosen from a blank start.
        core()->slotPatientChanged(QStringLiteral("K0001"));
        QCOMPARE(m_hub->recordsets()->clearRecordsetImages(key), 0);
        // Makes sure that the precondition holds; with the images still there the tab would show
        // the cephalogram at once and the wait would not be tested.
        QVERIFY(!m_hub->recordsets()->readyRecordsetImages(key));
        CLogCapture log({QStringLiteral("Analysis")});
        // Counts the log lines that mark an image added by the initial choice. The current file
        // name alone could not tell one adding from two.
        const auto initialAdds = [&] {
            int n = 0;
            for (const QString& line : log.lines())
                n += line.contains(QStringLiteral("setInitialImage : addImage(")) ? 1 : 0;
            return n;
        };
        core()->recordsetItem()->updateRecordsetList();
        QVERIFY(core()->recordsetItem()->selectRecordset(visit));
        core()->slotRecordsetSelected(0);
        // The visit is chosen but its images are unknown, so nothing may be shown yet, neither an
        // old image nor an empty placeholder name.
        QVERIFY(core()->currentFileName().isEmpty());
        if (openedMeanwhile) {
            core()->doRecordsetImageAction(key, photo);
            QCOMPARE(core()->currentFileName(), photoName);
        }

        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        QTRY_VERIFY(m_hub->recordsets()->readyRecordsetImages(key));
        QCoreApplication::processEvents(); // what the list's arrival posted
        // In the second row the arrival has to leave the photo and add nothing. The visit is then
        // chosen again from an emptied tab, which has to lead to the cephalogram in the normal
        // way.
        if (openedMeanwhile) {
            QCOMPARE(core()->currentFileName(), photoName);
            QCOMPARE(initialAdds(), 0);
            core()->slotPatientChanged(QStringLiteral("K0001"));
            core()->recordsetItem()->updateRecordsetList();
            QVERIFY(core()->recordsetItem()->selectRecordset(visit));
            core()->slotRecordsetSelected(0);
        }
        QTRY_COMPARE(core()->currentFileName(), kCeph);
        QCoreApplication::processEvents();
        // Exactly one in both rows: the first gets it from the arrival, the second from choosing
        // the visit again. Two would mean that both the choice and the arrival added the image.
        QCOMPARE(initialAdds(), 1);
        QCOMPARE(core()->currentModality(), QStringLiteral("Cephalo_Lateral"));
    }

    // "open_recordset_item" for another item type leaves the tab alone; for
    // "analysis" it shows the cephalogram with its analyses.
    void openingTheCephalogram()
    {
        // Emptied first, so that the cephalogram shown later can come only from the job and not
        // from the test before.
        core()->slotPatientChanged(QStringLiteral("K0001"));
        QVERIFY(core()->currentFileName().isEmpty());
        core()->slotJobRequested(
            SJobItem(QStringLiteral("Analysis"), QStringLiteral("open_recordset_item"), openJob("image", kCeph)));
        QVERIFY(core()->currentFileName().isEmpty());
        m_plugin->doJob(
            SJobItem(QStringLiteral("Analysis"), QStringLiteral("open_recordset_item"), openJob("analysis", kCeph)));
        // The core hands out the base class, hence the cast: the comparison is between two
        // pointers to the same type.
        QCOMPARE(core()->currentView(), static_cast<viewdeck::CView*>(view()));
        QCOMPARE(core()->currentFileName(), kCeph);
        QCOMPARE(core()->currentModality(), QStringLiteral("Cephalo_Lateral"));
        auto* combo = core()->mainAnalysisItem()->findChild<QComboBox*>();
        QVERIFY(combo);
        // Entry 0 has no analysis name behind it, so three entries mean at least two analyses. The
        // names are read from the item data from index 1 on.
        QVERIFY(combo->count() >= 3);
        QCOMPARE(combo->itemData(0).toString(), QString());
        QStringList names;
        for (int i = 1; i < combo->count(); ++i)
            names << combo->itemData(i).toString();
        QVERIFY(names.contains(QStringLiteral("Steiner")));
        QVERIFY(names.contains(QStringLiteral("Downs")));
        // The demo cephalogram's calibration matches its header: no notice.
        QVERIFY(!view()->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        // The same job again does not reload the view.
        view()->addOverlay(landmark(QStringLiteral("marker"), QVector2D(10, 10)), kCeph);
        // The marker set just before lives in the view and not in the stored tag. A reload would
        // drop it, so finding it afterwards shows that the second job left the shown image alone.
        m_plugin->doJob(
            SJobItem(QStringLiteral("Analysis"), QStringLiteral("open_recordset_item"), openJob("analysis", kCeph)));
        QCOMPARE(overlayNamed(view(), QStringLiteral("marker"), viewdeck::OverlayLandmark).strName,
                 QStringLiteral("marker"));
        // Removed again because the next test needs an untraced image; a landmark left behind
        // would count as a tracing.
        view()->deleteOverlaysInType(viewdeck::OverlayLandmark, QStringLiteral("marker"), kCeph);
    }

    // The untraced cephalogram: a tracing started and ended with nothing
    // placed, the tab left and shown again.
    // Nothing is asked, nothing stored; the tag stays as the server has it.
    void lookingAtTheUntracedCephalogram()
    {
        QCOMPARE(core()->currentFileName(), kCeph);
        // Contents and request position are both taken before the first click: the contents show a
        // changed tag, and the log also shows a write that stored the same bytes again.
        const QMap<QString, QByteArray> before = storedTags();
        const int from = requestCount();
        QStringList asked;
        CModalDriver driver;
        // An answer is prepared although no question is expected. If one did open, it would be
        // answered and its text would land in `asked`, so the test fails with the question instead
        // of hanging.
        driver.expect(clickButton(QStringLiteral("No"), &asked));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingStart"), Qt::LeftButton);
        QVERIFY(core()->isTracingMode());
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
        QTRY_VERIFY(!core()->isTracingMode());
        // Leaving the tab is the other moment at which a save could be triggered, so it is covered
        // by the same comparison.
        m_plugin->deactivate();
        m_plugin->activate();
        QCOMPARE(core()->currentFileName(), kCeph);
        QCOMPARE(asked, QStringList());
        QCOMPARE(writesSince(from), QStringList());
        QCOMPARE(storedTags(), before);
    }

    // Steiner on the face model's landmarks: constructed landmarks, guide
    // lines and values that agree with a computation of their own.
    void steinerOnTheFaceModel()
    {
        QVERIFY(core()->currentView());
        QVector<viewdeck::SOverlayInfo> traced;
        // Turns the whole face model into landmark records. The constructed points are not among
        // them; the analysis has to derive those.
        for (auto it = faceModel().begin(); it != faceModel().end(); ++it)
            traced.append(landmark(it.key(), it.value()));
        view()->setOverlays(traced, kCeph);
        core()->mainAnalysisItem()->selectAnalysisByName(QStringLiteral("Steiner"));
        // Choosing an analysis also stores it as the last one for lateral images.
        // tagFileAndTracedState later finds it preselected when the image is opened again.
        QCOMPARE(m_hub->settings()->getLocalSettingData()->getLastSelectedAnalysisLateral(), QStringLiteral("Steiner"));

        const QMap<QString, QVector2D>& p = faceModel();
        // Expected angles from the same points but through angleAt, independent of the program's
        // engine: about 82.02 and 80.00, so ANB is near 2.02.
        const double sna = angleAt(p["S"], p["N"], p["A-Point"]);
        const double snb = angleAt(p["S"], p["N"], p["B-Point"]);
        struct SExpected { const char* name = nullptr; double value = 0.0; };
        // ANB's value has no text place of its own in the demo definitions.
        QVERIFY(qAbs(core()->engine().measurementValues().value(QStringLiteral("ANB")) - (sna - snb)) < 0.11);
        // The tolerance of 0.11 leaves room for a text rounded to one decimal, which is off by up
        // to 0.05, and for float positions, while a mix-up of the two angles, 2 degrees apart,
        // would fail.
        for (const SExpected& e : {SExpected {"SNA", sna}, SExpected {"SNB", snb}}) {
            const viewdeck::SOverlayInfo text = overlayNamed(view(), QLatin1String(e.name), viewdeck::OverlaySimpleText);
            QVERIFY2(!text.strName.isEmpty(), e.name);
            QCOMPARE(text.texts.size(), 1);
            QVERIFY2(qAbs(text.texts.first().toDouble() - e.value) < 0.11,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(e.name, text.texts.first()).arg(e.value)));
        }
        // OccI is constructed as the midpoint of the incisor tips.
        const viewdeck::SOverlayInfo occi = overlayNamed(view(), QStringLiteral("OccI"), viewdeck::OverlayLandmark);
        // Needs both incisor tips. In millimetres they are (70.7, 70.0) and (67.9, 71.0), so the
        // midpoint is (69.3, 70.5), which is pixel (308.6, 336).
        QCOMPARE(occi.points.size(), 1);
        QVERIFY((occi.points.first() - (p["Maxilla 1 crown"] + p["Mandible 1 crown"]) / 2.0f).length() < 0.01f);
        bool guide = false;
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(kCeph))
            guide = guide || (o.type == viewdeck::OverlaySimpleLine && o.strName == QLatin1String("SN"));
        // The guide line has no point in the face model of its own; its presence shows that the
        // analysis also draws lines between the landmarks it was given.
        QVERIFY(guide);

        // Choosing it again replaces the results instead of adding to them.
        core()->applyAnalysis(QStringLiteral("Steiner"));
        int snaTexts = 0;
        // The comparison yields a bool that is added as 0 or 1. overlayNamed would not do here,
        // because it stops at the first match and hides a second text.
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(kCeph))
            snaTexts += o.strName == QLatin1String("SNA") && o.type == viewdeck::OverlaySimpleText;
        QCOMPARE(snaTexts, 1);

        // A landmark moved: the values evaluated again replace their texts,
        // the others stay as they were.
        auto textOf = [this](const char* name) {
            // Returns the text only when there is exactly one of that name. Otherwise it returns
            // the count as words, such as `2 texts`, which cannot be taken for a number and names
            // the trouble in the failure output.
            int count = 0;
            QString text;
            for (const viewdeck::SOverlayInfo& o : view()->getOverlays(kCeph)) {
                if (o.type == viewdeck::OverlaySimpleText && o.strName == QLatin1String(name)) {
                    ++count;
                    text = o.texts.value(0);
                }
            }
            return count == 1 ? text : QStringLiteral("%1 texts").arg(count);
        };
        const QString snbBefore = textOf("SNB");
        // 8 pixels are 4 mm in the face model. They raise S-N-A from about 82.0 to about 86.2 and
        // leave S-N-B alone, since B-Point is not moved.
        const QVector2D movedA = p["A-Point"] + QVector2D(8.0f, 0.0f);
        // The drag slot is called directly with the new position, and the texts are brought up to
        // date by the explicit refresh instead of waiting for the program to get to it.
        core()->slotLandmarkDragged(view(), Qt::LeftButton, movedA, QStringLiteral("A-Point"), QSizeF());
        core()->refreshMeasurementTexts();
        const double movedSna = angleAt(p["S"], p["N"], movedA);
        QVERIFY2(qAbs(textOf("SNA").remove(QRegularExpression(QStringLiteral("[+-]$"))).toDouble() - movedSna) < 0.11,
                 qPrintable(textOf("SNA")));
        QCOMPARE(textOf("SNB"), snbBefore);
        core()->applyAnalysis(QStringLiteral("Steiner"));
        // Applying the analysis again has to bring back the value of the unmoved point. This also
        // leaves the image in order for the next test.
        QVERIFY(qAbs(textOf("SNA").toDouble() - sna) < 0.11);
    }

    // Steiner's SNA norm is 82 +- 2: A moved forward gives "+", back "-".
    void normMarks_data()
    {
        // With A-Point moved 6 mm forward S-N-A is about 88.3, above 84; moved 6 mm back it is
        // about 75.8, below 80. Unmoved it is about 82.0, so the three rows lie well clear of the
        // limits.
        QTest::addColumn<double>("shiftMm");
        QTest::addColumn<QString>("mark");
        QTest::newRow("within") << 0.0 << QString();
        QTest::newRow("above") << 6.0 << QStringLiteral("+");
        QTest::newRow("below") << -6.0 << QStringLiteral("-");
    }
    void normMarks()
    {
        // Fetched in millimetres. The shift is divided by 0.5 mm a pixel below, so 6.0 moves the
        // point by 12 pixels.
        QFETCH(double, shiftMm);
        QFETCH(QString, mark);
        QVector<viewdeck::SOverlayInfo> traced;
        for (auto it = faceModel().begin(); it != faceModel().end(); ++it) {
            QVector2D at = it.value();
            if (it.key() == QLatin1String("A-Point"))
                at += QVector2D(float(shiftMm / 0.5), 0.0f);
            traced.append(landmark(it.key(), at));
        }
        view()->setOverlays(traced, kCeph);
        core()->applyAnalysis(QStringLiteral("Steiner"));
        const QString text = overlayNamed(view(), QStringLiteral("SNA"), viewdeck::OverlaySimpleText).texts.value(0);
        QVERIFY(!text.isEmpty());
        // The mark is the last character of the text, directly after the number. Within the norm
        // there is none, and the last character is then a digit.
        const QChar last = text.at(text.size() - 1);
        if (mark.isEmpty())
            QVERIFY2(last.isDigit(), qPrintable(text));
        else
            QCOMPARE(QString(last), mark);
    }

    // A hovered value tells its norm; a measurement without one shows "-".
    void measurementTooltip()
    {
        // The record carries no points: the tooltip is made from name, type and shown text alone,
        // the norm being looked up by name.
        viewdeck::SOverlayInfo value;
        value.type = viewdeck::OverlaySimpleText;
        value.strName = QStringLiteral("SNA");
        value.texts = {QStringLiteral("82.0")};
        const QString text = core()->measurementTooltip(value);
        // Only the beginning is compared, so the description may go on after the part that matters
        // here. The value is repeated as shown, while mean and deviation come with two decimals.
        QVERIFY2(text.startsWith(QStringLiteral("SNA\n\nValue: 82.0\nMean: 82.00\nS.D: 2.00\nAngle S-N-A")),
                 qPrintable(text));
        value.strName = QStringLiteral("Facial angle");
        QVERIFY(core()->measurementTooltip(value).contains(QStringLiteral("Mean: -\nS.D: -\n")));
        // The name is still that of a measurement, so this isolates the type: hovering a landmark
        // must not produce a value's tooltip.
        value.type = viewdeck::OverlayLandmark;
        QVERIFY(core()->measurementTooltip(value).isEmpty());
        // The reverse case, the right type with an unknown name. An empty string is the sign for
        // `no tooltip` in both.
        value.strName = QStringLiteral("no such value");
        value.type = viewdeck::OverlaySimpleText;
        QVERIFY(core()->measurementTooltip(value).isEmpty());
    }

    // The tracing goes into the tag file on the server, the image is listed
    // as traced, and opening the image again shows the values.
    void tagFileAndTracedState()
    {
        QVector<viewdeck::SOverlayInfo> traced;
        for (auto it = faceModel().begin(); it != faceModel().end(); ++it)
            traced.append(landmark(it.key(), it.value()));
        view()->setOverlays(traced, kCeph);
        core()->applyAnalysis(QStringLiteral("Steiner"));
        // A filter value that differs from its start value, so that reading it back from the tag
        // proves that the filtering is stored together with the landmarks.
        view()->setBrightness(0.25f, QString());

        // The precondition for the check after the save: the server must not list the image as
        // traced already.
        QVERIFY(!serverImage().isTraced());
        core()->saveTagFile(false, false);
        QVERIFY(core()->lastTagUploadSucceeded());
        // Storing the tag and listing the image as traced are two steps. The traced flag on the
        // server changes with this one, so it comes after the upload succeeded.
        core()->updateTracedState();
        QVERIFY(serverImage().isTraced());

        // A fresh read of the stored tag: one landmark list, the filtering map.
        CRecordsetImage stored = serverImage();
        SRecordsetKey key;
        key.createdDate = kVisit;
        key.number = 1;
        // Read once more for this check instead of taking the tag the program has in memory, which
        // would be right even if the upload had lost something.
        QSharedPointer<CTagInfo> tag = stored.getKVATag(key, true);
        QVERIFY(tag);
        QCOMPARE(tag->getLandmarksList().size(), 1);
        QVERIFY(!tag->getLandmarksList().first().getFromNIMBREL());
        QStringList storedNames;
        for (const CTagLandmark& item : tag->getLandmarksList().first().getLandmarks())
            storedNames << item.getName();
        // Soft-tissue points are stored as key points of their profiles.
        for (const QString& name : faceModel().keys()) {
            // These five are left out of the name check, since their names are not to be expected
            // in the landmark rows looked at here.
            if (QStringList {"Subnasale", "Pronasale", "Labrale superior", "Labrale inferius", "Soft tissue pogonion"}.contains(name))
                continue;
            QVERIFY2(storedNames.contains(name), qPrintable(name + QStringLiteral(" in ") + storedNames.join(QLatin1Char(','))));
        }
        QVERIFY(qAbs(tag->getImageFiltering().getBrightness() - 0.25f) < 1e-4f);

        // Reopened: the stored landmarks come back with the remembered analysis.
        core()->removeImageFromView(view());
        // With the view and the image store emptied, and the check that no overlays are left, what
        // appears after addImageToView can come only from the stored tag.
        core()->clearViewImages();
        QVERIFY(view()->getOverlays(kCeph).isEmpty());
        core()->addImageToView(view(), stored);
        // The analysis was not chosen again by the test. It comes from the setting stored when
        // Steiner was selected, and the values below depend on it.
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Steiner"));
        const viewdeck::SOverlayInfo sna = overlayNamed(view(), QStringLiteral("SNA"), viewdeck::OverlaySimpleText);
        QVERIFY(!sna.strName.isEmpty());
        const QMap<QString, QVector2D>& p = faceModel();
        QVERIFY(qAbs(sna.texts.value(0).toDouble() - angleAt(p["S"], p["N"], p["A-Point"])) < 0.11);

        // Every analysis overlay gone (the tooth figures on the incisors too):
        // the image is untraced again.
        view()->deleteOverlays(viewdeck::OverlayAll, kCeph);
        // The same two steps as for the traced state, now with nothing left to store: the flag
        // must go back, which also leaves the image untraced for the tests that follow.
        core()->saveTagFile(false, false);
        core()->updateTracedState();
        QVERIFY(!serverImage().isTraced());
    }

    // Space outside tracing toggles box 0 together with the overlay button.
    void spaceKey()
    {
        // The key is pressed twice and compared with the state found at the start, so the test
        // holds whichever way the button was set, and it leaves the button as it was.
        CViewAnalysisToolBar* bar = core()->toolBar();
        const bool before = bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay);
        core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay), !before);
        // Button and text box must change together; either check alone would miss a toggle that
        // reached just one of them.
        QCOMPARE(view()->getInfoTextVisible(viewdeck::CView::InfoTopLeft), !before);
        core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay), before);
    }

    // Reset All keeps the tracing and removes user drawings.
    void resetAllKeepsTheTracing()
    {
        // A ruler stands for what a user draws, the landmark for the tracing. The two are set in
        // one call, which replaces what earlier tests left on the image.
        viewdeck::SOverlayInfo ruler;
        ruler.type = viewdeck::OverlaySingleLength;
        ruler.strName = QStringLiteral("ruler");
        ruler.points = {QVector2D(10, 10), QVector2D(50, 10)};
        view()->setOverlays({landmark(QStringLiteral("N"), faceModel()["N"]), ruler}, kCeph);
        core()->slotResetAll();
        QCOMPARE(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName, QStringLiteral("N"));
        QVERIFY(overlayNamed(view(), QStringLiteral("ruler"), viewdeck::OverlaySingleLength).strName.isEmpty());
    }

    // Figures on the incisor landmarks; only the lateral four on a lateral image.
    void toothFigures()
    {
        // A figure needs the root and the crown of its tooth. Only the upper incisor has both
        // here, so the lower one must stay without a figure.
        view()->setOverlays({landmark(QStringLiteral("Maxilla 1 root"), pixel(62.44, 48.53)),
                             landmark(QStringLiteral("Maxilla 1 crown"), pixel(70.7, 70.0))},
                            kCeph);
        core()->rebuildToothFigures();
        QVERIFY(!overlayNamed(view(), QStringLiteral("tooth.figure.maxilla.1"), viewdeck::OverlayPolygon)
                     .strName.isEmpty());
        QVERIFY(overlayNamed(view(), QStringLiteral("tooth.figure.mandible.1"), viewdeck::OverlayPolygon)
                    .strName.isEmpty());
        // While a crown is moved the figure is drawn as a separate preview overlay whose name has
        // `.preview` added, and it is removed on its own afterwards.
        core()->previewToothFigure(QStringLiteral("Maxilla 1 crown"), pixel(72.0, 71.0));
        QCOMPARE(core()->toothPreview().strName, QStringLiteral("tooth.figure.maxilla.1.preview"));
        core()->deleteToothPreview();
        QVERIFY(core()->toothPreview().strName.isEmpty());
        // Without its root there is no preview.
        view()->setOverlays({landmark(QStringLiteral("Mandible 1 crown"), pixel(67.9, 71.0))}, kCeph);
        // Only the crown is on the image, so there is no axis to place the figure along; the
        // request is ignored and leaves no half-made preview.
        core()->previewToothFigure(QStringLiteral("Mandible 1 crown"), pixel(67.0, 72.0));
        QVERIFY(core()->toothPreview().strName.isEmpty());
        // The name is worked out from the landmark's name alone, without an image: jaw and tooth
        // number go into it, and the part naming the side of the tooth is dropped.
        QCOMPARE(CAnalysisUICore::toothFigureName(QStringLiteral("Left Mandibular 6 Buccal")),
                 QStringLiteral("tooth.figure.fl.mandible.6"));
    }
    // Tracing by hand: placing landmarks with their constructions, undo and
    // redo, the busy plug-in, ending with "Yes" into the tag file.
    void manualTracing()
    {
        // An empty image lets the tracing start without a question. With marks present the program
        // asks first, which the second half of this test covers.
        view()->deleteOverlays(viewdeck::OverlayAll, kCeph);
        core()->slotStartTracing();
        QVERIFY(core()->isTracingMode());
        // A tracing makes the plug-in busy, which the host can ask for. It must be free again once
        // the tracing has ended, as checked further down.
        QVERIFY(m_plugin->isBusy());
        QVERIFY(core()->rightPanel()->isVisible());
        QVERIFY(view()->getInfoText(viewdeck::CView::InfoTopCenter).contains(QStringLiteral("Undo: Mouse Right Click")));
        QVERIFY(!core()->recordsetItem()->isEnabled());
        QVERIFY(core()->landmarkListItem()->getList()->count() > 0);

        // Imitates the view finishing a landmark: the pending creation is cancelled, the overlay
        // is put on the image, and the signal is sent. The signal is what the core reacts to;
        // adding the overlay alone would leave the list and the constructions unaware.
        auto place = [this](const QString& name) {
            const viewdeck::SOverlayInfo info = landmark(name, faceModel().value(name));
            view()->cancelCreatingOverlay();
            view()->addOverlay(info, kCeph);
            emit core()->viewWidget()->signalOverlayCreated(view(), info);
        };
        // The six points are enough for the S-N line, the two angles and, through both crowns, the
        // midpoint OccI. They are placed one by one, so constructions appear as soon as their
        // points exist.
        for (const char* name : {"S", "N", "A-Point", "B-Point", "Maxilla 1 crown", "Mandible 1 crown"})
            place(QLatin1String(name));
        QVERIFY(core()->landmarkListItem()->getTracedLandmarks().contains(QStringLiteral("Mandible 1 crown")));
        // Constructions appear as inert previews.
        const viewdeck::SOverlayInfo occi = overlayNamed(view(), QStringLiteral("OccI"), viewdeck::OverlayLandmark);
        QCOMPARE(occi.points.size(), 1);
        QVERIFY(!overlayNamed(view(), QStringLiteral("SN"), viewdeck::OverlaySimpleLine).strName.isEmpty());

        // Undo N: it and the S-N line go; redo brings both back.
        view()->setOverlaySelected(QStringLiteral("N"), true);
        // Button 2 is the right button in the view's event data. With N selected, a right click
        // takes that landmark back, not the one placed last.
        viewdeck::SMouseEventData right;
        right.button = 2;
        core()->slotMouseEventOnView(view(), right);
        QVERIFY(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName.isEmpty());
        // The line depends on N, so it has to vanish with it; an orphaned line would show a
        // construction between points that are no longer there.
        QVERIFY(overlayNamed(view(), QStringLiteral("SN"), viewdeck::OverlaySimpleLine).strName.isEmpty());
        QVERIFY(!core()->landmarkListItem()->getTracedLandmarks().contains(QStringLiteral("N")));
        // The removed landmark is kept for redo. Ctrl+Y below takes it from there and has to
        // restore the list's mark and the line as well as the point.
        QVERIFY(core()->deletedLandmarks() && core()->deletedLandmarks()->size() == 1);
        core()->slotHandleShortCut(QKeySequence(Qt::CTRL + Qt::Key_Y));
        QCOMPARE(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName, QStringLiteral("N"));
        QVERIFY(!overlayNamed(view(), QStringLiteral("SN"), viewdeck::OverlaySimpleLine).strName.isEmpty());
        QVERIFY(core()->landmarkListItem()->isLandmarkMarked(QStringLiteral("N")));
        // Ctrl+Z on a marked landmark undoes it like a right click; redo again.
        view()->setOverlaySelected(QStringLiteral("N"), true);
        core()->slotHandleShortCut(QKeySequence(Qt::CTRL + Qt::Key_Z));
        QVERIFY(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName.isEmpty());
        core()->slotHandleShortCut(QKeySequence(Qt::CTRL + Qt::Key_Y));
        QCOMPARE(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName, QStringLiteral("N"));
        // Esc changes nothing while tracing.
        core()->slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(core()->isTracingMode());
        // The analysis chosen again in the tracing panel, Point A and B still
        // unplaced: the list tells what is left, no banner over the image.
        core()->slotChangedAnalysisSub(QStringLiteral("Steiner"));
        QVERIFY2(!view()->getInfoTextVisible(viewdeck::CView::InfoBottomCenter),
                 qPrintable(view()->getInfoText(viewdeck::CView::InfoBottomCenter)));

        // End: "Cancel" keeps tracing on, "Yes" saves.
        CModalDriver driver;
        // Registered before slotEndTracing because the question opens inside that call. The same
        // driver is used again for each following question.
        driver.expect(clickButton(QStringLiteral("Cancel")));
        core()->slotEndTracing();
        QVERIFY(core()->isTracingMode());
        QStringList questions;
        driver.expect(clickButton(QStringLiteral("Yes"), &questions));
        core()->slotEndTracing();
        // Exactly one question with this wording; a second one, for instance about the
        // calibration, would show up in the list.
        QCOMPARE(questions, QStringList {QStringLiteral("Do you want to save your landmark changes?")});
        QVERIFY(!core()->isTracingMode());
        QVERIFY(!m_plugin->isBusy());
        QVERIFY(!core()->rightPanel()->isVisible());
        QVERIFY(!view()->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        QVERIFY(core()->recordsetItem()->isEnabled());
        const viewdeck::SOverlayInfo sna = overlayNamed(view(), QStringLiteral("SNA"), viewdeck::OverlaySimpleText);
        QVERIFY(!sna.strName.isEmpty());
        const QMap<QString, QVector2D>& p = faceModel();
        QVERIFY(qAbs(sna.texts.value(0).toDouble() - angleAt(p["S"], p["N"], p["A-Point"])) < 0.11);
        // The `Yes` reached the server. From here on the visit has a stored tracing, which the
        // next test needs in order to be asked about it.
        QVERIFY(serverImage().isTraced());

        // A new start asks first; "Cancel" leaves everything as it was.
        QStringList asked;
        driver.expect(clickButton(QStringLiteral("Cancel"), &asked));
        core()->slotStartTracing();
        QVERIFY(!core()->isTracingMode());
        QCOMPARE(asked.value(0),
                 QStringLiteral("Previous tracing information exists. Do you want to start a new tracing?"));
        QVERIFY(!overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName.isEmpty());

        // "Edit Tracing" keeps the marks; ending with "No" restores the tag's tracing.
        driver.expect(clickButton(QStringLiteral("Edit Tracing")));
        core()->slotStartTracing();
        QVERIFY(core()->isTracingMode());
        QVERIFY(core()->landmarkListItem()->getTracedLandmarks().contains(QStringLiteral("N")));
        // Removed directly from the view, so the view differs from the tag. After `No` the
        // landmark can be back only because the stored tracing was shown again.
        view()->deleteOverlaysInType(viewdeck::OverlayLandmark, QStringLiteral("N"), kCeph);
        driver.expect(clickButton(QStringLiteral("No")));
        core()->slotEndTracing();
        QVERIFY(!core()->isTracingMode());
        QCOMPARE(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName, QStringLiteral("N"));
    }
    // Leaving the tab while tracing with an edit asks Yes or No only, without
    // a close button.
    void leavingTheTabWhileTracing()
    {
        // Needs the tracing that manualTracing stored; without it slotStartTracing would ask
        // nothing and the registered answer would stay unused.
        CModalDriver driver;
        driver.expect(clickButton(QStringLiteral("Edit Tracing")));
        core()->slotStartTracing();
        QVERIFY(core()->isTracingMode());
        // Taking N back makes an unsaved change. It is the change that makes leaving the tab ask.
        view()->setOverlaySelected(QStringLiteral("N"), true);
        viewdeck::SMouseEventData right;
        right.button = 2;
        core()->slotMouseEventOnView(view(), right);
        QVERIFY(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName.isEmpty());
        QStringList buttons;
        bool closable = true;
        // Looks at the dialog before it is answered. A widget of another class is declined, so the
        // expectation stays meant for the message dialog.
        driver.expect([&](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            // Hidden buttons are left out: what counts is what the user can choose.
            for (QAbstractButton* button : box->buttonBox()->buttons()) {
                if (!button->isHidden())
                    buttons << button->text();
            }
            closable = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            // The click comes last, since buttons and window flags must be read while the question
            // is still open.
            return clickButton(QStringLiteral("No"))(widget);
        });
        // Leaving the tab opens the question inside this call and returns once it is answered,
        // with the tracing ended.
        m_plugin->deactivate();
        QVERIFY(!core()->isTracingMode());
        QCOMPARE(overlayNamed(view(), QStringLiteral("N"), viewdeck::OverlayLandmark).strName, QStringLiteral("N"));
        // The order of the buttons depends on the platform's dialog layout, so they are sorted
        // before the comparison.
        buttons.sort();
        QCOMPARE(buttons, (QStringList {"No", "Yes"}));
        QVERIFY(!closable);
        m_plugin->activate();

        // Without a shown image there is nothing to trace.
        core()->slotPatientChanged(QStringLiteral("K0001"));
        // The patient change has emptied the tab, so the start must return without a question and
        // without switching to tracing.
        core()->slotStartTracing();
        QVERIFY(!core()->isTracingMode());

        // The patient tab's job reaches the inactive tab and runs once it is shown.
        m_plugin->deactivate();
        m_plugin->doJob(
            SJobItem(QStringLiteral("Analysis"), QStringLiteral("open_recordset_item"), openJob("analysis", kCeph)));
        QVERIFY(core()->currentFileName().isEmpty());
        m_plugin->activate();
        QTRY_COMPARE(core()->currentFileName(), kCeph);
    }

    // The image's context menu outside tracing, and export with overlays.
    void contextMenuAndExport()
    {
        // The menu outside tracing is the subject; during a tracing the right button takes
        // landmarks back.
        QVERIFY(!core()->isTracingMode());
        QStringList entries;
        QStringList deletions;
        // The slot at the end of this part does not return while its menu is open, so the look
        // into the menu is scheduled beforehand and runs from the menu's own event loop.
        QTimer::singleShot(200, this, [&]() {
            QMenu* menu = core()->contextMenu();
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                entries << action->toolTip();
                // Only the deletion entry has a submenu in the expected list. Its entries are
                // collected separately so that both levels can be compared in full.
                if (action->menu()) {
                    QCOMPARE(action->menu()->objectName(), QStringLiteral("ContextMenu"));
                    for (QAction* sub : action->menu()->actions())
                        deletions << sub->toolTip();
                }
            }
            // Closing the menu is what lets slotMouseEventOnView return; without it the test would
            // wait here.
            menu->close();
        });
        viewdeck::SMouseEventData right;
        right.button = 2;
        right.x = 100.4f;
        right.y = 80.6f;
        core()->slotMouseEventOnView(view(), right);
        QCOMPARE(entries, (QStringList {"Edit Image", "Export Image", "Export Image with Overlay", "Copy to Clipboard",
                                        "Send E-mail", "File Information", "Delete Overlay"}));
        QCOMPARE(deletions, (QStringList {"Delete Free Draw Overlay", "Delete Annotation Overlay",
                                          "Delete Measurement Overlay", "Delete All Overlay"}));

        // Export needs the user's export right.
        kpquellarclient::x9ds::SAccountInfo user;
        // A user without the export right. The name is part of the expected message, so the two
        // have to be changed together.
        user.strAccountName = QStringLiteral("demo");
        user.bDataExport = false;
        m_hub->account()->setLoginedUser(user);
        CModalDriver refused;
        refused.expectMessage();
        // False stands for an export that did not happen. Here no file dialog may open; the one
        // message is what the driver was told to expect.
        QVERIFY(!core()->exportOverlayImage(view()));
        QCOMPARE(refused.messageTexts().value(0),
                 QStringLiteral("The function has not been enabled in demo user account."));
        user.bDataExport = true;
        m_hub->account()->setLoginedUser(user);

        // Export: the suffix chosen decides the format; the folder is kept.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CLocalSettingData* local = m_hub->settings()->getLocalSettingData();
        // The folder last used for images is set to a temporary one, so nothing is written to a
        // real place and the dialog starts there.
        local->setLastImageImportdPath(folder.path());
        const QString target = folder.path() + QStringLiteral("/traced.png");
        QString proposed;
        CModalDriver driver;
        // Makes a handler for one file dialog that enters the given file. `proposed` is captured
        // by reference and overwritten with each dialog answered.
        auto answer = [&proposed](const QString& file) {
            return [&proposed, file](QWidget* widget) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (!dialog)
                    return false;
                // Read before the dialog is filled in, as afterwards it would give the test's own
                // file instead of the program's proposal.
                proposed = dialog->selectedFiles().value(0);
                acceptFileDialog(dialog, file);
                return true;
            };
        };
        driver.expect(answer(target));
        QVERIFY(core()->exportOverlayImage(view()));
        // The proposal is the image's base name with `.jpg`, so 20240201_0001.dcm is offered as
        // 20240201_0001.jpg.
        QCOMPARE(QFileInfo(proposed).fileName(), QFileInfo(core()->currentFileName()).completeBaseName() + ".jpg");
        // The user entered `.png` against the proposed `.jpg`; the written file must be a PNG
        // inside and not just by its name.
        QCOMPARE(QImageReader(target).format(), QByteArray("png"));
        QVERIFY(!QImage(target).isNull());

        // A file that cannot be written is told, and the folder is not stored.
        local->setLastImageImportdPath(QStringLiteral("/"));
        // The subfolder does not exist in the temporary folder, so writing fails. The answers are
        // used in turn: first the file dialog, then the message.
        driver.expect(answer(folder.path() + QStringLiteral("/missing/traced.jpg")));
        driver.expectMessage();
        QVERIFY(!core()->exportOverlayImage(view()));
        // The setting was pointed at `/` beforehand so that it differs from the folder tried;
        // unchanged, it shows that a failed export is not remembered.
        QCOMPARE(local->getLastImageImportdPath(), QStringLiteral("/"));
        QCOMPARE(driver.messages().size(), 1);

        // Anonymised exports ask for the anonymisation options first: refused,
        // no file dialog and nothing written; accepted, the export goes on.
        auto* privacy = m_hub->settings()->getSharingSettingData()->getPrivacyPolicy();
        // Both switches are remembered, as the settings are shared with the later tests, and they
        // are put back after the last export.
        const bool usePolicy = privacy->isUsePrivacyPolicySetting();
        const bool anonymiseExport = privacy->isUseAnonymizeExport();
        privacy->setUsePrivacyPolicySetting(true);
        privacy->setUseAnonymizeExport(true);
        auto options = [](bool accept) {
            return [accept](QWidget* widget) {
                if (!qobject_cast<CAnonymizePatientInfo*>(widget))
                    return false;
                // Queued, so that the dialog is ended from its own event loop after this handler
                // has returned, and not in the middle of the driver's look at it.
                QMetaObject::invokeMethod(widget, accept ? "accept" : "reject", Qt::QueuedConnection);
                return true;
            };
        };
        {
            // A driver of its own in a block: its second expectation may stay unused, and leaving
            // the block keeps it away from the accepting run below.
            CModalDriver refusing;
            bool fileDialog = false;
            refusing.expect(options(false));
            // Takes whatever dialog follows a refusal and closes it, noting whether it was a file
            // dialog. If one did open, the test would fail on the flag instead of waiting for
            // input.
            refusing.expect([&fileDialog](QWidget* widget) {
                fileDialog = fileDialog || qobject_cast<QFileDialog*>(widget);
                QMetaObject::invokeMethod(widget, "reject", Qt::QueuedConnection);
                return true;
            });
            QVERIFY(!core()->exportOverlayImage(view()));
            QVERIFY(!fileDialog);
        }
        const QString anonymised = folder.path() + QStringLiteral("/anonymised.jpg");
        local->setLastImageImportdPath(folder.path());
        driver.expect(options(true));
        driver.expect(answer(anonymised));
        QVERIFY(core()->exportOverlayImage(view()));
        QVERIFY(!QImage(anonymised).isNull());
        // Both prepared answers were used, so the options were asked for and the file dialog came
        // after them.
        QVERIFY(!driver.pending());
        privacy->setUsePrivacyPolicySetting(usePolicy);
        privacy->setUseAnonymizeExport(anonymiseExport);

        // Copy: the picture and the file's URL in one clipboard entry.
        QGuiApplication::clipboard()->clear();
        // The clipboard was emptied just before, so picture and URL found there are from this
        // call.
        core()->copyImageToClipboard(view());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        // The URL has to be that of the image's local file, so that a paste into a file manager
        // gives the file and a paste into a document the picture.
        QCOMPARE(data->urls().value(0).toLocalFile(), core()->viewImage(view()).getLocalFileName());
    }

    // Model photos: the label parse, and recalibration from a known length
    // (refused without a ratio).
    void modelPhotoMeasurements()
    {
        // The image scale is changed for the label checks and restored on the last line, since the
        // settings object is shared by the whole run.
        auto* environment = m_hub->settings()->getSharingSettingData()->getEnvironment();
        const int scale = environment->getImageScale();
        environment->setImageScale(50);
        // At a scale of 50 a length on the photo is half the real one, so the label's number is
        // multiplied by 100 / 50: 12.3 gives 24.6 and 4.5 gives 9.0. A label without a number
        // leaves the value passed as second argument, 7.0.
        QCOMPARE(CAnalysisUICore::modelValueFromLabel(QStringLiteral("12.3mm"), 7.0f), 24.6f);
        QCOMPARE(CAnalysisUICore::modelValueFromLabel(QStringLiteral("mm"), 7.0f), 7.0f);
        QCOMPARE(CAnalysisUICore::modelValueFromLabel(QStringLiteral("~ 4.5 (mm)"), 7.0f), 9.0f);

        const SRecordsetKey key(kVisit, 1);
        CRecordsetImage photo =
            m_hub->recordsets()->getRecordsetImageByFileName(key, QStringLiteral("20240201_0002.jpg"));
        QVERIFY(!photo.getFileName().isEmpty());
        // Changes the test's copy of the image record, which is enough to open the photo as a
        // model photo; nothing is sent to the server.
        photo.setModality(QStringLiteral("ModelPhoto"));
        core()->addImageToView(view(), photo);
        QCOMPARE(core()->currentModality(), QStringLiteral("ModelPhoto"));
        // The modality alone decides this: a model photo gets the model analysis, whatever was
        // chosen for the cephalogram before.
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Model Analysis"));

        // The item names come from the program's own list, so the overlays made below are
        // recognised as its measurements.
        const QString first = CModelAnalyzing::modelItems().value(0).key();
        const QString second = CModelAnalyzing::modelItems().value(1).key();
        viewdeck::SOverlayInfo a;
        a.type = viewdeck::OverlaySingleLength;
        a.strName = first;
        // A horizontal line of 40 pixels; the second item gets one of 20. The different lengths
        // show that recalibration scales both by the same ratio.
        a.points = {QVector2D(10, 10), QVector2D(50, 10)};
        viewdeck::SOverlayInfo b = a;
        b.strName = second;
        b.points = {QVector2D(10, 40), QVector2D(30, 40)};
        view()->setOverlays({a, b}, core()->currentFileName());
        core()->modelAnalysis().setValueFromOverlay(b);
        const float spacing = view()->calValue(QString());
        const float measured = core()->modelAnalysis().value(first);
        // Only the second item's value was set, so the first may still be unset, that is not above
        // 0. If it is set, it must be 40 pixels at the current spacing.
        QVERIFY(measured <= 0.0f || qAbs(measured - 40.0f * spacing) < 1e-3f);
        // Says that the 40-pixel line is really 80 spacings long. The ratio is 2, so the
        // calibration doubles and the other line, 20 pixels, becomes 40 old spacings.
        QVERIFY(core()->recalibrateFromLength(first, 80.0f * spacing));
        QVERIFY(qAbs(view()->calValue(QString()) - 2.0f * spacing) < 1e-5f);
        QVERIFY(qAbs(core()->modelAnalysis().value(first) - 80.0f * spacing) < 1e-3f);
        QVERIFY(qAbs(core()->modelAnalysis().value(second) - 40.0f * spacing) < 1e-3f);
        // Marks the calibration as changed and not stored. modelPhotoOfTheSecondPatient checks
        // that this mark does not follow to the next photo.
        QVERIFY(core()->pixelSpacingChanged());

        // A length of 0 gives no ratio: told, nothing changed.
        viewdeck::SOverlayInfo flat = a;
        // Both ends on one point give a measured length of 0, by which the known length would have
        // to be divided.
        flat.points = {QVector2D(10, 10), QVector2D(10, 10)};
        view()->setOverlays({flat, b}, core()->currentFileName());
        CModalDriver driver;
        driver.expectMessage();
        QVERIFY(!core()->recalibrateFromLength(first, 5.0f));
        QCOMPARE(driver.messages().size(), 1);
        // Still the doubled spacing from the successful recalibration: the refused one changed
        // nothing.
        QVERIFY(qAbs(view()->calValue(QString()) - 2.0f * spacing) < 1e-5f);
        // A calibration that would not be above 0 is refused too.
        view()->setOverlays({a, b}, core()->currentFileName());
        driver.expectMessage();
        // The line is measurable again, but a negative length would lead to a negative
        // calibration.
        QVERIFY(!core()->recalibrateFromLength(first, -3.0f));
        environment->setImageScale(scale);
    }

    // K0002's model visit: the calibrated model photo opens in model-photo
    // mode, and measuring lists the demo's model items in their order.
    void modelPhotoOfTheSecondPatient()
    {
        // From here on the tests work with the second patient, whose visits carry stored tracings
        // and a calibrated model photo.
        takeSecondPatient();
        const SRecordsetKey key(QDate(2024, 6, 18), 1);
        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        CRecordsetImage image =
            m_hub->recordsets()->getRecordsetImageByFileName(key, QStringLiteral("20240618_0001.jpg"));
        QCOMPARE(image.getModality(), QStringLiteral("ModelPhoto"));
        // Calibrated on the server at 0.2 mm a pixel (a local copy from an
        // earlier run would be read instead).
        QFile::remove(CTagFileManager::getTagFolder() + QLatin1Char('/') + CRecordsetImage::getX9TagFileName(image.getFileName()));
        // With the local copy removed, the calibration is read from the server; 0.2 is the value
        // it has there and is compared again after the tracing.
        const QSharedPointer<CTagbridge> calibration = image.getX9Tag(true);
        QVERIFY(calibration && calibration->isCalibrated());
        QVERIFY(qAbs(calibration->getPixelSpacing().first - 0.2) < 1e-6);
        core()->recordsetItem()->updateRecordsetList();
        core()->doRecordsetImageAction(key, image);
        QCOMPARE(core()->currentFileName(), QStringLiteral("20240618_0001.jpg"));
        QCOMPARE(core()->currentModality(), QStringLiteral("ModelPhoto"));
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Model Analysis"));

        // No answer is prepared for the start: this photo has no earlier tracing, so
        // slotStartTracing has to go ahead without asking.
        CModalDriver driver;
        core()->slotStartTracing();
        QVERIFY(core()->isTracingMode());
        const QListWidget* list = core()->measurementListItem()->getList();
        // The list must follow the program's model items in number and order, with the first one
        // current, as measuring begins there.
        QCOMPARE(list->count(), CModelAnalyzing::modelItems().size());
        const QString first = CModelAnalyzing::modelItems().value(0).key();
        QCOMPARE(list->item(0)->text(), first);
        QCOMPARE(list->currentRow(), 0);

        // The first tooth measured over 40 pixels at the view's calibration.
        const float spacing = view()->calValue(QString());
        viewdeck::SOverlayInfo length;
        length.type = viewdeck::OverlaySingleLength;
        length.strName = first;
        length.points = {QVector2D(100, 100), QVector2D(140, 100)};
        // The same three steps as for a landmark placed by hand: cancel the pending creation, add
        // the overlay, send the signal the core listens to.
        view()->cancelCreatingOverlay();
        view()->addOverlay(length, core()->currentFileName());
        emit core()->viewWidget()->signalOverlayCreated(view(), length);
        // 40 pixels at the view's spacing. The value is taken over as soon as the signal is
        // handled.
        QVERIFY(qAbs(core()->modelAnalysis().value(first) - 40.0f * spacing) < 1e-3f);

        // Ending without saving leaves the photo as it was.
        // A recalibration made before (the photo of the test above) does not
        // carry over: "No" leaves this photo's calibration alone.
        QVERIFY(!core()->pixelSpacingChanged());
        driver.expect(clickButton(QStringLiteral("No")));
        core()->slotEndTracing();
        QVERIFY(!core()->isTracingMode());
        QVERIFY(!driver.pending());
        // Read from the server again, so it shows that neither the measurement nor the earlier
        // recalibration was written to this photo.
        QVERIFY(qAbs(image.getX9Tag(true)->getPixelSpacing().first - 0.2) < 1e-6);
    }

    // K0002's stored tracing: opening the traced cephalogram shows Steiner's
    // values as the seeded positions give them.
    void storedTracingOfTheSecondPatient()
    {
        takeSecondPatient();
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        const CRecordsetImage image =
            m_hub->recordsets()->getRecordsetImageByFileName(key, QStringLiteral("20240305_0001.dcm"));
        // The record must already say traced; the check separates a missing demo tracing from one
        // that is not shown.
        QVERIFY(image.isTraced());
        core()->recordsetItem()->updateRecordsetList();
        core()->doRecordsetImageAction(key, image);
        QCOMPARE(core()->currentFileName(), QStringLiteral("20240305_0001.dcm"));
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Steiner"));
        const QMap<QString, QVector2D>& p = faceModel();
        bool found = false;
        // Searched here directly, since overlayNamed looks at the first patient's image only.
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(QStringLiteral("20240305_0001.dcm"))) {
            if (o.type == viewdeck::OverlaySimpleText && o.strName == QLatin1String("SNB")) {
                found = true;
                // The stored tracing was made from the face model's positions, so the expected
                // angle is again about 80.0.
                QVERIFY(qAbs(o.texts.value(0).toDouble() - angleAt(p["S"], p["N"], p["B-Point"])) < 0.11);
            }
        }
        QVERIFY(found);
    }

    // The stored tracing's values, as the view draws them: SNA and U1-NA
    // (and the incisor values) have their texts at one landmark; no two texts
    // lie on one another.
    void valueTextsApart()
    {
        // Takes over the image the previous test opened. The check stops the test with a clear
        // message if that one did not get so far.
        QCOMPARE(core()->currentFileName(), QStringLiteral("20240305_0001.dcm"));
        auto* widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        QVERIFY(widget && widget->rootObject());
        // The first grab renders the scene, without which the text items have no sizes to compare.
        QVERIFY(!widget->grabFramebuffer().isNull());
        const QMultiMap<QString, QRectF> first = drawnValueTexts(widget->rootObject());
        // Makes sure that the crowded texts are really drawn. An overlap check over missing labels
        // would pass for nothing.
        for (const char* name : {"SNA", "U1-NA mm", "SNB", "L1-NB mm"})
            QVERIFY2(first.contains(QLatin1String(name)), name);
        const QString found = settledOverlap(widget);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // A landmark of the stored tracing dragged: each value it changes shows
    // its new text in the item that showed the old one, the other values'
    // items are left as they were, and the texts stay apart.
    void valueTextsChangedInPlace()
    {
        const QString key = core()->currentFileName();
        QCOMPARE(key, QStringLiteral("20240305_0001.dcm"));
        auto* widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        QVERIFY(widget && widget->rootObject());
        widget->grabFramebuffer();
        // The value as the overlay holds it, to be compared with what the label item draws. Empty
        // when there is none of that name.
        const auto valueOf = [this, &key](const QString& name) {
            for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key)) {
                if (o.type == viewdeck::OverlaySimpleText && o.strName == name)
                    return o.texts.value(0);
            }
            return QString();
        };
        // The position before the drag, used to work out the new one and to put the landmark back
        // at the end.
        const QVector2D n = view()->getOverlay(QStringLiteral("N"), key).points.value(0);
        QVERIFY(!n.isNull());
        const QMultiMap<QString, QQuickItem*> before = valueTextBoxes(widget->rootObject());
        QVERIFY(before.size() >= 4);
        // One label for each name; the maps below hold one entry per name and would silently lose
        // a second.
        QCOMPARE(before.uniqueKeys().size(), before.size());
        // QPointer becomes null when its item is deleted. That tells an item updated in place from
        // one that was deleted and replaced.
        QMap<QString, QPointer<QQuickItem>> items;
        QMap<QString, QString> shown;
        for (auto it = before.begin(); it != before.end(); ++it) {
            items.insert(it.key(), it.value());
            shown.insert(it.key(), drawnText(it.value()));
            QCOMPARE(shown[it.key()], valueOf(it.key()));
        }
        // A scope guard, so the landmark is put back after a failed check too. The values of the
        // stored tracing are needed unchanged by the next test.
        const auto putBack = qScopeGuard([&] {
            core()->slotLandmarkDragged(view(), Qt::LeftButton, n, QStringLiteral("N"), QSizeF());
            core()->refreshMeasurementTexts();
        });
        core()->slotLandmarkDragged(view(), Qt::LeftButton, n + QVector2D(14, 8), QStringLiteral("N"), QSizeF());
        core()->refreshMeasurementTexts();
        widget->grabFramebuffer();
        // Items given to deleteLater live on until their deferred deletion is processed. Done
        // here, so that a replaced item shows as a null pointer in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QMultiMap<QString, QQuickItem*> after = valueTextBoxes(widget->rootObject());
        QCOMPARE(after.uniqueKeys(), before.uniqueKeys());
        QStringList changed;
        for (auto it = items.begin(); it != items.end(); ++it) {
            const QString& name = it.key();
            QVERIFY2(it.value(), qPrintable(name + QStringLiteral(": its item was destroyed")));
            // The name must lead to exactly one item, and it has to be the one from before the
            // drag; an additional label would fail here as well.
            QVERIFY2(after.values(name) == QList<QQuickItem*>{it.value().data()},
                     qPrintable(name + QStringLiteral(": shown by another item")));
            QCOMPARE(drawnText(it.value()), valueOf(name));
            if (valueOf(name) != shown[name])
                changed << name;
        }
        // N carries SNA and SNB; the lips' values do not depend on it.
        QVERIFY2(changed.contains(QStringLiteral("SNA")) && changed.contains(QStringLiteral("SNB")),
                 qPrintable(changed.join(QLatin1Char(' '))));
        // At least one value stayed the same. If all had changed, the part about untouched items
        // would not have been tested.
        QVERIFY2(changed.size() < items.size(), qPrintable(changed.join(QLatin1Char(' '))));
        const QString found = settledOverlap(widget);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // K0002's tracing as the program holds it on the demo clinic (the
    // installation defaults, then the server's shared settings): U1-NA mm,
    // L1-NB mm and the lips to the S-line are the tag's geometry at the
    // image's spacing and the image scale, on the image and in the chart.
    void lengthsOfTheStoredTracing()
    {
        CSettingData* settings = m_hub->settings();
        // A full copy of the settings to go back to. It is taken before the defaults and the
        // server's file are applied, and the guard on the next line restores it however the test
        // ends.
        const CSettingData kept(&m_hub->client(), *settings);
        const auto restore = qScopeGuard([&] { *settings = kept; });
        // Defaults first, the server's document over them: what the document does not mention
        // keeps its default value.
        settings->setDefaultSharingSettings();
        QTemporaryDir download;
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(&m_hub->client(), 11,
                                                                   QStringLiteral("KalvoraSharingSetting.xml"),
                                                                   download.path()),
                 0);
        QVERIFY(readSettingDocument(download.path() + QStringLiteral("/KalvoraSharingSetting.xml"), settings));
        // Scale and decimals are read after both steps, so the expected numbers follow the same
        // settings the program uses and hold for other demo values too.
        const int scale = settings->getSharingSettingData()->getEnvironment()->getImageScale();
        const int decimals = settings->getSharingSettingData()->getTools()->getMeasurementPlaceOfDecimal();
        QVERIFY(scale > 0);

        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        const QString file = QStringLiteral("20240305_0001.dcm");
        CRecordsetImage image = m_hub->recordsets()->getRecordsetImageByFileName(key, file);
        const QSharedPointer<CTagInfo> tag = image.getKVATag(key, true);
        const QSharedPointer<CTagbridge> calibration = image.getX9Tag(true);
        QVERIFY(tag && calibration && calibration->isCalibrated());
        const double spacing = calibration->getPixelSpacing().first;
        // Equal spacing in both directions is needed here: only then can a distance in pixels,
        // whatever its direction, be turned into millimetres with one factor.
        QCOMPARE(calibration->getPixelSpacing().second, spacing);
        // The positions come from the stored tag and not from the face model, so the expected
        // lengths rest on what the program actually reads.
        QHash<QString, QVector2D> p;
        for (const CTagLandmarkList& list : tag->getLandmarksList()) {
            for (const CTagLandmark& item : list.getLandmarks())
                p.insert(item.getName(), QVector2D(item.getX(), item.getY()));
        }
        // Checked because operator[] on a missing name inserts a null vector, and the expected
        // length would then be computed from the picture's corner.
        for (const char* name : {"N", "A-Point", "B-Point", "Maxilla 1 crown", "Mandible 1 crown", "Subnasale",
                                 "Pronasale", "Labrale superior", "Labrale inferius", "Soft tissue pogonion"})
            QVERIFY2(p.contains(QLatin1String(name)), name);
        // The upper end of the line is the midpoint of the two nose points; the lower end is the
        // chin point used below.
        const QVector2D sLinePoint = (p["Subnasale"] + p["Pronasale"]) / 2.0f;
        struct SLength
        {
            QString name;
            double pixels = 0.0;
        };
        // Signed distances in pixels from the line to the tooth tip or lip. The order of the two
        // line points does not matter, as the sign depends on x.
        const QVector<SLength> expected {
            {"U1-NA mm", signedDistance(p["N"], p["A-Point"], p["Maxilla 1 crown"])},
            {"L1-NB mm", signedDistance(p["N"], p["B-Point"], p["Mandible 1 crown"])},
            {"Ls-SL", signedDistance(p["Soft tissue pogonion"], sLinePoint, p["Labrale superior"])},
            {"Li-SL", signedDistance(p["Soft tissue pogonion"], sLinePoint, p["Labrale inferius"])}};
        // Spacing gives millimetres on the picture and the scale in percent brings them to the
        // size used. 10 pixels at 0.5 are 5 mm at a scale of 100 and 2.5 mm at 50.
        auto millimetres = [&](double pixels) { return pixels * spacing * scale / 100.0; };

        // Opened afresh with these settings.
        core()->removeImageFromView(view());
        core()->clearViewImages();
        core()->addImageToView(view(), image);
        QCOMPARE(core()->currentFileName(), file);
        // The engine's values have full precision, so they are compared to a thousandth; the
        // rounding is judged on the texts alone.
        const QHash<QString, double> values = core()->engine().measurementValues();
        for (const SLength& e : expected) {
            const QString& name = e.name;
            const double mm = millimetres(e.pixels);
            // Keeps the comparison meaningful: close to 0 a wrong sign, spacing or scale would
            // hardly show.
            QVERIFY2(qAbs(mm) > 0.5, qPrintable(name));
            QVERIFY2(qAbs(values.value(name) - mm) < 1e-3,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(values.value(name)).arg(mm)));
            QString text;
            for (const viewdeck::SOverlayInfo& o : view()->getOverlays(file)) {
                if (o.type == viewdeck::OverlaySimpleText && o.strName == name)
                    text = o.texts.value(0);
            }
            // The norm mark stands after the unit, as in `4.0mm+`. It has to go first, or the text
            // would not end in `mm`.
            text.remove(QRegularExpression(QStringLiteral("[+-]$")));
            // A length shows its unit, as the demo's settings show units.
            QVERIFY2(text.endsWith(QLatin1String("mm")), qPrintable(QStringLiteral("%1: \"%2\"").arg(name, text)));
            text.chop(2);
            // A rounded text may be off by half a unit of its last decimal: with one decimal 0.05,
            // with two 0.005. The small extra covers floating point.
            QVERIFY2(qAbs(text.toDouble() - mm) <= 0.5 * std::pow(10.0, -decimals) + 1e-6,
                     qPrintable(QStringLiteral("%1: \"%2\" against %3").arg(name, text).arg(mm)));
        }

        int runs = 0;
        CAnalysisUICore::analysisChartHook() = [&](CAnalysisChartDialog* dialog) {
            ++runs;
            dialog->prepare();
            // Column 0 belongs to the shown recordset. It is filled by prepare(), so it is read
            // after that call.
            const SMeasurementValueList column = dialog->chartValues().value(0);
            for (const SLength& e : expected) {
                const auto row = std::find_if(column.begin(), column.end(),
                                              [&](const SMeasurementValue& r) { return r.name == e.name; });
                QVERIFY2(row != column.end() && !row->insufficient, qPrintable(e.name));
                const double mm = millimetres(e.pixels);
                // The chart computes its own values from the stored data. They must agree with the
                // engine's values to the same thousandth, without rounding.
                QVERIFY2(qAbs(double(row->value) - mm) < 1e-3,
                         qPrintable(QStringLiteral("%1: %2 against %3").arg(e.name).arg(row->value).arg(mm)));
            }
        };
        // Sends the button's signal instead of clicking, which leaves the state of the button to
        // the next test.
        emit core()->analysisChartItem()->signalAnalysisChart();
        CAnalysisUICore::analysisChartHook() = nullptr;
        QCOMPARE(runs, 1);
    }

    // The chart button opens the chart window on the shown cephalogram with the
    // tab's analysis and recordset, and is off while the window runs. Last: the
    // chart data item loads the recordsets' simulation entries into the hub.
    void analysisChartButton()
    {
        CControlitemAnalysisChart* button = core()->analysisChartItem();
        QVERIFY(button->isEnabled());
        int runs = 0;
        CAnalysisUICore::analysisChartHook() = [&](CAnalysisChartDialog* dialog) {
            ++runs;
            // Looked at from inside the hook, the one moment when the window is open: the button
            // must be off then so that a second chart cannot be started.
            QVERIFY(!button->isEnabled());
            dialog->prepare();
            QCOMPARE(dialog->analysisType(), 0);
            QCOMPARE(dialog->analysisName(), core()->mainAnalysisItem()->getSelectedAnalysis());
            QCOMPARE(dialog->chartDataList().size(), 1);
            // Recordsets are compared through their detailed text, which says in a failure message
            // which visit the chart took.
            QCOMPARE(dialog->chartDataList().first().value<CRecordset>().toString(CRecordset::eDetailFormat),
                     core()->recordsetItem()->getSelectedRecordset().toString(CRecordset::eDetailFormat));
            QVERIFY(dialog->chartManager()->pageCount() > 0);
            const QMap<QString, QVector2D>& p = faceModel();
            bool snb = false;
            for (const SMeasurementValue& row : dialog->chartValues().value(0)) {
                if (row.name == QLatin1String("SNB")) {
                    snb = true;
                    QVERIFY(qAbs(double(row.value) - angleAt(p["S"], p["N"], p["B-Point"])) < 0.11);
                }
            }
            // Guards against a chart without the row, in which case the loop above would compare
            // nothing and pass.
            QVERIFY(snb);
        };
        emit button->signalAnalysisChart();
        CAnalysisUICore::analysisChartHook() = nullptr;
        QCOMPARE(runs, 1);
        // The button has to come back after the window closed, or the chart could be opened just
        // once.
        QVERIFY(button->isEnabled());
    }

    // K0002's visits chosen in turn from the recordset list, the chart opened
    // on each cephalogram: nothing is stored, no tag of one visit's image
    // under another visit's name, also when the tab is left and shown again.
    void choosingVisitsWritesNothing()
    {
        showSecondPatient();
        auto* visits = core()->recordsetItem()->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        QVERIFY(visits);
        const QString progress = QStringLiteral("Progress : 2025-09-16 (Class II Division 1/)");
        const QString initial = QStringLiteral("Initial : 2024-03-05 (Class II Division 1/)");
        // The entries are gathered for the failure messages alone, so that a changed label in the
        // demo data can be read from the output.
        QStringList listed;
        for (int i = 0; i < visits->count(); ++i)
            listed << visits->itemText(i);
        QVERIFY2(visits->isVisible() && visits->isEnabled(), qPrintable(listed.join(QLatin1Char('|'))));
        QVERIFY2(chooseFromPopup(visits, progress), qPrintable(listed.join(QLatin1Char('|'))));
        // Waits for the first image before the snapshots are taken, so the comparison starts from
        // a settled tab.
        QTRY_COMPARE(core()->currentFileName(), QStringLiteral("20250916_0001.dcm"));
        const QMap<QString, QByteArray> before = storedTags();
        const int from = requestCount();

        // The oldest visit's tag holds a patient box of its own (another text
        // and font size than the tab shows).
        const QString records = QStringLiteral("Records : 2023-11-14 (Class II Division 1/)");
        // The first and last step use the same visit, so each kind of switch is covered: to a new
        // visit, to one seen before, and to one whose tag holds a patient box of its own.
        const QList<QPair<QString, QString>> steps {{initial, QStringLiteral("20240305_0001.dcm")},
                                                    {progress, QStringLiteral("20250916_0001.dcm")},
                                                    {records, QStringLiteral("20231114_0001.dcm")},
                                                    {initial, QStringLiteral("20240305_0001.dcm")}};
        for (const auto& [visit, image] : steps) {
            QVERIFY2(chooseFromPopup(visits, visit), qPrintable(visit));
            QTRY_COMPARE(core()->currentFileName(), image);
            // Opened on each image because the chart reads the tag, another moment at which
            // something could be written back.
            openAndCloseTheChart();
        }
        m_plugin->deactivate();
        m_plugin->activate();
        // Lets work that activation has posted run, so that a late write would still be in the log
        // when it is read.
        QTest::qWait(50);
        QCOMPARE(visits->currentText(), initial);
        QCOMPARE(core()->currentFileName(), QStringLiteral("20240305_0001.dcm"));
        QCOMPARE(writesSince(from), QStringList());
        // The contents are compared as well as the log: a tag stored under another visit's name
        // would appear as an additional key.
        QCOMPARE(storedTags(), before);
    }

    // The oldest visit's tag puts the patient box at the picture's top left
    // corner: it is drawn whole, below the view's title tab, at each size.
    void patientBoxClearOfTheTitle_data()
    {
        // The picture is drawn larger in a larger window, so the box and the title meet at
        // different places; the sizes cover a small, a common and a large one.
        QTest::addColumn<QSize>("pageSize");
        QTest::newRow("1200x800") << QSize(1200, 800);
        QTest::newRow("1900x1040") << QSize(1900, 1040);
        QTest::newRow("2540x1400") << QSize(2540, 1400);
    }
    void patientBoxClearOfTheTitle()
    {
        QFETCH(QSize, pageSize);
        showSecondPatient();
        auto* visits = core()->recordsetItem()->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        QVERIFY(visits);
        QWidget* page = m_plugin->getTabPage();
        page->resize(pageSize);
        // Later tests expect the page in its usual size; the guard puts it back even when a check
        // fails.
        const auto restore = qScopeGuard([page] { page->resize(1200, 800); });
        QVERIFY(chooseFromPopup(visits, QStringLiteral("Records : 2023-11-14 (Class II Division 1/)")));
        QTRY_COMPARE(core()->currentFileName(), QStringLiteral("20231114_0001.dcm"));
        auto* widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        QVERIFY(widget && widget->rootObject());
        widget->grabFramebuffer();
        QQuickItem* title = nullptr;
        QList<QQuickItem*> items {widget->rootObject()};
        for (int i = 0; i < items.size(); ++i) {
            // The children are appended first and the item is looked up again by index afterwards,
            // as appending may move the list's storage.
            items += items[i]->childItems();
            if (items[i]->objectName() == QLatin1String("viewTitle") && items[i]->isVisible())
                title = items[i];
        }
        QVERIFY(title);
        // Tab and box are compared in scene coordinates, since they hang in different branches of
        // the scene.
        const QRectF tab = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        QRectF box;
        // The macro evaluates its expression anew at each try, and the lambda called in place
        // makes that a new frame and a new search, until the box has been laid out with a size.
        QTRY_VERIFY([&] {
            widget->grabFramebuffer();
            for (QQuickItem* item : qAsConst(items)) {
                auto* label = item->objectName() == QLatin1String("overlayLabel") && item->isVisible()
                                  ? item->property("lbl").value<Overlays::Label*>()
                                  : nullptr;
                // The opposite of the filter in valueTextBoxes: here the patient box is wanted and
                // the value labels are passed over.
                if (label && qobject_cast<Overlays::TextInfoOverlayImpl*>(label->parent()))
                    box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            }
            return !box.isEmpty();
        }());
        // The box has to lie inside the widget too; one pushed out of the picture would avoid the
        // title but be cut off.
        const QRectF scene(0, 0, widget->width(), widget->height());
        // Half a pixel for rounding where the box meets the tab's edge.
        QVERIFY2(!box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(tab) && scene.contains(box),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4, title tab %5,%6 %7x%8")
                                .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                .arg(tab.x()).arg(tab.y()).arg(tab.width()).arg(tab.height())));
    }

    // K0002's simulation visit traced again with "Edit Tracing": S dragged,
    // the chart button tried, the end answered "No". The server keeps the tag
    // as it was and nothing is sent.
    void chartDuringEditTracingStoresNothing()
    {
        const QString key = QStringLiteral("20240910_0001.dcm");
        auto* visits = core()->recordsetItem()->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        QVERIFY(visits);
        QVERIFY(chooseFromPopup(visits, QStringLiteral("Progress : 2024-09-10 (Class II Division 1/)")));
        QTRY_COMPARE(core()->currentFileName(), key);
        auto* widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        QVERIFY(widget && widget->rootObject());
        widget->grabFramebuffer();
        QQuickItem* picture = overlayItemOf(widget->rootObject(), view()->imageSize(key));
        QVERIFY(picture);
        // Where the stored tracing has S. It is the start of the drag and the place to which `No`
        // must bring it back.
        const QVector2D sella = view()->getOverlay(QStringLiteral("S"), key).points.value(0);
        QVERIFY(!sella.isNull());
        const QMap<QString, QByteArray> before = storedTags();
        // Proves that the snapshot contains the tag in question, so that equality at the end says
        // something about it.
        QVERIFY(before.contains(QStringLiteral("20240910_0001_rs20240910_1.kavrtag")));
        const int from = requestCount();

        CModalDriver driver;
        driver.expect(clickButton(QStringLiteral("Edit Tracing")));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingStart"), Qt::LeftButton);
        QVERIFY(core()->isTracingMode());
        widget->grabFramebuffer();
        dragOnPicture(widget, picture, sella, sella + QVector2D(20, 12));
        // Exact equality: the position after the drag is the release point itself, with no
        // rounding to the screen.
        QCOMPARE(view()->getOverlay(QStringLiteral("S"), key).points.value(0), sella + QVector2D(20, 12));

        // Counts the windows that open, with 0 expected. The hook prepares one all the same, so an
        // unexpected window would be handled like a normal one and then fail the count.
        int charts = 0;
        CAnalysisUICore::analysisChartHook() = [&](CAnalysisChartDialog* dialog) {
            ++charts;
            dialog->prepare();
        };
        QTest::mouseClick(button(core()->analysisChartItem(), "btnControlButtonChart"), Qt::LeftButton);
        CAnalysisUICore::analysisChartHook() = nullptr;

        // Nothing is sent before the question at the end is answered.
        QCOMPARE(writesSince(from), QStringList());
        driver.expect(clickButton(QStringLiteral("No")));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
        QVERIFY(!driver.pending());
        QVERIFY(!core()->isTracingMode());
        QVERIFY(core()->analysisChartItem()->isEnabled());
        QCOMPARE(view()->getOverlay(QStringLiteral("S"), key).points.value(0), sella);
        // Checked a second time after the answer: `No` must not write either, not even the old
        // contents.
        QCOMPARE(writesSince(from), QStringList());
        QCOMPARE(storedTags(), before);
        // The chart reads the stored tag: it waits for the end of the tracing.
        QCOMPARE(charts, 0);
    }

    // K0002's traced visit with "Edit Tracing": every landmark that lies a
    // few pixels beside an outline, with no other mark within a press's
    // reach, is press-dragged 20 px with nothing selected. Each moves, and
    // after "Yes" the stored tag holds exactly the points dragged to.
    void dragBesideAnOutlineIsStored()
    {
        const QString key = QStringLiteral("20240910_0001.dcm");
        const QString tagName = QStringLiteral("20240910_0001_rs20240910_1.kavrtag");
        QQuickWidget* widget = nullptr;
        QQuickItem* picture = nullptr;
        // Leaves the visit in `Edit Tracing` with the pointers filled, or with the test marked as
        // failed.
        startEditTracing(key, &widget, &picture);
        // A check that fails leaves no tracing behind for the next test.
        const auto ending = qScopeGuard([this] { endTracingUnstored(); });
        if (QTest::currentTestFailed())
            return;
        widget->grabFramebuffer();

        // A landmark beside an outline: a press on it also meets the outline
        // (within 8 px of its line through the key points, or a key point
        // within a press's reach), and no other landmark lies within reach.
        const auto distanceToSegment = [](const QVector2D& p, const QVector2D& a, const QVector2D& b) {
            // Distance to the segment, not to the endless line: t is limited to 0..1, and a
            // segment without length uses its first point. For a (0, 0), b (10, 0) and p (13, 4),
            // t is 1.3 and becomes 1, so the distance is 5.
            const QVector2D d = b - a;
            const float t = d.lengthSquared() > 0 ? qBound(0.0f, QVector2D::dotProduct(p - a, d) / d.lengthSquared(), 1.0f) : 0;
            return (a + d * t - p).length();
        };
        // Asks the view anew at each call, because landmarks and outlines move while the test
        // drags one after another.
        const auto besideAnOutline = [&](const QString& name) {
            const QVector<viewdeck::SOverlayInfo> all = view()->getOverlays(key);
            QVector2D at;
            for (const viewdeck::SOverlayInfo& o : all)
                if (o.type == viewdeck::OverlayLandmark && o.strName == name)
                    at = o.points.value(0);
            bool beside = false;
            for (const viewdeck::SOverlayInfo& o : all) {
                // A neighbour within 16 pixels rules the landmark out at once, however near an
                // outline is: a press there would be a choice between landmarks, which is another
                // test's subject.
                if (o.type == viewdeck::OverlayLandmark && o.strName != name && (o.points.value(0) - at).length() < 16)
                    return false;
                if (o.type != viewdeck::OverlaySpline)
                    continue;
                for (int i = 0; i < o.points.size(); ++i) {
                    // Near a key point, within 14 pixels, or near the line between two, within 8.
                    // The last point has no following segment, hence the check of i + 1.
                    if ((o.points.at(i) - at).length() < 14
                        || (i + 1 < o.points.size() && distanceToSegment(at, o.points.at(i), o.points.at(i + 1)) < 8))
                        beside = true;
                }
            }
            return beside;
        };
        // The traced landmarks the tag holds (not the constructed ones).
        const QString stored = QString::fromUtf8(storedTags().value(tagName));
        QStringList names;
        // The name is looked up in the tag's text as it is written there, with XML characters
        // escaped. Constructed landmarks have no such row and drop out.
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key))
            if (o.type == viewdeck::OverlayLandmark && !o.points.isEmpty()
                && stored.contains(QStringLiteral("<Landmark Name=\"%1\"").arg(o.strName.toHtmlEscaped()))
                && besideAnOutline(o.strName))
                names << o.strName;
        // Makes sure that the demo tracing still offers enough such places; with an empty list the
        // test would pass without a drag.
        QVERIFY2(names.size() >= 3, qPrintable(names.join(QLatin1Char(','))));

        QMap<QString, QVector2D> dragged;
        for (const QString& name : qAsConst(names)) {
            // Asked again because earlier drags may have brought another landmark near or taken
            // the outline away. The count after the loop shows that enough were left.
            if (!besideAnOutline(name))
                continue;
            // Nothing is selected.
            view()->setOverlaySelected(view()->getSelectedOverlay().strName, false);
            // A selected overlay could take the press by being selected; without one the press
            // itself has to find the landmark.
            QVERIFY(view()->getSelectedOverlay().strName.isEmpty());
            const QVector2D from = view()->getOverlay(name, key).points.value(0);
            const QVector2D to = from + QVector2D(0, 20);
            dragOnPicture(widget, picture, from, to);
            // The landmark must be exactly at the release point. Had the press taken hold of the
            // outline instead, it would still be at its old place.
            QVERIFY2(view()->getOverlay(name, key).points.value(0) == to, qPrintable(name));
            dragged.insert(name, to);
        }
        QVERIFY(dragged.size() >= 3);

        CModalDriver driver;
        driver.expect(clickButton(QStringLiteral("Yes")));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
        QVERIFY(!driver.pending());
        QVERIFY(!core()->isTracingMode());
        // The stored tag's landmark rows: name, X and Y.
        const auto storedPoint = [&](const QString& name) {
            // Reads the stored file each time and picks X and Y from the landmark's row. A missing
            // row gives (-1, -1), which no release point equals, so the caller goes on trying and
            // then fails with those numbers.
            const QString tag = QString::fromUtf8(storedTags().value(tagName));
            const QRegularExpression row(QStringLiteral("<Landmark Name=\"%1\"[^>]* X=\"([-\\d.eE]+)\" Y=\"([-\\d.eE]+)\"")
                                             .arg(QRegularExpression::escape(name.toHtmlEscaped())));
            const QRegularExpressionMatch m = row.match(tag);
            return m.hasMatch() ? QVector2D(m.captured(1).toFloat(), m.captured(2).toFloat()) : QVector2D(-1, -1);
        };
        // Retried, as the answer `Yes` may have returned before the file on the server is
        // complete.
        for (auto it = dragged.constBegin(); it != dragged.constEnd(); ++it)
            QTRY_VERIFY2((storedPoint(it.key()) - it.value()).length() < 0.01f,
                         qPrintable(QStringLiteral("%1 stored at (%2, %3), dragged to (%4, %5)")
                                        .arg(it.key())
                                        .arg(storedPoint(it.key()).x())
                                        .arg(storedPoint(it.key()).y())
                                        .arg(it.value().x())
                                        .arg(it.value().y())));
    }

    // Every traced landmark of each demo tracing, also one with another
    // landmark a few pixels away, press-dragged 20 px with nothing selected:
    // the pressed one moves, no chooser opens but for a landmark on the very
    // point of another, and after "Yes" the stored tag holds exactly the
    // release points.
    void pressDragMovesThePressedLandmark_data()
    {
        // The rows take two visits and three analyses, since the analysis decides which landmarks
        // are shown and so how crowded they are.
        QTest::addColumn<QString>("analysis");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tagName");
        const QString simulation = QStringLiteral("Progress : 2024-09-10 (Class II Division 1/)");
        QTest::newRow("Steiner") << QStringLiteral("Steiner") << simulation << QStringLiteral("20240910_0001.dcm")
                                 << QStringLiteral("20240910_0001_rs20240910_1.kavrtag");
        QTest::newRow("Downs") << QStringLiteral("Downs") << simulation << QStringLiteral("20240910_0001.dcm")
                               << QStringLiteral("20240910_0001_rs20240910_1.kavrtag");
        QTest::newRow("Ricketts") << QStringLiteral("Ricketts")
                                  << QStringLiteral("Progress : 2025-09-16 (Class II Division 1/)")
                                  << QStringLiteral("20250916_0001.dcm")
                                  << QStringLiteral("20250916_0001_rs20250916_1.kavrtag");
    }
    void pressDragMovesThePressedLandmark()
    {
        QFETCH(QString, analysis);
        QFETCH(QString, visit);
        QFETCH(QString, key);
        QFETCH(QString, tagName);
        QQuickWidget* widget = nullptr;
        QQuickItem* picture = nullptr;
        // Passes visit and analysis on, in contrast to the test before, which uses the defaults.
        startEditTracing(key, &widget, &picture, visit, analysis);
        const auto ending = qScopeGuard([this] { endTracingUnstored(); });
        if (QTest::currentTestFailed())
            return;
        widget->grabFramebuffer();
        // A chooser that opens is counted; the wanted landmark is taken in it.
        CAnalysisData* registry = CCommonstore::getInstance().getAnalysisData();
        QVERIFY(registry);
        // Menu entries carry a landmark's label while the overlays go by name. The registry
        // translates for the modality shown; an unknown name gives an empty label.
        const auto label = [&](const QString& name) {
            const CLandmark* landmark = registry->getLandmarkByModalityAndName(core()->currentModality(), name);
            return landmark ? landmark->getLabel() : QString();
        };
        int choosers = 0;
        QString wanted;
        QTimer chooser;
        // The chooser is a pop-up menu with its own event loop inside the press, so nothing after
        // dragOnPicture could answer it. A timer that keeps firing reaches it from within.
        connect(&chooser, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Counted before it is answered, so a chooser that opens without need is noticed also
            // when it is closed again.
            ++choosers;
            // Takes the wanted landmark when the test has named one. With `wanted` empty no entry
            // matches and the menu is closed below, which lets the press go on.
            for (QAction* action : menu->actions())
                if (!wanted.isEmpty() && action->toolTip() == label(wanted)) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        });
        chooser.start(20);

        // The traced landmarks shown that the tag holds (not the constructed ones).
        const QString stored = QString::fromUtf8(storedTags().value(tagName));
        QStringList names;
        QVector<QVector2D> points;
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key))
            if (o.type == viewdeck::OverlayLandmark && !o.points.isEmpty()
                && stored.contains(QStringLiteral("<Landmark Name=\"%1\"").arg(o.strName.toHtmlEscaped()))) {
                names << o.strName;
                points << o.points.value(0);
            }
        // The test is about each landmark of a tracing, so a tag with only a few rows would not be
        // a fair trial.
        QVERIFY2(names.size() >= 8, qPrintable(names.join(QLatin1Char(','))));
        // Some have a neighbour within 16 px.
        QStringList crowded;
        // Compares each landmark with the others in both directions, so two close neighbours are
        // both listed. Without at least two, the crowded case would not have been tried.
        for (int i = 0; i < points.size(); ++i)
            for (int j = 0; j < points.size(); ++j)
                if (i != j && (points.at(i) - points.at(j)).length() < 16 && !crowded.contains(names.at(i)))
                    crowded << names.at(i);
        QVERIFY2(crowded.size() >= 2, qPrintable(crowded.join(QLatin1Char(','))));

        // Another landmark on the very same point (a tracing's own and the
        // profile's name for one spot): a press there is a tie, so the
        // chooser asks which; the one taken is then dragged.
        const auto twin = [&](const QString& name, const QVector2D& at) {
            // Looks at the present positions, since a landmark dragged earlier in the loop may
            // have left the shared point; the one left behind then has no twin any more.
            for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key))
                if (o.type == viewdeck::OverlayLandmark && o.strName != name && !o.points.isEmpty()
                    && (o.points.value(0) - at).length() < 1e-3f)
                    return true;
            return false;
        };
        QMap<QString, QVector2D> dragged;
        int ties = 0;
        for (const QString& name : qAsConst(names)) {
            view()->setOverlaySelected(view()->getSelectedOverlay().strName, false);
            QVERIFY(view()->getSelectedOverlay().strName.isEmpty());
            const QVector2D from = view()->getOverlay(name, key).points.value(0);
            const QVector2D to = from + QVector2D(0, 20);
            // On a shared point distance cannot decide, so the program has to ask. A click without
            // movement opens the chooser, the wanted one is taken and is then selected, and the
            // drag below moves it.
            if (twin(name, from)) {
                ++ties;
                wanted = name;
                dragOnPicture(widget, picture, from, from);
                // Cleared straight after the click, so that a chooser opening during the drag
                // itself is not answered with the old name but closed and counted.
                wanted.clear();
                QTRY_COMPARE(choosers, ties);
                QCOMPARE(view()->getSelectedOverlay().strName, name);
            }
            dragOnPicture(widget, picture, from, to);
            const QVector2D at = view()->getOverlay(name, key).points.value(0);
            // Compared exactly and reported with both positions, which tells a landmark that did
            // not move from one that moved to a wrong place.
            QVERIFY2(at == to, qPrintable(QStringLiteral("%1 at (%2, %3), dragged to (%4, %5)")
                                              .arg(name).arg(at.x()).arg(at.y()).arg(to.x()).arg(to.y())));
            dragged.insert(name, to);
        }
        // Longer than the timer's 20 ms, so a chooser opened by the last drag is still counted
        // before the comparison.
        QTest::qWait(50);
        QCOMPARE(choosers, ties);
        chooser.stop();

        CModalDriver driver;
        driver.expect(clickButton(QStringLiteral("Yes")));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
        QVERIFY(!driver.pending());
        QVERIFY(!core()->isTracingMode());
        // Takes the position from the tag file on the server; (-1, -1) stands for a row that is
        // not there.
        const auto storedPoint = [&](const QString& name) {
            const QString tag = QString::fromUtf8(storedTags().value(tagName));
            const QRegularExpression row(QStringLiteral("<Landmark Name=\"%1\"[^>]* X=\"([-\\d.eE]+)\" Y=\"([-\\d.eE]+)\"")
                                             .arg(QRegularExpression::escape(name.toHtmlEscaped())));
            const QRegularExpressionMatch m = row.match(tag);
            return m.hasMatch() ? QVector2D(m.captured(1).toFloat(), m.captured(2).toFloat()) : QVector2D(-1, -1);
        };
        for (auto it = dragged.constBegin(); it != dragged.constEnd(); ++it)
            QTRY_VERIFY2((storedPoint(it.key()) - it.value()).length() < 0.01f,
                         qPrintable(QStringLiteral("%1 stored at (%2, %3), dragged to (%4, %5)")
                                        .arg(it.key())
                                        .arg(storedPoint(it.key()).x())
                                        .arg(storedPoint(it.key()).y())
                                        .arg(it.value().x())
                                        .arg(it.value().y())));
    }

    // Two landmarks as near to one press, nothing selected: the chooser lists
    // both and takes the first; the one chosen in it is selected in the view
    // and becomes the landmark list's current row.
    void chooserChoiceIsTheListsRow()
    {
        const QString key = QStringLiteral("20240910_0001.dcm");
        QQuickWidget* widget = nullptr;
        QQuickItem* picture = nullptr;
        startEditTracing(key, &widget, &picture);
        // A check that fails leaves no tracing behind for the next test.
        const auto ending = qScopeGuard([this] { endTracingUnstored(); });
        if (QTest::currentTestFailed())
            return;
        widget->grabFramebuffer();
        const auto* list = core()->landmarkListItem()->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        QVERIFY(list);
        // The list's rows carry the landmark's name in a data role, apart from the text they show.
        // Only listed landmarks can become the current row, so the pair is chosen among them.
        const auto listed = [list](const QString& name) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(CControlitemLandmarkList::eRoleName).toString() == name)
                    return true;
            return false;
        };
        // No other landmark within 40 px of it but the one left out, no curve's key point within 12 px.
        const auto alone = [&](const QString& name, const QString& besides) {
            // The landmark is compared with landmarks within 40 pixels and with key points of
            // curves within 12. `besides` names one overlay to leave out, which allows the check
            // to be repeated after the two were brought together.
            const QVector2D at = view()->getOverlay(name, key).points.value(0);
            for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key)) {
                if (o.strName == name || o.strName == besides
                    || (o.type != viewdeck::OverlayLandmark && o.type != viewdeck::OverlaySpline))
                    continue;
                const float reach = o.type == viewdeck::OverlayLandmark ? 40 : 12;
                for (const QVector2D& point : o.points)
                    if ((point - at).length() < reach)
                        return false;
            }
            return true;
        };
        // Two placed landmarks of the list, each alone, the first dragged to 6 px beside the second.
        QStringList pair;
        // Stops collecting at two but goes through the rest of the loop. `alone` with an empty
        // second name means that no neighbour is tolerated.
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key))
            if (pair.size() < 2 && o.type == viewdeck::OverlayLandmark && !o.points.isEmpty() && listed(o.strName)
                && alone(o.strName, QString()))
                pair << o.strName;
        QCOMPARE(pair.size(), 2);
        const QVector2D second = view()->getOverlay(pair.at(1), key).points.value(0);
        view()->setOverlaySelected(view()->getSelectedOverlay().strName, false);
        // Brings the first within 6 pixels of the second by the mouse, as a user would. The exact
        // position comes afterwards.
        dragOnPicture(widget, picture, view()->getOverlay(pair.at(0), key).points.value(0), second + QVector2D(6, 0));
        const QVector2D first = view()->getOverlay(pair.at(0), key).points.value(0);
        QVERIFY((first - second - QVector2D(6, 0)).length() < 1);
        QVERIFY(alone(pair.at(1), pair.at(0)));
        // The first put where a whole pixel beside the second is as near to both.
        const QVector2D press(float(qRound(second.x() + 3)), float(qRound(second.y())));
        // press is the midpoint between second and the new place of first. With second at (100.3,
        // 50.2), press is (103, 50) and first goes to (105.7, 49.8): both are then 2.7 and 0.2
        // pixels away, so distance cannot decide.
        QVector<viewdeck::SOverlayInfo> all = view()->getOverlays(key);
        for (viewdeck::SOverlayInfo& o : all)
            if (o.type == viewdeck::OverlayLandmark && o.strName == pair.at(0))
                o.points[0] = press * 2 - second;
        view()->setOverlays(all, key);
        // Rendered again, so that the scene the press lands in shows the new position.
        widget->grabFramebuffer();
        view()->setOverlaySelected(view()->getSelectedOverlay().strName, false);
        QVERIFY(view()->getSelectedOverlay().strName.isEmpty());

        // Pressed as near to both: the chooser offers both; the second is chosen.
        QStringList offered;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Reacts just to the chooser, told by its object name, and leaves other pop-ups alone.
            if (!menu || menu->objectName() != QLatin1String("ContextMenu"))
                return;
            // Stopped at the first sight, so the entries are collected once and the handler does
            // not run again while the click is being worked off.
            chooser.stop();
            for (QAction* action : menu->actions())
                offered << action->toolTip();
            // The second entry is taken on purpose, as the first would also be the result of a
            // program that ignores the choice.
            if (menu->actions().size() > 1)
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(menu->actions().at(1)).center());
            else
                menu->close();
        });
        chooser.start(20);
        // A click without movement. The chooser opens and is answered inside this call, so the
        // collected entries are complete when it returns.
        dragOnPicture(widget, picture, press, press);
        CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
        QVERIFY(data);
        const auto label = [&](const QString& name) {
            const CLandmark* landmark = data->getLandmarkByModalityAndName(core()->currentModality(), name);
            return landmark ? landmark->getLabel() : QString();
        };
        QCOMPARE(offered.size(), 2);
        // Compared as sets: which of the two comes first in the menu is not laid down here.
        QVERIFY2(QSet<QString>(offered.begin(), offered.end()) == (QSet<QString> {label(pair.at(0)), label(pair.at(1))}),
                 qPrintable(offered.join(QLatin1Char(','))));
        // The entry at index 1 was clicked; its label is turned back into the landmark's name, as
        // view and list are compared by name.
        const QString chosen = offered.at(1) == label(pair.at(1)) ? pair.at(1) : pair.at(0);
        QCOMPARE(view()->getSelectedOverlay().strName, chosen);
        QVERIFY(list->currentItem());
        // The list has to follow the choice made in the chooser, or its next action would concern
        // another landmark than the one marked in the view.
        QCOMPARE(list->currentItem()->data(CControlitemLandmarkList::eRoleName).toString(), chosen);
    }

    // K0002's model photo with a length, an angle, a multi-length, every
    // annotation kind and the patient box in its tag on the server (as the
    // viewer stores them): opened afresh in model analysis, all are drawn at
    // once, before any tool is picked.
    void storedOverlaysOfTheModelPhotoDrawnOnOpening()
    {
        const SRecordsetKey key(QDate(2024, 6, 18), 1);
        const QString photo = QStringLiteral("20240618_0001.jpg");
        m_hub->recordsets()->setChartNo(QStringLiteral("K0002"));
        // The results are checked here, as missing visits or images would otherwise show up much
        // later as overlays that are not drawn.
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        QCOMPARE(m_hub->recordsets()->loadRecordsetImagesFromServer(key), 0);
        {
            // A block of its own, so that image and tag used for the preparation are gone before
            // the photo is opened.
            CRecordsetImage image = m_hub->recordsets()->getRecordsetImageByFileName(key, photo);
            const QSharedPointer<CTagInfo> tag = image.getKVATag(key, true);
            QVERIFY(tag);
            using namespace viewdeck;
            tag->setAnnotations(annotationsFromOverlays(
                {overlayRecord(OverlaySingleLength, {{100, 100}, {200, 100}}, {"20.0mm"}, {{150, 90}}),
                 overlayRecord(OverlayAngle, {{100, 200}, {150, 150}, {200, 200}}, {"90.0"}, {{150, 140}}),
                 overlayRecord(OverlayMultiLength, {{300, 100}, {350, 150}, {400, 100}}, {"14.1mm", "14.1mm", "28.3mm"},
                               {{320, 120}, {380, 120}, {400, 90}}),
                 overlayRecord(OverlayEllipse, {{500, 300}, {30, 20}}),
                 overlayRecord(OverlayMemo, {{80, 400}}, {"Check"}, {{120, 420}}),
                 overlayRecord(OverlayRectangle, {{250, 300}, {320, 360}}),
                 overlayRecord(OverlayLine, {{400, 400}, {500, 450}}),
                 overlayRecord(OverlayFreeDraw, {{50, 50}, {60, 70}, {80, 60}}),
                 overlayRecord(OverlayTextInfo, {{10, 10}}, {"Min-jun Kim"})}));
            // The tag goes to the server, from where the opening below has to fetch it.
            QVERIFY(image.uploadKVATag(true));
        }
        // A new start: no local copy of the tag, the visit's images read again.
        const QString localTag =
            CTagFileManager::getTagFolder() + QLatin1Char('/') + CRecordsetImage::getKVATagFileName(key, photo);
        // The upload left a local copy of the tag. Removing it must succeed, or the opening would
        // read the copy and say nothing about the stored file.
        QVERIFY(QFile::remove(localTag));
        QCOMPARE(m_hub->recordsets()->loadRecordsetImagesFromServer(key), 0);
        core()->recordsetItem()->updateRecordsetList();
        QVERIFY(core()->doRecordsetImageAction(key, m_hub->recordsets()->getRecordsetImageByFileName(key, photo)));
        QCOMPARE(core()->currentFileName(), photo);
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Model Analysis"));
        QVERIFY(!core()->isTracingMode());

        auto* host = core()->viewWidget();
        const QStringList kinds {"SingleLengthOverlay", "AngleOverlay",        "MultiLengthOverlay",
                                 "EllipseOverlay",      "MemoOverlay",         "RectangleOverlay",
                                 "EditableLineOverlay", "FreeDrawOverlay",     "TextInfoOverlay"};
        // Writes kind and count as one text, such as `AngleOverlay 1`. A kind that is not drawn
        // gives 0, so a failed comparison names what is missing.
        const auto drawnOfKinds = [&] {
            const QMap<QString, int> drawn = ktest::drawnOverlayKinds(host->rootObject());
            QStringList out;
            for (const QString& kind : kinds)
                out << QStringLiteral("%1 %2").arg(kind).arg(drawn.value(kind));
            return out;
        };
        QStringList expected;
        for (const QString& kind : kinds)
            expected << kind + QStringLiteral(" 1");
        // Retried while the view is drawing. No tool is picked and no tracing started in between,
        // so the overlays have to come from the opening alone.
        QTRY_COMPARE(drawnOfKinds(), expected);
    }

    // The traced cephalogram's tag stored anew meanwhile (as another
    // workstation does): the re-entered tab shows it, its landmarks drawn
    // as on opening, not editable as while tracing (which draws them green).
    void tracingReloadedOnReentryKeepsItsColours()
    {
        QCOMPARE(takeSecondPatient(), 0);
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        const QString ceph = QStringLiteral("20240305_0001.dcm");
        QCOMPARE(m_hub->recordsets()->loadRecordsetImagesFromServer(key), 0);
        core()->recordsetItem()->updateRecordsetList();
        QVERIFY(core()->doRecordsetImageAction(key, m_hub->recordsets()->getRecordsetImageByFileName(key, ceph)));
        QCOMPARE(core()->currentFileName(), ceph);
        QVERIFY(!core()->isTracingMode());
        auto* host = core()->viewWidget();
        QVERIFY(host);
        // Goes through the visible overlay layers of the scene and takes the landmarks their
        // painters show. It reads what is drawn, not the view's list, because the look of the
        // marks is in question.
        const auto landmarks = [host] {
            QList<QSharedPointer<Overlays::Overlay>> found;
            QList<QQuickItem*> items {host->rootObject()};
            for (int i = 0; i < items.size(); ++i)
                items += items[i]->childItems();
            for (QQuickItem* item : qAsConst(items)) {
                auto* layer = qobject_cast<Overlays::OverlayItem*>(item);
                if (!layer || !layer->isVisible())
                    continue;
                // Direct children only: the painters hang right under their layer, and a deeper
                // search could bring in objects that belong to a painter.
                for (auto* painter : layer->findChildren<Overlays::OverlayImpl*>(QString(), Qt::FindDirectChildrenOnly))
                    if (painter->isVisible() && qobject_cast<Overlays::LandmarkOverlay*>(painter->overlay().data()))
                        found << painter->overlay();
            }
            return found;
        };
        // An enabled landmark is one that can be edited, which is the state it has during a
        // tracing. Outside tracing the number has to be 0.
        const auto editable = [&landmarks] {
            int count = 0;
            for (const QSharedPointer<Overlays::Overlay>& landmark : landmarks())
                count += landmark->enabled() ? 1 : 0;
            return count;
        };
        QTRY_VERIFY(!landmarks().isEmpty());
        QCOMPARE(editable(), 0);
        // The marks shown may still be an earlier image's: the tab is left
        // once the picture asked for has loaded.
        QTRY_COMPARE(core()->viewImageState(view()), 2);

        // The tab is left before the other workstation stores its change, so the change is met on
        // coming back.
        m_plugin->deactivate();
        {
            // Another workstation: its own login and folder, nothing of this
            // program's tags, records or signals.
            kprestclient::CHttpClient theirs;
            // A separate client with its own token, so neither the hub's connection nor its
            // records learn of the upload.
            theirs.setBaseUrl(m_standin.baseUrl());
            theirs.setBearerToken(m_standin.requestClientToken());
            QTemporaryDir desk;
            QVERIFY(desk.isValid());
            const QString name = CRecordsetImage::getKVATagFileName(key, ceph);
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&theirs, CTagFileManager::kTagFileType, name,
                                                                       desk.path()),
                     0);
            QFile file(desk.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
            CTagInfo tag;
            // Downloaded and parsed with the program's own reader, then written with its writer:
            // apart from the memo, the stored tag keeps the tracing it had.
            QVERIFY(CTagReader(&tag).read(&file));
            file.close();
            tag.setAnnotations(annotationsFromOverlays(
                {overlayRecord(viewdeck::OverlayMemo, {{80, 400}}, {"Seen by Dr. Berg"}, {{120, 420}})}));
            // Truncated, as the new tag may be shorter than the old one and would otherwise keep
            // its tail.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(CTagWriter(&tag).write(&file));
            file.close();
            QCOMPARE(CFileTransferHelper::overwritePatientFile(&theirs, CTagFileManager::kTagFileType, name,
                                                              file.fileName()),
                     0);
        }
        // The capture starts after the upload, so the line waited for must come from the
        // activation that follows.
        CLogCapture log({QStringLiteral("Analysis")});
        m_plugin->activate();
        QTRY_VERIFY(log.contains(QStringLiteral("changed on the server: shown anew")));
        // The marks are drawn anew after the reload, so they are waited for again; otherwise the
        // count of 0 below could come from an empty scene.
        QTRY_VERIFY(!landmarks().isEmpty());
        QCOMPARE(editable(), 0);
    }

    // Another workstation moves a mark of K0002's tracing and stores it while
    // this one shows the tracing it drew before (before its Start Tracing, or
    // while it traces); this one reads the tag stored (as any page reading
    // the image does), then goes through Edit Tracing and End Tracing. Having
    // changed nothing, it asks nothing and stores nothing; having moved
    // another mark on the older copy, its move goes onto the other
    // workstation's tag asking nothing: the other's move, its length and
    // an element of another installation stay, and every line of the other's
    // tag but the mark moved here stays byte for byte. Where both moved the
    // same mark it asks, saying so, and each answer stores what it says;
    // the view then shows what is stored.
    void staleViewKeepsAnothersSave_data()
    {
        // Four columns span the cases: when the other save happened, whether this side moved a
        // mark, what the other side did, and which answer is given if both moved the same mark.
        QTest::addColumn<bool>("whileTracing");
        QTest::addColumn<bool>("ownMove");
        // What the other workstation did: "move other", "add length", "move same".
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("answer"); // empty: nothing asked about the other's tag
        QTest::newRow("stored before, nothing changed") << false << false << "move other" << "";
        QTest::newRow("stored while tracing, nothing changed") << true << false << "move other" << "";
        QTest::newRow("stored while tracing, another mark moved") << true << true << "move other" << "";
        QTest::newRow("a length and an unknown element stored, a mark moved")
            << true << true << "add length" << "";
        QTest::newRow("a rectangle stored, a mark moved") << true << true << "add rectangle" << "";
        // The two rows with the same conflict differ in the answer alone. One must store this
        // side's position, the other must leave the position of the other side.
        QTest::newRow("both moved one mark, replaced") << true << true << "move same" << "Replace with Mine";
        QTest::newRow("both moved one mark, kept") << true << true << "move same" << "Keep the Other Tracing";
    }
    void staleViewKeepsAnothersSave()
    {
        QFETCH(bool, whileTracing);
        QFETCH(bool, ownMove);
        QFETCH(QString, theirs);
        QFETCH(QString, answer);
        QCOMPARE(takeSecondPatient(), 0);
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        const QString ceph = QStringLiteral("20240305_0001.dcm");
        QCOMPARE(m_hub->recordsets()->loadRecordsetImagesFromServer(key), 0);
        core()->recordsetItem()->updateRecordsetList();
        QVERIFY(core()->doRecordsetImageAction(key, m_hub->recordsets()->getRecordsetImageByFileName(key, ceph)));
        QCOMPARE(core()->currentFileName(), ceph);
        // Waits for the picture itself, so that the overlay item found below belongs to this image
        // and has its size.
        QTRY_COMPARE(core()->viewImageState(view()), 2);
        auto* widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        QVERIFY(widget && widget->rootObject());
        widget->grabFramebuffer();
        QQuickItem* picture = overlayItemOf(widget->rootObject(), view()->imageSize(ceph));
        QVERIFY(picture);

        // The other workstation: its own log-in and folder.
        const QString name = CRecordsetImage::getKVATagFileName(key, ceph);
        kprestclient::CHttpClient other;
        other.setBaseUrl(m_standin.baseUrl());
        other.setBearerToken(m_standin.requestClientToken());
        QTemporaryDir desk;
        QVERIFY(desk.isValid());
        // Downloads into the separate folder. The earlier copy is removed first, so a failed
        // download gives an empty array and cannot pass off the previous bytes as new.
        const auto serverBytes = [&] {
            QFile::remove(desk.filePath(name));
            if (CFileTransferHelper::downloadPatientFileFromServer(&other, CTagFileManager::kTagFileType, name,
                                                                   desk.path())
                != 0)
                return QByteArray();
            QFile file(desk.filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Parses the bytes from memory, which gives a tag independent of the one the hub holds.
        const auto serverTag = [&](CTagInfo* tag) {
            QBuffer bytes;
            bytes.setData(serverBytes());
            return bytes.open(QIODevice::ReadOnly) && CTagReader(tag).read(&bytes);
        };
        // Searches all the landmark lists of a tag. A name that is missing gives a null vector,
        // which would not match the positions compared here.
        const auto point = [](const CTagInfo& tag, const QString& landmark) {
            for (const CTagLandmarkList& group : tag.getLandmarksList())
                for (const CTagLandmark& item : group.getLandmarks())
                    if (item.getName() == landmark)
                        return QVector2D(item.getX(), item.getY());
            return QVector2D();
        };
        CTagInfo stored;
        QVERIFY(serverTag(&stored));
        QVERIFY(!stored.getLandmarksList().isEmpty() && stored.getLandmarksList().first().getLandmarks().size() >= 2);
        // The first two landmarks of the tag take the two parts: `moved` is what the other
        // workstation moves, `own` is what is dragged here or, in the conflict rows, moved by
        // both.
        const QString moved = stored.getLandmarksList().first().getLandmarks().at(0).getName();
        const QString own = stored.getLandmarksList().first().getLandmarks().at(1).getName();
        const QVector2D movedFrom = point(stored, moved);
        const QVector2D ownFrom = point(stored, own);
        // View and tag agree before anything happens, so later differences come from the test's
        // own steps.
        QCOMPARE(view()->getOverlay(moved, ceph).points.value(0), movedFrom);
        CModalDriver driver;
        QStringList asked;
        const auto startTracing = [&] {
            driver.expect(clickButton(QStringLiteral("Edit Tracing")));
            QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingStart"), Qt::LeftButton);
        };
        // In these rows the tracing is already open when the other workstation stores its tag; the
        // remaining row starts it afterwards.
        if (whileTracing) {
            startTracing();
            QVERIFY(core()->isTracingMode());
        }
        {
            CTagInfo tag = stored;
            QVector<CTagLandmarkList> groups = tag.getLandmarksList();
            CTagLandmarkList group;
            group.setFromNIMBREL(groups.first().getFromNIMBREL());
            // Copies the landmarks one by one and changes the single one that is meant, since the
            // list is rebuilt and not edited in place. The flag of the old group is carried over.
            for (CTagLandmark item : groups.first().getLandmarks()) {
                if (item.getName() == moved && theirs == QLatin1String("move other")) {
                    item.setX(movedFrom.x() + 9);
                    item.setY(movedFrom.y() + 7);
                }
                if (item.getName() == own && theirs == QLatin1String("move same")) {
                    item.setX(ownFrom.x() + 5);
                    item.setY(ownFrom.y() + 5);
                }
                group.addLandmark(item);
            }
            // The old list has to go before the new one is added, or the tag would hold both.
            tag.clearLandmarksList();
            tag.addLandmarks(group);
            if (theirs == QLatin1String("add rectangle")) {
                // Starts from a copy of the annotations already in the tag, so the rectangle is an
                // addition and what was there stays.
                CTagAnnotations annotations = *tag.getAnnotations();
                // As the view writes one.
                CTagRectangle rectangle;
                rectangle.setStroke(QStringLiteral("#ff0000"));
                rectangle.setLineStyle(1);
                rectangle.setStrokeOpacity(1);
                rectangle.setStrokeThickness(2);
                rectangle.setLeft(250);
                rectangle.setTop(300);
                rectangle.setWidth(70);
                rectangle.setHeight(60);
                annotations.addRectangle(rectangle);
                tag.setAnnotations(annotations);
            }
            if (theirs == QLatin1String("add length")) {
                CTagAnnotations annotations = *tag.getAnnotations();
                // As the view writes one.
                CTagLength length;
                length.setLineStyle(1);
                length.setStroke(QStringLiteral("#000000"));
                length.setStrokeOpacity(1);
                length.setStrokeThickness(1);
                length.setPoints({QStringLiteral("60,60"), QStringLiteral("160,80")});
                CTagText label;
                label.setLeft(0);
                label.setTop(0);
                label.setWidth(0);
                label.setHeight(0);
                label.setFontSize(QStringLiteral("12pt"));
                label.setFill(QStringLiteral("#000000"));
                label.setFillOpacity(0);
                label.setLineStyle(0);
                label.setStroke(QString());
                label.setStrokeOpacity(0);
                label.setStrokeThickness(0);
                length.addText(label);
                annotations.addLength(length);
                tag.setAnnotations(annotations);
            }
            QBuffer written;
            QVERIFY(written.open(QIODevice::WriteOnly) && CTagWriter(&tag).write(&written));
            // The bytes are taken out of the buffer so that an element the writer does not know
            // can be put in by hand before they are uploaded.
            QByteArray bytes = written.data();
            // An element of another installation, which no reader here knows.
            if (theirs == QLatin1String("add length"))
                bytes.insert(bytes.indexOf("</Windowing>"), "\t" + kPlantedElement + "\n\t");
            QFile file(desk.filePath(name));
            // The written length is compared too: a tag cut short would test something else.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
            file.close();
            QCOMPARE(CFileTransferHelper::overwritePatientFile(&other, CTagFileManager::kTagFileType, name,
                                                              file.fileName()),
                     0);
        }
        const auto lengthsShown = [&] {
            int count = 0;
            for (const viewdeck::SOverlayInfo& overlay : view()->getOverlays(ceph))
                count += overlay.type == viewdeck::OverlaySingleLength ? 1 : 0;
            return count;
        };
        // Where the landmark `moved` must be in the end: shifted by (9, 7) if the other
        // workstation did that, otherwise at its old place.
        const QVector2D movedTo = theirs == QLatin1String("move other") ? movedFrom + QVector2D(9, 7) : movedFrom;
        // Kept as the other workstation left it on the server; the lines are compared with it
        // after this side has stored.
        const QByteArray theirBytes = serverBytes();
        {
            CTagInfo there;
            QVERIFY(serverTag(&there));
            QCOMPARE(point(there, moved), movedTo);
        }
        // Taken after the other workstation's upload, since its requests go into the same log and
        // would count as this side's writes.
        const int from = requestCount();
        // This workstation reads the stored tag; its view still shows what it drew.
        QVERIFY(m_hub->recordsets()->getRecordsetImageByFileName(key, ceph).getKVATag(key, true));
        // Reading the newer tag through the hub must not change the shown image on its own. The
        // rest of the test needs this older view.
        QCOMPARE(view()->getOverlay(moved, ceph).points.value(0), movedFrom);
        if (!whileTracing) {
            startTracing();
            QVERIFY(core()->isTracingMode());
        }
        // Without a move no answer is registered at all, so `asked` stays empty and the tracing
        // has to end by itself.
        if (ownMove) {
            widget->grabFramebuffer();
            // The drag starts where the older view shows the landmark, even if the stored tag now
            // has it at (5, 5) further on.
            dragOnPicture(widget, picture, ownFrom, ownFrom + QVector2D(-11, 6));
            QCOMPARE(view()->getOverlay(own, ceph).points.value(0), ownFrom + QVector2D(-11, 6));
            driver.expect(clickButton(QStringLiteral("Yes"), &asked));
            // In the conflict rows a second question follows the one about saving; both texts go
            // into `asked`, in the order they appear.
            if (!answer.isEmpty())
                driver.expectAnswer(answer, &asked);
        }
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
        QTRY_VERIFY2(!driver.pending(), qPrintable(asked.join(QLatin1String(" | "))));
        QVERIFY(!core()->isTracingMode());

        CTagInfo after;
        QVERIFY(serverTag(&after));
        // Nothing was changed here, so ending the tracing must send nothing; a write would put the
        // older view's tracing over the newer tag.
        if (!ownMove)
            QVERIFY2(writesSince(from).isEmpty(), qPrintable(writesSince(from).join(QLatin1Char(' '))));
        QCOMPARE(point(after, moved), movedTo);
        if (!ownMove) {
            QCOMPARE(point(after, own), ownFrom);
            return;
        }
        // One question for the ordinary save, two where both sides moved the same mark. A merge
        // that needs no decision must not ask.
        QCOMPARE(asked.size(), answer.isEmpty() ? 1 : 2);
        // Keeping the other tracing leaves the shift of (5, 5) made there. Every other way to this
        // line ends with the position dragged to here, (-11, 6) from the start.
        const QVector2D ownTo = ownFrom + (answer == QLatin1String("Keep the Other Tracing") ? QVector2D(5, 5)
                                                                                            : QVector2D(-11, 6));
        QCOMPARE(point(after, own), ownTo);
        if (!answer.isEmpty())
            QVERIFY2(asked.last().contains(QStringLiteral("the other workstation moved %1; you moved %1").arg(own)),
                     qPrintable(asked.last()));
        // Every line of the other's tag but the mark moved here is stored as it was.
        const QByteArray afterBytes = serverBytes();
        // Looks for the other tag's lines one after another in the new file, going only forward.
        // Added lines are allowed, while a changed, lost or reordered one is not found: a, b, c is
        // found in a, x, b, c but not in a, c, b.
        const QList<QByteArray> afterLines = afterBytes.split('\n');
        int next = 0;
        for (const QByteArray& line : theirBytes.split('\n')) {
            // The one line that may differ, as it holds the mark moved on this side.
            if (line.contains("Name=\"" + own.toUtf8() + "\""))
                continue;
            while (next < afterLines.size() && afterLines.at(next) != line)
                ++next;
            QVERIFY2(next < afterLines.size(), line.constData());
            ++next;
        }
        if (theirs == QLatin1String("add length")) {
            // The planted element is unknown to the reader, so it can survive only if the stored
            // file is updated around it and not written anew from the parsed tag.
            QVERIFY(afterBytes.contains(kPlantedElement));
            QCOMPARE(after.getAnnotations()->getLengths().size(), stored.getAnnotations()->getLengths().size() + 1);
            QTRY_COMPARE(lengthsShown(), stored.getAnnotations()->getLengths().size() + 1);
        }
        // Shown as stored: the other's changes with this one's, and nothing left to store.
        QTRY_COMPARE(view()->getOverlay(moved, ceph).points.value(0), movedTo);
        // The view is compared with the same expected positions as the file, so after a merge the
        // screen and the server agree.
        QTRY_COMPARE(view()->getOverlay(own, ceph).points.value(0), ownTo);
        // If the view still differed from the tag here, ending the next tracing would ask about
        // changes the user never made.
        QVERIFY(!core()->viewDiffersFromTag());
        if (theirs != QLatin1String("add rectangle"))
            return;
        const auto rectanglesShown = [&] {
            QStringList shown;
            for (const viewdeck::SOverlayInfo& overlay : view()->getOverlays(ceph))
                if (overlay.type == viewdeck::OverlayRectangle && overlay.points.size() == 2)
                    shown << QStringLiteral("%1,%2 %3,%4")
                                 .arg(double(overlay.points.at(0).x()))
                                 .arg(double(overlay.points.at(0).y()))
                                 .arg(double(overlay.points.at(1).x()))
                                 .arg(double(overlay.points.at(1).y()));
            return shown;
        };
        // The tag holds left, top, width and height while the view holds two corners: 250 + 70 =
        // 320 and 300 + 60 = 360.
        const QStringList rectangle {QStringLiteral("250,300 320,360")};
        QCOMPARE(after.getAnnotations()->getRectangles().size(), 1);
        QCOMPARE(rectanglesShown(), rectangle);
        // Another edit on the view that shows it, stored: the rectangle stays, byte for byte.
        const QByteArray rectangleLine = afterBytes.mid(afterBytes.indexOf("<Rectangle"),
                                                        afterBytes.indexOf('\n', afterBytes.indexOf("<Rectangle"))
                                                            - afterBytes.indexOf("<Rectangle"));
        // The rectangle's row is cut from its opening to the end of the line and kept as bytes,
        // for the comparison after the next save.
        QVERIFY(!rectangleLine.isEmpty());
        startTracing();
        QVERIFY(core()->isTracingMode());
        widget->grabFramebuffer();
        // A second edit, starting from the merged state, shows that the rectangle has become part
        // of what this view stores and is not dropped by the following save.
        dragOnPicture(widget, picture, ownTo, ownTo + QVector2D(4, 4));
        QTRY_COMPARE(view()->getOverlay(own, ceph).points.value(0), ownTo + QVector2D(4, 4));
        // Emptied so that the count below covers this save alone: one question, with nothing left
        // of the earlier difference between the two sides.
        asked.clear();
        driver.expect(clickButton(QStringLiteral("Yes"), &asked));
        QTest::mouseClick(button(core()->tracingItem(), "btnControlTracingEnd"), Qt::LeftButton);
        QTRY_VERIFY2(!driver.pending(), qPrintable(asked.join(QLatin1String(" | "))));
        QCOMPARE(asked.size(), 1);
        CTagInfo again;
        QVERIFY(serverTag(&again));
        QCOMPARE(point(again, own), ownTo + QVector2D(4, 4));
        // Searched for as it was cut out, so a rewritten attribute order or number format would
        // fail although the parsed values were the same.
        QVERIFY(serverBytes().contains(rectangleLine));
        QCOMPARE(again.getAnnotations()->getRectangles().size(), 1);
        QCOMPARE(rectanglesShown(), rectangle);
    }
};

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT is
// included below; without it the slots could not be found and the program would not link.
KALVORA_TEST_MAIN(TestAnalysisTab)
#include "test_analysistab.moc"
