// The clinic's day: what every scenario shares. A scenario class derives
// from CClinicDay (which starts the main window on the run's stand-ins) and
// registers itself with CLINICDAY_SCENARIOS; the driver runs the scenario
// named on its command line.
#pragma once

#include "cimagingserverstandin.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "modaldriver.h"
#include "tabdriver.h"

#include <QByteArray>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QQuickItem;

namespace viewdeck {
class CWidget;
}

namespace clinicday {

QString runFolder();

QString requestLog();

// The request log's entries from line `from` on.
QList<QJsonObject> requestsSince(int from);

int requestCount();

// Requests that change what the server holds: uploads (files or a JSON body
// sent with PUT), changes and removals. Queries go as POST with a JSON body.
QStringList changing(int from);

// A digest of every file the server keeps (images, tags, charts, settings,
// layouts: its file store).
QMap<QString, QByteArray> serverFiles();

QStringList differingFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after);

// A file of the server's file store by its path there ("OTG/…"); empty when missing.
QByteArray storedFile(const QString& name);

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
    // Pressed at `from`, moved in steps to `to` and released there.
    void drag(const QPointF& from, const QPointF& to, Qt::MouseButton button = Qt::LeftButton);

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
