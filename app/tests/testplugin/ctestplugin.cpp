/*
 * Logs each call the host makes and, on a 50 ms timer, acts on the host in return. The timer runs
 * only from initialize to uninitialize. Each tick rejects an active message box, then logs a
 * change in the log-out screen's visibility, and last consumes the plug-in's job file. The name
 * compiled in selects the job file and the environment switches, so several builds can run in one
 * host without taking each other's jobs.
 */
#include "ctestplugin.h"

#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#ifdef TEST_PLUGIN_UNRESOLVED
// Defined nowhere: the library cannot be loaded ("undefined symbol").
extern int kalvoraTestPluginMissing;
#endif

CTestPlugin::CTestPlugin()
    : m_strOwnName(QStringLiteral(TEST_PLUGIN_NAME))
{
#ifdef TEST_PLUGIN_UNRESOLVED
    // The use, not the declaration, puts the undefined symbol into the library.
    m_strOwnName += QString::number(kalvoraTestPluginMissing);
#endif
    connect(&m_timer, &QTimer::timeout, this, &CTestPlugin::poll);
}

CTestPlugin::~CTestPlugin()
{
    log(QStringLiteral("unloaded"));
}

void CTestPlugin::log(const QString& text) const
{
    Logsink::GetInstance().Log("TestPlugin", Logsink::Info, QStringLiteral("[%1] %2").arg(m_strOwnName, text));
}

bool CTestPlugin::isBusy()
{
    // Read anew at each call, so a change to the variable within the process takes effect at once.
    return qEnvironmentVariable("KALVORA_TESTPLUGIN_BUSY") == m_strOwnName;
}

void CTestPlugin::initialize()
{
    CPlugin::initialize();
    if (qEnvironmentVariable("KALVORA_TESTPLUGIN_NONAME") != m_strOwnName)
        setName(m_strOwnName);
    setTitle(m_strOwnName);
    if (qEnvironmentVariable("KALVORA_TESTPLUGIN_NOPAGE") != m_strOwnName) {
        // m_page owns the page and the base class gets a bare pointer, so the page lasts until the
        // plug-in is destroyed.
        m_page = std::make_unique<CUIFXTabPage>();
        m_page->setObjectName(m_strOwnName + QStringLiteral("Page"));
        setTabPage(m_page.get());
    }
    m_timer.start(50);
    log(QStringLiteral("initialize"));
}

void CTestPlugin::uninitialize()
{
    m_timer.stop();
    log(QStringLiteral("uninitialize"));
    CPlugin::uninitialize();
}

void CTestPlugin::activate()
{
    CPlugin::activate();
    log(QStringLiteral("activate"));
}

void CTestPlugin::deactivate()
{
    CPlugin::deactivate();
    log(QStringLiteral("deactivate"));
}

void CTestPlugin::reloadData()
{
    log(QStringLiteral("reloadData"));
}

bool CTestPlugin::doJob(const SJobItem& job)
{
    log(QStringLiteral("doJob %1 %2").arg(job.strCommand, job.strParameter));
    // The command "fail" lets a test see a refused job; any other command reports success with
    // nothing done.
    return job.strCommand != QLatin1String("fail");
}

void CTestPlugin::poll()
{
    // The timer still fires inside a modal box's own event loop, which is how a blocked host call
    // gets released.
    if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
        log(QStringLiteral("message box: %1").arg(box->textLabel() ? box->textLabel()->text() : QString()));
        box->reject();
    }
    // The host's log-out screen, found by its class name.
    QWidget* dim = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "CLogoutDimWidget") == 0 && widget->isVisible())
            dim = widget;
    }
    // Only a change is logged: a screen visible for ten ticks gives one "dimmed", then one
    // "undimmed" when it goes.
    if ((dim != nullptr) != m_bDimmed) {
        m_bDimmed = dim != nullptr;
        log(m_bDimmed ? QStringLiteral("dimmed") : QStringLiteral("undimmed"));
    }
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../control/%1.jobs").arg(m_strOwnName));
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    file.close();
    // Removed before the lines run, so a nested event loop opened by an action cannot make poll
    // run them twice.
    file.remove();
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        const QString action = f.value(0);
        if (action == QLatin1String("add")) {
            // section() keeps later bars in the parameter: "add|Viewer|open|a|b" gives component
            // "Viewer", command "open" and parameter "a|b".
            SJobItem item(f.value(1), f.value(2), line.section(QLatin1Char('|'), 3));
            requestJobAction(action, &item);
        } else if (action == QLatin1String("closewindow")) {
            // The close is queued, so it starts after poll has returned and the remaining lines
            // have run.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("CKalvoraMainWindow"))
                    QTimer::singleShot(0, widget, &QWidget::close);
            }
        } else if (action == QLatin1String("logout")) {
            emit signalMenuLogout();
        } else if (action == QLatin1String("login")) {
            // Uses the screen found at the start of this tick, so a "login" right after "logout"
            // in the same file does not see a screen that the log-out brings up.
            if (QPushButton* button = dim ? dim->findChild<QPushButton*>(QStringLiteral("btnLogin")) : nullptr)
                button->click();
        } else if (action == QLatin1String("patient")) {
            // The hub's current patient, as a patient tab would have read it.
            if (kalvora::CPatientData* patients = kalvora::CCommonstore::getInstance().getPatientData()) {
                kalvora::CPatientInfo patient;
                patient.setChartNo(f.value(1));
                patients->setPatientInfo(patient);
            }
        } else if (action == QLatin1String("addnull")) {
            requestJobAction(QStringLiteral("add"), nullptr);
        } else {
            // Any other word goes to the host as the action itself, without an item.
            requestJobAction(action, nullptr);
        }
    }
}
