// The layout check on small windows: each kind of fault is reported by the
// faulty widget's name, and a window laid out by its layouts reports nothing.

#include "ctestenvironment.h"
#include "layoutcheck.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using Builder = std::function<void(QWidget* host)>;
Q_DECLARE_METATYPE(Builder)

class TestLayoutCheck : public QObject
{
    Q_OBJECT

    static QStringList findingsOf(const Builder& build)
    {
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.resize(500, 500);
        build(&host);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            return {QStringLiteral("not exposed")};
        return ktest::layoutFindings(&host);
    }

private slots:
    void reportsEachFault_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("finding");
        const auto place = [](QWidget* widget, const QString& name, int width) {
            widget->setObjectName(name);
            widget->setFixedWidth(width);
            widget->move(10, 10);
        };
        QTest::newRow("label") << Builder([=](QWidget* host) {
            place(new QLabel(QStringLiteral("Landmark list"), host), QStringLiteral("lblNarrow"), 30);
        }) << "clipped text: QLabel lblNarrow in host";
        QTest::newRow("wrapped label") << Builder([=](QWidget* host) {
            auto* label = new QLabel(QStringLiteral("A patient with the same chart number already exists."), host);
            label->setWordWrap(true);
            place(label, QStringLiteral("lblQuestion"), 120);
            label->setFixedHeight(label->fontMetrics().height());
        }) << "clipped text: QLabel lblQuestion";
        QTest::newRow("button") << Builder([=](QWidget* host) {
            place(new QPushButton(QStringLiteral("Apply"), host), QStringLiteral("btnApply"), 24);
        }) << "clipped text: QPushButton btnApply";
        QTest::newRow("check box") << Builder([=](QWidget* host) {
            place(new QCheckBox(QStringLiteral("Show landmarks"), host), QStringLiteral("chkShow"), 50);
        }) << "clipped text: QCheckBox chkShow";
        QTest::newRow("group title") << Builder([=](QWidget* host) {
            place(new QGroupBox(QStringLiteral("VTO/STO CONTROL"), host), QStringLiteral("grpControl"), 40);
        }) << "clipped text: QGroupBox grpControl";
        QTest::newRow("calendar") << Builder([=](QWidget* host) {
            auto* calendar = new QCalendarWidget(host);
            calendar->setHorizontalHeaderFormat(QCalendarWidget::LongDayNames);
            place(calendar, QStringLiteral("calMonth"), 200);
        }) << "clipped text: QCalendarWidget calMonth";
        QTest::newRow("cut child") << Builder([](QWidget* host) {
            auto* panel = new QFrame(host);
            panel->setObjectName(QStringLiteral("frmPanel"));
            panel->setGeometry(10, 10, 200, 100);
            auto* area = new QFrame(panel);
            area->setObjectName(QStringLiteral("frmControl"));
            area->setGeometry(-60, 0, 150, 100);
        }) << "outside its parent: QFrame frmControl in frmPanel/host: cut at the left by 60 px";
        QTest::newRow("panel wider than its scroll area") << Builder([](QWidget* host) {
            auto* area = new QScrollArea(host);
            area->setObjectName(QStringLiteral("scrPanel"));
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* items = new QWidget;
            items->setObjectName(QStringLiteral("wdgItems"));
            items->setMinimumWidth(330);
            area->setWidget(items);
            area->setGeometry(10, 10, 240, 200);
        }) << "outside its parent: QWidget wdgItems in scrPanel/host: the scroll area hides";
        QTest::newRow("short popup") << Builder([](QWidget* host) {
            auto* box = new QComboBox(host);
            box->setObjectName(QStringLiteral("cmbRecordset"));
            for (int i = 0; i < 8; ++i)
                box->addItem(QStringLiteral("Recordset %1").arg(i));
            box->view()->setMaximumHeight(box->fontMetrics().height() * 2);
            box->move(10, 10);
        }) << "drop-down: QComboBox cmbRecordset in host: the popup shows";
        QTest::newRow("contrast") << Builder([](QWidget* host) {
            auto* ground = new QFrame(host);
            ground->setObjectName(QStringLiteral("frmDark"));
            ground->setStyleSheet(QStringLiteral("QFrame#frmDark { background-color: #303030; }"));
            ground->setGeometry(0, 0, 300, 100);
            auto* label = new QLabel(QStringLiteral("Opacity"), ground);
            label->setObjectName(QStringLiteral("lblOpacity"));
            label->setStyleSheet(QStringLiteral("color: #505050;"));
            label->move(10, 10);
        }) << "contrast: QLabel lblOpacity in frmDark/host: \"Opacity\" in #505050 on #303030";
    }
    void reportsEachFault()
    {
        QFETCH(Builder, build);
        QFETCH(QString, finding);
        const QStringList found = findingsOf(build);
        QVERIFY2(!found.filter(finding).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The same kinds of widgets, sized by their layout.
    void soundWindowHasNoFinding()
    {
        const QStringList found = findingsOf([](QWidget* host) {
            auto* layout = new QVBoxLayout(host);
            layout->addWidget(new QLabel(QStringLiteral("Landmark list")));
            auto* wrapped = new QLabel(QStringLiteral("A patient with the same chart number already exists."));
            wrapped->setWordWrap(true);
            layout->addWidget(wrapped);
            layout->addWidget(new QPushButton(QStringLiteral("Apply")));
            layout->addWidget(new QCheckBox(QStringLiteral("Show landmarks")));
            auto* group = new QGroupBox(QStringLiteral("VTO/STO CONTROL"));
            (new QVBoxLayout(group))->addWidget(new QLabel(QStringLiteral("Movement")));
            layout->addWidget(group);
            auto* box = new QComboBox;
            for (int i = 0; i < 8; ++i)
                box->addItem(QStringLiteral("Recordset %1").arg(i));
            layout->addWidget(box);
            layout->addWidget(new QCalendarWidget);
        });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void contrastRatio()
    {
        QCOMPARE(qRound(ktest::contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(ktest::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
    }
};

KALVORA_TEST_MAIN(TestLayoutCheck)
#include "test_layoutcheck.moc"
