// The main tab bar: button order, the simulation group, re-clicks and
// selection by name.
#include "ctestenvironment.h"

#include "tabbar/ctabbar.h"
#include "tabbar/ctabbarbutton.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

// Drives a real CTabBar through its public calls and through clicks on its buttons, then compares
// what it announces and shows with expected lists. The static helpers read the bar from its
// layout, so checks see the buttons in layout order and find them by text. Data-driven tests pair
// a _data slot, which adds the rows, with the slot of the same name, which runs once per row on a
// new bar. Announcements come from a spy on signalSelectedTab that is attached after the bar is
// filled, so nothing emitted while adding tabs is counted.
class TestTabBar : public QObject
{
    Q_OBJECT

    // Buttons of the bar in layout order.
    static QList<CTabBarButton*> buttons(CTabBar& bar)
    {
        QList<CTabBarButton*> result;
        // The layout is found by its object name. If that name changes, the loop does not run and
        // the list stays empty, so the tests fail on their comparisons.
        auto* layout = bar.findChild<QHBoxLayout*>(QStringLiteral("layTabButton"));
        for (int i = 0; layout && i < layout->count(); ++i) {
            // Spacers and nested layouts have no widget, and qobject_cast turns that null into
            // null again, so only tab buttons are collected.
            if (auto* button = qobject_cast<CTabBarButton*>(layout->itemAt(i)->widget()))
                result.append(button);
        }
        return result;
    }
    static CTabBarButton* button(CTabBar& bar, const QString& text)
    {
        // The match is on the shown text, not on the tab name, because the group button has an
        // empty name and could not be found by it. The first match in layout order wins; no match
        // gives null.
        for (CTabBarButton* b : buttons(bar)) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    static QStringList announced(QSignalSpy& spy)
    {
        QStringList names;
        for (const QList<QVariant>& call : spy)
            names << call.at(0).toString();
        // Emptying the spy makes the next call return only what was emitted since this one, so
        // each click can be checked on its own.
        spy.clear();
        return names;
    }
    static QStringList checkedTexts(CTabBar& bar)
    {
        QStringList texts;
        for (CTabBarButton* b : buttons(bar)) {
            if (b->isChecked())
                texts << b->text();
        }
        return texts;
    }
    static QStringList visibleTexts(CTabBar& bar)
    {
        QStringList texts;
        for (CTabBarButton* b : buttons(bar)) {
            // isVisibleTo asks whether the button would show if the bar did, so this also works
            // for a bar that was never shown, as in grouping() and layout().
            if (b->isVisibleTo(&bar))
                texts << b->text();
        }
        return texts;
    }

    // Patient, Analysis, VTOSTO, Viewer, Superimposition; titles are the names.
    static void fill(CTabBar& bar)
    {
        for (const char* name : {"Patient", "Analysis", "VTOSTO", "Viewer", "Superimposition"})
            bar.addTab(QLatin1String(name), QLatin1String(name));
    }

private slots:
    void grouping_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("VTOSTO") << "VTOSTO" << true;
        QTest::newRow("Superimposition") << "Superimposition" << true;
        QTest::newRow("Profilogram") << "Profilogram" << true;
        // Group membership is case-sensitive: "vtosto" becomes an ordinary main tab.
        QTest::newRow("other case") << "vtosto" << false;
        QTest::newRow("Patient") << "Patient" << false;
        QTest::newRow("empty") << "" << false;
    }
    void grouping()
    {
        QFETCH(QString, name);
        QFETCH(bool, grouped);
        QCOMPARE(CTabBar::isGroupedTab(name), grouped);
        CTabBar bar;
        bar.addTab(QStringLiteral("Title"), name);
        // Adding one grouped tab yields two buttons, because the bar puts the group's own button
        // in front of it. That is why last() below picks the tab itself in both cases.
        QCOMPARE(buttons(bar).size(), grouped ? 2 : 1);
        CTabBarButton* tab = buttons(bar).last();
        QCOMPARE(tab->group(), grouped ? 1 : 0);
        QCOMPARE(tab->objectName(), grouped ? QStringLiteral("SubTabButton") : QStringLiteral("MainTabButton"));
        // A grouped tab starts hidden, since its group is closed until it is opened.
        QCOMPARE(tab->isVisibleTo(&bar), !grouped);
        QCOMPARE(CTabBar::groupTitle(1), QStringLiteral("Simulation"));
        QCOMPARE(CTabBar::groupTitle(0), QString());
    }

    void layout()
    {
        CTabBar bar;
        fill(bar);
        QStringList order;
        for (CTabBarButton* b : buttons(bar))
            order << b->text();
        // Five tabs give six buttons. The group button stands directly before the first member,
        // VTOSTO, while Superimposition keeps its place after Viewer and is not moved next to the
        // other member.
        QCOMPARE(order, (QStringList {"Patient", "Analysis", "Simulation", "VTOSTO", "Viewer", "Superimposition"}));
        QCOMPARE(visibleTexts(bar), (QStringList {"Patient", "Analysis", "Simulation", "Viewer"}));
        for (CTabBarButton* b : buttons(bar)) {
            QVERIFY(b->isCheckable());
            // Minimum and maximum height are both 28, so the height is fixed and only the width
            // can grow.
            QCOMPARE(b->minimumSize(), QSize(80, 28));
            QCOMPARE(b->maximumHeight(), 28);
            QCOMPARE(b->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        }
        CTabBarButton* group = button(bar, QStringLiteral("Simulation"));
        QCOMPARE(group->objectName(), QStringLiteral("MainTabButton"));
        QCOMPARE(group->group(), 1);
        QCOMPARE(group->tabName(), QString());

        QSignalSpy spy(&bar, &CTabBar::signalSelectedTab);
        // The first tab is checked silently: callers get no signalSelectedTab from this call.
        bar.checkFirstTab();
        QCOMPARE(checkedTexts(bar), QStringList {"Patient"});
        QCOMPARE(spy.count(), 0);
        CTabBar empty;
        // On a bar without tabs the call must simply return and create nothing.
        empty.checkFirstTab();
        QVERIFY(buttons(empty).isEmpty());
    }

    // Clicks by button text: each step lists what the bar announces.
    void clicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        // Holds one inner list per click, so it must be as long as the clicks column. An empty
        // inner list means that click announces nothing.
        QTest::addColumn<QList<QStringList>>("announcements");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("visible");
        const QStringList closed {"Patient", "Analysis", "Simulation", "Viewer"};
        const QStringList open {"Patient", "Analysis", "Simulation", "VTOSTO", "Viewer", "Superimposition"};
        QTest::newRow("main tabs") << QStringList {"Analysis", "Viewer"}
                                   << QList<QStringList> {{"Analysis"}, {"Viewer"}} << QStringList {"Viewer"} << closed;
        QTest::newRow("re-click current") << QStringList {"Analysis", "Analysis"}
                                          << QList<QStringList> {{"Analysis"}, {}} << QStringList {"Analysis"} << closed;
        // The group button is never announced itself. Opening the group announces a member
        // instead, the first one when none was chosen before, and both buttons stay checked.
        QTest::newRow("open group first time") << QStringList {"Patient", "Simulation"}
                                               << QList<QStringList> {{"Patient"}, {"VTOSTO"}}
                                               << QStringList {"Simulation", "VTOSTO"} << open;
        QTest::newRow("re-click open group") << QStringList {"Simulation", "Simulation"}
                                             << QList<QStringList> {{"VTOSTO"}, {}}
                                             << QStringList {"Simulation", "VTOSTO"} << open;
        QTest::newRow("member to member") << QStringList {"Simulation", "Superimposition", "VTOSTO"}
                                          << QList<QStringList> {{"VTOSTO"}, {"Superimposition"}, {"VTOSTO"}}
                                          << QStringList {"Simulation", "VTOSTO"} << open;
        QTest::newRow("leave group") << QStringList {"Simulation", "Superimposition", "Viewer"}
                                     << QList<QStringList> {{"VTOSTO"}, {"Superimposition"}, {"Viewer"}}
                                     << QStringList {"Viewer"} << closed;
        // VTOSTO is announced on the first opening, then Superimposition is clicked, then Patient
        // closes the group. The second click on Simulation announces Superimposition, the member
        // last used, and not VTOSTO.
        QTest::newRow("group remembers member")
            << QStringList {"Simulation", "Superimposition", "Patient", "Simulation"}
            << QList<QStringList> {{"VTOSTO"}, {"Superimposition"}, {"Patient"}, {"Superimposition"}}
            << QStringList {"Simulation", "Superimposition"} << open;
    }
    void clicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<QStringList>, announcements);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, visible);
        CTabBar bar;
        fill(bar);
        // isVisible() below is true only while the bar itself is shown.
        bar.show();
        QSignalSpy spy(&bar, &CTabBar::signalSelectedTab);
        for (int i = 0; i < clicks.size(); ++i) {
            CTabBarButton* b = button(bar, clicks.at(i));
            QVERIFY(b);
            // click() also works on a hidden button, so without this check a row could click a
            // member whose group is closed, which a user cannot do.
            QVERIFY2(b->isVisible(), qPrintable(clicks.at(i)));
            b->click();
            QCOMPARE(announced(spy), announcements.at(i));
        }
        QCOMPARE(checkedTexts(bar), checked);
        QCOMPARE(visibleTexts(bar), visible);
    }

    // selectTab after some clicks: what it announces and what stays checked.
    void selectByName_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QStringList>("announcements");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("main tab") << QStringList {"Patient"} << "Viewer" << false << QStringList {"Viewer"}
                                  << QStringList {"Viewer"};
        QTest::newRow("main tab by click") << QStringList {"Patient"} << "Analysis" << true << QStringList {"Analysis"}
                                           << QStringList {"Analysis"};
        // Reaching a member from outside the group announces twice: opening the group selects
        // VTOSTO first, then the requested Superimposition follows.
        QTest::newRow("member from main tab") << QStringList {"Patient"} << "Superimposition" << false
                                              << QStringList {"VTOSTO", "Superimposition"}
                                              << QStringList {"Simulation", "Superimposition"};
        // The group reopens on the remembered Superimposition, which is announced before the
        // requested VTOSTO.
        QTest::newRow("member from main tab, remembered")
            << QStringList {"Simulation", "Superimposition", "Patient"} << "VTOSTO" << false
            << QStringList {"Superimposition", "VTOSTO"} << QStringList {"Simulation", "VTOSTO"};
        QTest::newRow("member from member") << QStringList {"Simulation"} << "Superimposition" << false
                                            << QStringList {"Superimposition"}
                                            << QStringList {"Simulation", "Superimposition"};
        // Differs from the row above only in the byClick flag and expects the same result.
        QTest::newRow("member by click") << QStringList {"Simulation"} << "Superimposition" << true
                                         << QStringList {"Superimposition"}
                                         << QStringList {"Simulation", "Superimposition"};
        // An unknown name announces nothing, yet Analysis loses its check and no button stays
        // checked.
        QTest::newRow("unknown name") << QStringList {"Analysis"} << "Nothing" << false << QStringList()
                                      << QStringList();
    }
    void selectByName()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, name);
        QFETCH(bool, byClick);
        QFETCH(QStringList, announcements);
        QFETCH(QStringList, checked);
        CTabBar bar;
        fill(bar);
        bar.show();
        for (const QString& text : clicks)
            button(bar, text)->click();
        // Attached after the preparing clicks, so only the announcements of selectTab are
        // compared.
        QSignalSpy spy(&bar, &CTabBar::signalSelectedTab);
        bar.selectTab(name, byClick);
        QCOMPARE(announced(spy), announcements);
        QCOMPARE(checkedTexts(bar), checked);
    }
};

KALVORA_TEST_MAIN(TestTabBar)
#include "test_tabbar.moc"
