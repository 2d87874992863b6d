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

#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QPair>
#include <QVector>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QListWidget;
class QListWidgetItem;
class QQuickItem;

namespace viewdeck {
class CWidget;
}

namespace clinicday {

// Requests that change what the server holds: uploads (files or a JSON body
// sent with PUT), changes and removals. Queries go as POST with a JSON body.
QStringList changing(int from);

// A digest of every file the server keeps (images, tags, charts, settings,
// layouts: its file store).
QMap<QString, QByteArray> serverFiles();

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

// The first item of the scene tree below `from` (itself included) that is wanted.
QQuickItem* findItem(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted);

// The scene item that holds a picture's overlays: its coordinates are the
// picture's pixels, and it is moved, scaled, turned and mirrored with the
// picture, so its mapping to the scene is where the picture shows.
QQuickItem* overlayItemOf(viewdeck::CWidget* widget, const QSize& pictureSize);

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
// A step not done within 30 s ends the run: the open dialogs are closed, so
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

// A click that may open a modal dialog: sent from the event loop, so that
// the caller's wait runs while the dialog's loop does.
void clickLater(QWidget* widget, const QPoint& at = QPoint());

// The active modal window when it has that object name.
QWidget* activeModal(const char* objectName);

QListWidgetItem* itemNamed(QListWidget* list, const QString& text);

void doubleClickItem(QListWidget* list, QListWidgetItem* item);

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
    // Stops the run's imaging server as its service is stopped: its process
    // ends and its port refuses connections.
    bool stopServer();
    // Starts it again on its port and data, with `extraArguments` (say a reply delay).
    bool startServer(const QStringList& extraArguments = {});
    // Main menu, then Settings; `work` runs on the open dialog.
    bool inSettingsDialog(const std::function<void(QDialog*)>& work);
    // The analysis tab on that patient and recordset; null when it is not offered.
    QWidget* analysisTabOn(const QString& chartNo, const QString& recordset);
    // The analysis page's chart window, exported to that file by its tool
    // bar's "Export to File" (answering what goes into the file when the image
    // panel shows), then closed; `confirming` runs just before the export's
    // click. Says what failed.
    QString exportAnalysisChart(QWidget* analysisPage, const QString& file, const std::function<void()>& confirming = {});
    viewdeck::CWidget* viewerWidget() const;
    // K0001's first visit on the viewer tab.
    bool openViewerOnFirstVisit();
    // The layout control's "Change Layout", then a double click on that
    // layout's tile in the dialog; what it waited for in vain, if anything.
    QString chooseLayout(const QString& fileName);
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
