// The editor's main window on the demo clinic, offscreen, at the size it opens
// with and at its minimum size: each workspace passes the layout check (no
// clipped text, no cut panel, no short drop-down, readable label colours, a
// readable picture or text on every button in each of its states),
// every name of its list fits the list, and a field that an open drop-down
// would cover stays clear of it.
#include "cformularymainwindow.h"
#include "ccontrolitemseditor.h"
#include "layoutcheck.h"
#include "login/authclientconfig.h"
#include "modaldriver.h"
#include "ctestenvironment.h"
#include "standins.h"
#include "appfolders.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

template <typename T>
T* named(const QObject* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        qWarning("no %s", qPrintable(name));
    return child;
}

// Pictures of what was checked go to this folder when it is set.
void savePicture(QWidget* widget, const QString& where)
{
    const QString folder = qEnvironmentVariable("KALVORA_LAYOUT_PICTURES");
    if (folder.isEmpty())
        return;
    QString name = where.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    widget->grab().save(folder + QStringLiteral("/editor-") + name + QStringLiteral(".png"));
}

} // namespace

class TestFormularyEditorLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QDir().mkpath(kalvora::getSettingFolder());
        // The editor's skin, as the program finds it beside itself.
        QVERIFY(ktest::environment().installRuntimeFolder(QStringLiteral("resource")));
    }

    void workspacesAtEverySize()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("layout"), {QStringLiteral("--no-login")}));
        QVERIFY(server.configure());
        QVERIFY(kalvora::writeAuthClientConfig(QLatin1String(kalvora::kEditorClientSection),
                                               {server.clientId, server.clientSecret, QStringLiteral("openid")}));
        CModalDriver driver;
        CFormularyMainWindow window;
        QVERIFY(window.isVisible());
        const QSize opened = window.size();
        const QList<QPair<QString, QSize>> sizes {{QStringLiteral("default"), opened},
                                                  {QStringLiteral("minimum"), window.minimumSize()}};
        const char* const workspaces[] = {"Analysis", "Landmark", "Guideline", "Measurement"};
        QStringList findings;
        for (const auto& [sizeName, size] : sizes) {
            window.resize(size);
            for (const char* workspace : workspaces) {
                const QString where = sizeName + QLatin1Char(' ') + QLatin1String(workspace);
                QTest::mouseClick(named<QPushButton>(window.categoryItem(), QStringLiteral("btnControlEditor") + workspace),
                                  Qt::LeftButton);
                QApplication::processEvents();
                const auto check = [&](const QString& shown) {
                    savePicture(&window, shown);
                    ktest::SLayoutCheckOptions options;
                    options.checkFieldTexts = true; // the norm values' fields show their whole number
                    for (const QString& finding : ktest::layoutFindings(&window, options) + ktest::buttonFindings(&window))
                        findings << shown + QStringLiteral(": ") + finding;
                    if (auto* list = window.findChild<QTableWidget*>(QStringLiteral("tbwEditorMeasureList")); list->isVisible())
                        for (const QString& cut : ktest::itemTextFindings(list))
                            findings << shown + QStringLiteral(": ") + cut;
                };
                check(where);
                // Each other page of the workspace's tab widgets, as a click on its tab shows it.
                for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
                    if (!tabs->isVisible())
                        continue;
                    const int first = tabs->currentIndex();
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (i == first || !tabs->isTabEnabled(i))
                            continue;
                        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                        QApplication::processEvents();
                        check(where + QStringLiteral(" / ") + tabs->tabText(i));
                        // The norm values by age as well as by stage.
                        for (QRadioButton* ages : tabs->currentWidget()->findChildren<QRadioButton*>(
                                 QStringLiteral("rdoEditorChrolonologic"))) {
                            if (!ages->isVisible() || ages->isChecked())
                                continue;
                            QTest::mouseClick(ages, Qt::LeftButton);
                            QApplication::processEvents();
                            check(where + QStringLiteral(" / ") + tabs->tabText(i) + QStringLiteral(" by age"));
                        }
                    }
                    tabs->setCurrentIndex(first);
                }
            }
        }
        for (const QString& finding : qAsConst(findings))
            qInfo().noquote() << finding;
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 findings").arg(findings.size())));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestFormularyEditorLayout, QApplication)
#include "test_editorlayout.moc"
