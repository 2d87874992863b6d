// The right-click menu of the import dialog's slots against the imaging
// server stand-in (demo patient K0001, recordset of 2024-02-01 with a lateral
// cephalogram and a lateral photo): the entries by selection, removal with
// its question, copy and paste through the clipboard (under Xvfb, where the
// program owns its clipboard), and the dialogs the entries open.
#include "cemailsenddialog.h"
#include "cfileinformationdialog.h"
#include "cimageexportdialog.h"
#include "cimageimportdialog.h"
#include "cimagingserverstandin.h"
#include "cimportimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctestenvironment.h"
#include "cthumbnailwidget.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "uifxtypes.h"

#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

using namespace kalvora;

namespace {

const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);

} // namespace

class TestImportContextMenu : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CImageImportDialog> m_dialog;

    CImportImageListWidget* slotList() const { return m_dialog->findChild<CImportImageListWidget*>(); }
    QListWidgetItem* slotItem(const QString& modality) const
    {
        for (int row = 0; row < slotList()->count(); ++row) {
            auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(slotList()->item(row));
            if (item && item->getRecordsetImage().getModality() == modality)
                return item;
        }
        return nullptr;
    }
    CRecordsetImage slotImage(const QString& modality) const
    {
        auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(slotItem(modality));
        return item ? item->getRecordsetImage() : CRecordsetImage();
    }
    void select(const QStringList& modalities)
    {
        slotList()->clearSelection();
        for (const QString& modality : modalities)
            slotItem(modality)->setSelected(true);
    }
    // Right-clicks the slot; returns the menu's entries ("-" marks a disabled
    // one; empty when no menu came) and triggers the entry `choose`.
    QStringList openMenu(const QString& modality, const QString& choose = QString())
    {
        QStringList entries;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            QVERIFY(menu->objectName() == QLatin1String("ContextMenu"));
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries << (action->isEnabled() ? QString() : QStringLiteral("-")) + action->text();
                if (action->text() == choose)
                    chosen = action;
            }
            menu->hide();
            if (chosen)
                chosen->trigger();
        });
        poll.start(10);
        QListWidgetItem* item = slotItem(modality);
        m_dialog->slotContextMenu(slotList()->visualItemRect(item).center(), item);
        return entries;
    }
    void openPatient()
    {
        m_dialog.reset();
        m_hub->recordsets()->clear();
        m_hub->patients()->clear();
        QCOMPARE(m_hub->patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        m_hub->recordsets()->loadRecordsetsFromServer();
        const QVector<CRecordset> recordsets = m_hub->recordsets()->getRecordsets();
        for (int i = 0; i < recordsets.size(); ++i) {
            m_hub->recordsets()->loadRecordsetImagesFromServer(recordsets.at(i).getRecordsetKey());
            if (recordsets.at(i).getRecordsetKey() == kVisit)
                m_hub->recordsets()->setSelectedRecordsetIdx(i);
        }
        m_dialog.reset(new CImageImportDialog);
        m_dialog->setOwner("ImportTest");
        m_dialog->show();
    }
    void setExportRight(bool allowed)
    {
        kpquellarclient::x9ds::SAccountInfo user;
        user.bDataExport = allowed;
        user.strAccountName = QStringLiteral("clerk");
        m_hub->account()->setLoginedUser(user);
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_server.requestUserToken()));
        m_hub->settings()->getSharingSettingData()->getView()->setImageModalityBox(
            {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Photo_Lateral"), QStringLiteral("Panorama")});
        setExportRight(true);
    }
    void init() { openPatient(); }
    void cleanup() { m_dialog.reset(); }
    void cleanupTestCase()
    {
        m_hub.reset();
        m_server.stop();
    }

    void entriesBySelection()
    {
        select({"Photo_Lateral"});
        QCOMPARE(openMenu("Photo_Lateral"), (QStringList {"Edit Image", "Remove from Recordset", "Export Image",
                                                          "Copy to Clipboard", "Send E-mail", "File Information"}));
        select({"Photo_Lateral", "Cephalo_Lateral"});
        QCOMPARE(openMenu("Photo_Lateral"), (QStringList {"Export Image", "Send E-mail"}));
        // An empty slot among the selected: the selection shrinks to the clicked slot,
        // the menu is still the one for several.
        select({"Photo_Lateral", "Panorama"});
        QCOMPARE(openMenu("Photo_Lateral"), (QStringList {"Export Image", "Send E-mail"}));
        QCOMPARE(slotList()->selectedItems(), QList<QListWidgetItem*> {slotItem("Photo_Lateral")});
    }

    void removeAsksFirst()
    {
        const QString photo = slotImage("Photo_Lateral").getFileName();
        QVERIFY(!photo.isEmpty());
        for (const bool confirm : {false, true}) {
            select({"Photo_Lateral"});
            CModalDriver driver;
            QString question;
            driver.expect([&](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                question = box->textLabel()->text();
                confirm ? box->accept() : box->reject();
                return true;
            });
            openMenu("Photo_Lateral", "Remove from Recordset");
            QCOMPARE(question, QStringLiteral("Are you sure you want to delete it?"));
            QCOMPARE(slotImage("Photo_Lateral").getFileName().isEmpty(), confirm);
        }
        QVERIFY(m_dialog->findChild<QPushButton*>("btnRSSave")->isEnabled());
    }

    // Paste is offered only while this program owns a clipboard with an image and its file.
    void copyAndPaste()
    {
        QGuiApplication::clipboard()->clear();
        QCOMPARE(openMenu("Panorama"), QStringList());
        select({"Photo_Lateral"});
        openMenu("Photo_Lateral", "Copy to Clipboard");
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage() && data->hasUrls());
        QCOMPARE(data->urls().first().toLocalFile(), slotImage("Photo_Lateral").getLocalFileName());

        // "Paste" is offered on an empty slot once the clipboard holds the copied file.
        QCOMPARE(openMenu("Panorama"), QStringList {"Paste"});
    }

    // The entries open their dialogs; export and e-mail only with the export right.
    void entriesOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("opened");
        QTest::newRow("export") << "Export Image" << true << "CImageExportDialog";
        QTest::newRow("e-mail") << "Send E-mail" << true << "CEmailSendDialog";
        QTest::newRow("file information") << "File Information" << false << "kalvora::CFileInformationDialog";
        QTest::newRow("export without the right") << "Export Image" << false << "CUIFXMessageDialog";
        QTest::newRow("e-mail without the right") << "Send E-mail" << false << "CUIFXMessageDialog";
    }
    void entriesOpenTheirDialogs()
    {
        QFETCH(QString, entry);
        QFETCH(bool, allowed);
        QFETCH(QString, opened);
        setExportRight(allowed);
        select({"Photo_Lateral"});
        CModalDriver driver;
        QString seen, detail;
        driver.expect([&](QWidget* widget) {
            if (widget == m_dialog.get())
                return false; // the import dialog is modal itself
            seen = QString::fromLatin1(widget->metaObject()->className());
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(widget))
                detail = box->textLabel()->text();
            if (auto* mail = qobject_cast<CEmailSendDialog*>(widget))
                detail = mail->attachments().join(QLatin1Char(','));
            static_cast<QDialog*>(widget)->reject();
            return true;
        });
        openMenu("Photo_Lateral", entry);
        QTRY_VERIFY(!driver.pending());
        setExportRight(true);
        QCOMPARE(seen, opened);
        if (opened == QLatin1String("CEmailSendDialog"))
            QVERIFY2(detail.endsWith(QLatin1String("/attach/") + slotImage("Photo_Lateral").getFileName()), qPrintable(detail));
        if (opened == QLatin1String("CUIFXMessageDialog"))
            QVERIFY2(detail.contains(QLatin1String("has not been enabled")), qPrintable(detail));
    }
};

KALVORA_TEST_MAIN(TestImportContextMenu)
#include "test_importcontextmenu.moc"
