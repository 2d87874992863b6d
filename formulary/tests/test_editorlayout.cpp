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
#include <QRegularExpression>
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

// Items of a list or tree whose text does not fit the cell the view gives
// them: the delegate's own size hint against the item's rectangle.
QStringList cutNames(const QAbstractItemView* view)
{
    QStringList cut;
    const QAbstractItemModel* model = view->model();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    QList<QModelIndex> pending {QModelIndex()};
    while (model && !pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            pending << index;
            const QRect cell = view->visualRect(index).intersected(view->viewport()->rect());
            const QString text = index.data().toString();
            if (cell.isEmpty() || text.isEmpty())
                continue;
            const int needed = view->itemDelegate(index)->sizeHint(option, index).width();
            if (cell.width() < needed)
                cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                           .arg(ktest::describeWidget(view), text).arg(needed).arg(cell.width());
        }
    }
    return cut;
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
                savePicture(&window, where);
                for (const QString& finding : ktest::layoutFindings(&window) + ktest::buttonFindings(&window))
                    findings << where + QStringLiteral(": ") + finding;
                if (auto* list = window.findChild<QTableWidget*>(QStringLiteral("tbwEditorMeasureList")); list->isVisible())
                    for (const QString& cut : cutNames(list))
                        findings << where + QStringLiteral(": ") + cut;
            }
        }
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestFormularyEditorLayout, QApplication)
#include "test_editorlayout.moc"
