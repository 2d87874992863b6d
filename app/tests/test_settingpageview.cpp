// The View settings page: the modalities from the imaging server stand-in
// and the fixed list from a closed port, the corrected and de-duplicated
// box written at build, the fixed modalities that cannot be removed, the
// server image kinds in their fixed order, "Fit" stored untranslated, and
// the windowing edits.
#include "settings/csettingpageview.h"

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QtTest>

namespace {

// Reads the first column from top to bottom, so comparing the result checks the order of the rows
// as well as the names. Each row needs an item in that column.
QStringList rows(QTableWidget* table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    return names;
}

} // namespace

// The page takes its client from the common store and not from m_settings, which has none. Each
// slot therefore picks the server by setting the store's client before it builds the page.
class TestSettingPageView : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    // Points at a port where nobody listens, to bring up the page's fixed list.
    kprestclient::CHttpClient m_dead;
    kalvora::CSettingData m_settings {nullptr};

    kalvora::CSharingSettingData::CView* view() { return m_settings.getSharingSettingData()->getView(); }
    template <typename T>
    static T* child(QWidget& page, const char* name)
    {
        return page.findChild<T*>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        // The base URL and the token below come from the running server, so it has to be started
        // first.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        // Listening on port 0 lets the system pick a free port. The socket closes when this
        // function ends, so later connections to that port are refused at once and no slot has to
        // wait for a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        m_dead.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    }
    // Puts the live client back after slots that switched to m_dead, and resets the settings
    // because even building a page can write the modality box.
    void init()
    {
        m_settings.setDefaultSharingSettings();
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }
    // The store outlives this object and must not keep the address of its member.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setHttpClient(nullptr); }

    void serverModalities()
    {
        CSettingPageView page(&m_settings);
        auto* all = child<QTableWidget>(page, "tbwSetModalityListAll");
        QVERIFY(all->rowCount() > 0);
        const QStringList selected = rows(child<QTableWidget>(page, "tbwSetModalityListImport"));
        // A modality is in one table or the other: what is already selected must not be offered
        // again.
        for (const QString& name : rows(all))
            QVERIFY(!selected.contains(name));
    }

    void fixedListFromADeadServer()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(&m_dead);
        CSettingPageView page(&m_settings);
        QStringList extras;
        // Makes the fourteen names Extra2 to Extra15, the list expected in exactly this order when
        // the server cannot be reached.
        for (int i = 2; i <= 15; ++i)
            extras << QStringLiteral("Extra%1").arg(i);
        QCOMPARE(rows(child<QTableWidget>(page, "tbwSetModalityListAll")), extras);
        QVERIFY(!view()->getImageModalityBox().contains(QStringLiteral("Captured"))); // corrected at build
    }

    void boxCorrectedAndEdited()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(&m_dead);
        // Eight entries become four. Photo_3D turns into 3D_Photo and keeps its place, so the
        // later 3D_Photo is a repeat and goes, as does the second TMJ. Model3D_Upper and Captured
        // do not appear in the result at all.
        view()->setImageModalityBox({"Cephalo_Lateral", "Photo_3D", "TMJ", "3D_Photo", "Model3D_Upper", "Captured",
                                     "TMJ", "Cephalo_SMV"});
        CSettingPageView page(&m_settings);
        auto* selected = child<QTableWidget>(page, "tbwSetModalityListImport");
        QCOMPARE(rows(selected), (QStringList {"Cephalo_Lateral", "3D_Photo", "TMJ", "Cephalo_SMV"}));
        // No control has been touched yet, so the corrected list was stored by the build itself
        // and not only shown in the table.
        QCOMPARE(view()->getImageModalityBox(), (QList<QString> {"Cephalo_Lateral", "3D_Photo", "TMJ", "Cephalo_SMV"}));
        // The buttons act on the current row, so each step selects one first. Row 3 is
        // Cephalo_SMV, one of the fixed modalities.
        selected->setCurrentCell(3, 0);
        child<QPushButton>(page, "btnSetModalityRemove")->click(); // fixed: refused
        QCOMPARE(view()->getImageModalityBox().size(), 4);
        // Row 2 is TMJ, which is not fixed. It leaves the box and has to turn up again in the
        // table of available modalities.
        selected->setCurrentCell(2, 0);
        child<QPushButton>(page, "btnSetModalityRemove")->click();
        QCOMPARE(view()->getImageModalityBox(), (QList<QString> {"Cephalo_Lateral", "3D_Photo", "Cephalo_SMV"}));
        QVERIFY(rows(child<QTableWidget>(page, "tbwSetModalityListAll")).contains(QStringLiteral("TMJ")));
        selected->setCurrentCell(1, 0);
        child<QPushButton>(page, "btnSetModalityUp")->click();
        QCOMPARE(view()->getImageModalityBox(), (QList<QString> {"3D_Photo", "Cephalo_Lateral", "Cephalo_SMV"}));
        auto* all = child<QTableWidget>(page, "tbwSetModalityListAll");
        all->setCurrentCell(0, 0);
        // Read before the click, because adding takes the row out of this table and item(0, 0)
        // would then be another one. The added modality goes to the end of the box.
        const QString first = all->item(0, 0)->text();
        child<QPushButton>(page, "btnSetModalityAdd")->click();
        QCOMPARE(view()->getImageModalityBox().last(), first);
    }

    void generalTab()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(&m_dead);
        CSettingPageView page(&m_settings);
        // Unticking the three boxes first makes the result independent of the reset values. IO
        // Scanner is then ticked before Panorama, yet Panorama is stored first: the order is fixed
        // and does not follow the clicks.
        child<QCheckBox>(page, "chkSetModalityPanorama")->setChecked(false);
        child<QCheckBox>(page, "chkSetModalityCephalo")->setChecked(false);
        child<QCheckBox>(page, "chkSetModalityDSLR")->setChecked(false);
        child<QCheckBox>(page, "chkSetModalityIOScanner")->setChecked(true);
        child<QCheckBox>(page, "chkSetModalityPanorama")->setChecked(true);
        QCOMPARE(view()->getImportedImagesFromServer(), (QList<QString> {"Panorama", "IO Scanner"}));
        auto* ratio = child<QComboBox>(page, "cmbSetRatioOnScreen");
        ratio->setCurrentIndex(3);
        // The ratio is stored as the text of the entry, percent sign included, and not as an index
        // or a number.
        QCOMPARE(view()->getRatioOnScreen(), QStringLiteral("80%"));
        ratio->setCurrentIndex(0);
        QCOMPARE(view()->getRatioOnScreen(), QStringLiteral("Fit"));
        auto* width = child<QLineEdit>(page, "edtImageWidth");
        QVERIFY(!width->isEnabled());
        // Index 1 is stored as windowing type 1 and opens the width edit, which is locked under
        // the reset option.
        child<QComboBox>(page, "cmbSetImageOption")->setCurrentIndex(1);
        QVERIFY(width->isEnabled());
        QCOMPARE(view()->getWindowingType(), 1);
        width->setText(QStringLiteral("4000"));
        // setText() does not emit editingFinished(), which otherwise comes with Return or the loss
        // of focus. The page writes the width on that signal, so the test has to send it.
        emit width->editingFinished();
        QCOMPARE(view()->getWindowingWidth(), 4000);
        child<QCheckBox>(page, "chkPatientInfoDoctor")->setChecked(true);
        QVERIFY(view()->isDisplayDoctor());
        page.setEditable(false);
        QVERIFY(!child<QTableWidget>(page, "tbwSetModalityListAll")->isEnabled());
        // Windowing type 1 is still chosen and would leave the edit open, so read-only must take
        // precedence over it.
        QVERIFY(!width->isEnabled());
    }
};

KALVORA_TEST_MAIN(TestSettingPageView)
#include "test_settingpageview.moc"
