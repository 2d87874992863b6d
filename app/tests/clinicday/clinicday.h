// The clinic's day: what every scenario shares. A scenario class derives
// from CClinicDay (which starts the main window on the run's stand-ins) and
// registers itself with CLINICDAY_SCENARIOS; the driver runs the scenario
// named on its command line.
#pragma once

#include "cimagingserverstandin.h"
#include "daystore.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "modaldriver.h"
#include "tabdriver.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QPair>
#include <QVector>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QLineF>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QAbstractButton;
class QGraphicsItem;
class QGraphicsTextItem;
class QGraphicsView;
class QListWidget;
class QListWidgetItem;
class QQuickItem;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace viewdeck {
class CView2D;
class CWidget;
struct SOverlayInfo;
}

namespace clinicday {

// Requests that change what the server holds (ktest::isStoringRequest):
// uploads, changes, removals and every POST but the reading queries.
QStringList changing(int from);

// A digest of every file the server keeps (images, tags, charts, settings,
// layouts: its file store).
QMap<QString, QByteArray> serverFiles();

// A file of the server's file store by its path there ("OTG/…"); empty when missing.
QByteArray storedFile(const QString& name);
// The lengths drawn on the image in a tag file (its annotations' Length
// elements), in pixels.
QVector<QLineF> tagLengths(const QByteArray& tag);

// Every attribute and text of an XML document as "path@name=value" and
// "path=text" entries, sorted: a writer may order elements otherwise.
QStringList xmlEntries(const QByteArray& text);

// The entries of `a` that `b` lacks, each counted as often as it occurs.
QStringList without(QStringList a, const QStringList& b);

QStringList chartNumbersListed(QWidget* patientPage);

// The setting files of the program folder, as digests.
QMap<QString, QByteArray> settingFiles();

// What a settings control shows, as text.
QString shownValue(QWidget* control);

// Changes the first control of a settings page a user can change without
// moving the workstation to another server or language: a check box, else a
// combo box, a spin box, a slider, an unchecked radio button or a text field.
QWidget* changeOneControl(QWidget* page);

// The occurrences of series as dateutil's rrule gives them (the recurrence
// oracle of the practice tests): start/end text pairs, sorted.
QStringList rruleOccurrences(const QJsonArray& series, QString* error);

// The practice tab's schedule items that show now, with their places.
QMap<QString, QWidget*> scheduleItems(QWidget* practicePage);

// Answers the next file dialog with that path, typed as a user types it.
void answerFileDialog(CModalDriver& driver, const QString& path);

// Presses OK of the dialog of that object name once it is the active modal one.
void answerOk(CModalDriver& driver, const QString& objectName, const std::function<void(QWidget*)>& fill = {});

// In the settings dialog: Setting Location Local, then on the environment
// page's tab of that name the combo box set to the item of that data or text,
// each by the clicks a user makes. Says what could not be done.
QString chooseSharedValue(QDialog* dialog, const QString& tab, const QString& combo, const QString& item);

// The image import dialog's slot list and its slot of that modality.
QListWidget* importSlotList(QWidget* dialog);
QListWidgetItem* importSlotOf(QListWidget* list, const QString& modality);
// In the image import dialog: a new recordset of that description by Add
// Recordset (`confirming` runs just before its OK), until its slots of these
// modalities show; says what could not be done.
QString addImportRecordset(QWidget* dialog, CModalDriver& nested, const QString& description,
                           const QStringList& modalities, QListWidget** list,
                           const std::function<void()>& confirming = {});
// A click on the slot's empty picture, its file chooser answered with `path`.
QString chooseSlotFile(CModalDriver& nested, QListWidget* list, const QString& modality, const QString& path);
// Save, its messages answered and kept, then the dialog closed.
QString saveImport(QWidget* dialog, CModalDriver& nested, QStringList* messages);

// The server's appointments as its store holds them: id -> the record.
QJsonObject schedulesStored(QString* error = nullptr);

// The practice tab's schedule item that `wanted` takes, paged to by the
// calendar's buttons: this week (Today), then up to `weeksAhead` ahead, then
// back from today up to `weeksBack`. Null when none shows.
QWidget* findScheduleItem(apptest::CTabDriver& tabs, const std::function<bool(QWidget* item)>& wanted,
                          int weeksAhead, int weeksBack = 0);

// The title an appointment shows on the calendar.
QString scheduleTitle(QWidget* item);

// An appointment selected by a click on its item, then Edit Schedule of the
// window's tool bar: `fill` changes or reads the schedule dialog (says what it
// could not do), then OK (Cancel unless `accept`). Says what could not be done.
QString editScheduleItem(CModalDriver& modals, QWidget* window, QWidget* item,
                         const std::function<QString(QWidget* dialog)>& fill, bool accept = true);

// Clicks the tool button of that tool tip in the tool bars below `scope`.
bool clickToolIn(QWidget* scope, const QString& toolTip);

// A click that may open a modal dialog: sent from the event loop, so that
// the caller's wait runs while the dialog's loop does.
void clickLater(QWidget* widget, const QPoint& at = QPoint());

// Runs `open` (a click that opens a modal dialog and returns when it closes)
// and `work` on the dialog of that class once it is the modal window and has
// loaded (a while with no wait cursor); a dialog `work` leaves open is
// rejected. File dialogs on the way are cancelled. A dialog that does not
// come within 30 s, or a step that hangs, ends with every open dialog
// rejected. Says what failed.
QString withDialog(const QString& dialogClass, const std::function<void()>& open,
                   const std::function<void(QDialog*)>& work = {});

// The chart window of the patient shown, by Manage Patient Chart on the
// patient tab's page; `work` runs on it, then it is closed. What could not
// be done, or what `work` said failed.
QString inChartWindowOf(QWidget* patientPage, const std::function<QString(QDialog* window)>& work);
// The chart window's view of a kind (0 treatment, 1 history).
QGraphicsView* chartView(QDialog* window, int kind);
// The text box of the page shown whose text starts with `text`.
QGraphicsTextItem* textBoxStarting(QGraphicsView* view, const QString& text);
// Where a point of an item shows in the view, once scrolled to it.
QPoint inView(QGraphicsView* view, QGraphicsItem* item, const QPointF& at);
// The text box's text typed on at its end as the user does: a click
// selects it, a double click starts its text. False when it does not show it.
bool typeAtTheEnd(QGraphicsView* view, QGraphicsTextItem* box, const QString& text);

// The first item of the scene tree below `from` (itself included) that is wanted.
QQuickItem* findItem(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted);

// The scene item that holds a picture's overlays: its coordinates are the
// picture's pixels, and it is moved, scaled, turned and mirrored with the
// picture, so its mapping to the scene is where the picture shows.
QQuickItem* overlayItemOf(viewdeck::CWidget* widget, const QSize& pictureSize);

// The button of a tool bar action of that tool tip inside a widget.
QAbstractButton* toolButton(QWidget* inside, const QString& toolTip);

// The shown 2D view of a dialog's or page's view host.
viewdeck::CView2D* shownView(QWidget* inside);

// The items of that object name in a scene, by the visual tree (the tiles'
// and layers are made by repeaters and loaders).
QList<QQuickItem*> sceneItems(QQuickItem* root, const QString& name);

// Clicks a tree row's check box, as the user does.
void clickCheckBox(QTreeWidget* tree, QTreeWidgetItem* row);

// Checks the top rows of the tree whose text holds one of `dates` and
// unchecks every other row and child row, each by its check box; `settle`
// runs after each click. Says which rows are checked then.
QStringList checkRowsOf(QTreeWidget* tree, const QStringList& dates, const std::function<void()>& settle);

// The pointer over a view widget, as the window system moves and clicks it,
// at positions finer than a screen pixel.
class CViewPointer
{
public:
    explicit CViewPointer(QWidget* target)
        : m_target(target)
    {
    }
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
    // Two left clicks at `at` as a widget gets them: the second press comes as
    // the double click alone.
    void doubleClick(const QPointF& at);
    // Pressed at `from`, moved to `to` in `steps` steps, released there.
    void drag(const QPointF& from, const QPointF& to, Qt::MouseButton button = Qt::LeftButton, int steps = 8);

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons);

    QWidget* m_target = nullptr;
    QPointF m_at {0, 0};
};

// Chooses the item of that text in the next popup menu once it shows.
class CMenuChooser : public QObject
{
public:
    explicit CMenuChooser(const QString& text);
    bool chosen() const { return m_chosen; }

private:
    QTimer m_timer;
    bool m_chosen = false;
};

// Steps run one after the other from the event loop, whichever dialog's loop
// runs at the time; each returns true once done. A step that opens a modal
// dialog clicks later (clickLater), so that the steps go on inside it.
// A step not done within 90 s ends the run: the open dialogs are closed, so
// that the loops they run return, and waitingFor() names the step.
class CSteps : public QObject
{
public:
    CSteps();
    CSteps& then(const QString& what, std::function<bool()> step);
    bool done() const { return m_steps.isEmpty(); }
    // Done, or given up with no dialog left open.
    bool ended() const { return done() || (m_failed && !m_timer.isActive()); }
    QString waitingFor() const { return m_steps.isEmpty() ? QString() : m_steps.first().first; }

private:
    QList<QPair<QString, std::function<bool()>>> m_steps;
    QTimer m_timer;
    QElapsedTimer m_since;
    bool m_busy = false;
    bool m_failed = false;
};

void clickLater(QAbstractButton* button);



void doubleClickItem(QListWidget* list, QListWidgetItem* item);

// The calibration of an imaging-family tag file of the server's store, read
// as the program reads it (its clinic's key); false when it does not read.
bool tagCalibration(const QString& file, bool* calibrated, double* spacing);

// The millimetres a length's label shows ("12.34 mm"); -1 when it shows none.
double labelMillimetres(const viewdeck::SOverlayInfo& length);

// The point of the landmark of that name the view shows on the picture (a
// soft-tissue landmark as its profile's key point); false when it shows none.
bool landmarkShown(viewdeck::CView2D* view, const QString& picture, const QString& name, QPointF* at);

// The value text the view shows for a measurement on the picture.
QString valueShown(viewdeck::CView2D* view, const QString& picture, const QString& measurement);

// The lengths a view shows on that picture.
QVector<viewdeck::SOverlayInfo> lengthsOn(viewdeck::CView2D* view, const QString& picture);

// Where a picture pixel shows in the view widget; (-1, -1) while the picture does not show.
QPointF pictureOnScreen(viewdeck::CWidget* widget, viewdeck::CView2D* view, const QString& picture, const QPointF& pixel);

// The active modal window when it has that object name.
QWidget* activeModal(const char* objectName);

// The image edit dialog's user calibration, as steps: its tool chosen once the
// picture shows (`shown` hears of the view), a reference line drawn from
// `from` to `to` (the picture's pixels), the real size typed and confirmed;
// `measured` takes the measured size the calibration dialog showed.
void calibrateInImageEdit(CSteps& steps, const QString& picture, const QPointF& from, const QPointF& to,
                          double millimetres, QString* measured = nullptr,
                          std::function<void(viewdeck::CView2D*)> shown = {});

QListWidgetItem* itemNamed(QListWidget* list, const QString& text);

QByteArray fileBytes(const QString& path);

// What every tile of the view widget shows: "top,left,bottom,right modality:
// images", tiles in reading order.
QStringList tilesShown(viewdeck::CWidget* widget);

// The views of a layout file as ElementTree reads them: "left,top,width,height modality".
QStringList layoutFileViews(const QString& path, QString* error);

// A view window of a layout designed in the layout manager: the radio button
// of its modality's group, the modality, and where it is dragged from the
// canvas's top left quarter (in halves of the canvas).
struct SLayoutTile
{
    const char* group = nullptr;
    const char* modality = nullptr;
    QPointF move;
};

class CClinicDay : public QObject
{
    Q_OBJECT
protected:
    ktest::CImagingServerStandin m_server;
    QString m_token;
    std::unique_ptr<CModalDriver> m_modals;
    std::unique_ptr<CKalvoraMainWindow> m_window;
    std::unique_ptr<apptest::CTabDriver> m_tabs;

    // Clicks the tool button of that tool tip in the window's tool bars.
    bool clickTool(const QString& toolTip);
    // The patient a tab's header names ("Please select a patient." for none,
    // "no header" where the tab has none).
    QString headerOf(const QString& tab) const;
    // The patient tab's patient list.
    QTableWidget* patientList() const;
    // Stops the run's imaging server as its service is stopped: its process
    // ends and its port refuses connections.
    bool stopServer();
    // Starts it again on its port and data, with `extraArguments` (say a reply delay).
    bool startServer(const QStringList& extraArguments = {});
    // Main menu, then Settings; `work` runs on the open dialog.
    bool inSettingsDialog(const std::function<void(QDialog*)>& work);
    // The analysis tab on that patient and recordset; null when it is not offered.
    QWidget* analysisTabOn(const QString& chartNo, const QString& recordset);
    // A patient's visit on that tab, by the start of its recordset entry.
    bool openVisit(const QString& tab, const QString& chartNo, const QString& visit);
    // The visit of the current patient whose recordset entry starts with `visit`,
    // chosen from the tab's recordset box as the user does.
    bool chooseVisit(const QString& tab, const QString& visit);
    // The tab's view host.
    viewdeck::CWidget* viewWidgetOf(const QString& tab) const;
    // The view of the tab that shows that picture.
    viewdeck::CView2D* viewShowing(const QString& picture, const QString& tab = QStringLiteral("Viewer")) const;
    viewdeck::CWidget* viewerWidget() const { return viewWidgetOf(QStringLiteral("Viewer")); }
    bool openViewerOn(const QString& chartNo, const QString& visit) { return openVisit(QStringLiteral("Viewer"), chartNo, visit); }
    // The picture's thumbnail in the viewer's image lists, double-clicked.
    bool doubleClickThumbnail(const QString& picture);
    // The analysis page's chart window, exported to that file by its tool
    // bar's "Export to File" (answering what goes into the file when the image
    // panel shows), then closed; `confirming` runs just before the export's
    // click. Says what failed.
    QString exportAnalysisChart(QWidget* analysisPage, const QString& file, const std::function<void()>& confirming = {});
    // K0001's first visit on the viewer tab.
    bool openViewerOnFirstVisit();
    // The layout control's "Change Layout", then a double click on that
    // layout's tile in the dialog; what it waited for in vain, if anything.
    QString chooseLayout(const QString& fileName);
    QString runChangeLayout(CSteps& steps, int waitMs);
    // The layout control's "Change Layout", its layout manager, Add Layout
    // named `name`, a view window per tile (each 6 x 6 cells at the top left,
    // all but the first dragged to their places), Save, Close, and the new
    // layout chosen in the layout dialog; `confirming` runs just before Save.
    // What it waited for in vain, if anything.
    QString designLayout(const QString& name, const QVector<SLayoutTile>& tiles, const std::function<void()>& confirming = {});

private slots:
    void initTestCase();
    void cleanupTestCase();
};

// Scenario classes, by their meta-objects, each with a maker.
struct ScenarioClass
{
    const QMetaObject* meta = nullptr;
    std::function<std::unique_ptr<QObject>()> make;
};
QList<ScenarioClass>& scenarioClasses();

template <class T> struct ScenarioRegistration
{
    ScenarioRegistration() { scenarioClasses().append({&T::staticMetaObject, [] { return std::make_unique<T>(); }}); }
};

} // namespace clinicday

#define CLINICDAY_SCENARIOS(Class) static const clinicday::ScenarioRegistration<Class> registered##Class;
