// The main window finds the plug-in behind a tab page through the page.
#include "ctestenvironment.h"

#include "cplugin.h"
#include "cuifxtabpage.h"

#include <QPointer>
#include <QtTest>

class TestTabPage : public QObject
{
    Q_OBJECT

private slots:
    void pluginOfPage()
    {
        CUIFXTabPage bare;
        QVERIFY(!bare.getPlugin());

        QPointer<kalvora::CPlugin> plugin = new kalvora::CPlugin();
        auto* page = new CUIFXTabPage();
        plugin->setTabPage(page);
        QVERIFY(page->getPlugin());
        QCOMPARE(dynamic_cast<kalvora::APlugin*>(page->getPlugin()), static_cast<kalvora::APlugin*>(plugin.data()));
        // The page does not own its plug-in.
        delete page;
        QVERIFY(plugin);
        delete plugin.data();
    }
};

KALVORA_TEST_MAIN(TestTabPage)
#include "test_tabpage.moc"
