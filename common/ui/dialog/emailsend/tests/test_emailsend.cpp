// The e-mail composer against the SMTP stand-in (aiosmtpd, STARTTLS with the
// test CA) and the imaging server stand-in (audit events): input checks, the
// message that arrives, recent recipients, attachment copies, conversion and
// anonymisation, the library's failure texts, a cancelled send, the
// connection record and the mail provider's policy notice.
#include "buttonpicture.h"
#include "layoutcheck.h"
#include "cemailsenddialog.h"
#include "cmailcourier.h"
#include "crecordinghttpserver.h"
#include "dialoghub.h"
#include "dicomtextfixtures.h"
#include "emailconnection.h"
#include "mailstandins.h"
#include "modaldriver.h"
#include "uifxtypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using kalvora::CSharingSettingData;

namespace {

// Looks a widget up by its object name, so these tests depend on the names the dialog gives its
// widgets. A wrong name or type gives null; the warning then names the widget before a caller that
// does not check trips over it.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// The marker "<missing>" tells a file that cannot be opened from an empty one, so a failed
// comparison shows which it was.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Replaces the whole content. The bytes go out unchanged, so it also serves for binary data such
// as a received attachment.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// The fixed start of a failure text, up to the opening bracket. In the input check rows it also
// marks "the send was reached", and the reason behind it is not compared.
const QString kSendFailed = QStringLiteral("Failed to send your E-Mail.\n(");

} // namespace

// Each test builds its own composer over one shared settings hub, so a setting changed by one test
// would carry over to the next; init puts back the ones that matter before each test. Servers,
// where needed, are started inside the test, and results are read from the message boxes, the
// servers' records and the files left behind.
class TestEmailSend : public QObject
{
    Q_OBJECT

    dialogtest::CDialogHub m_hub;
    // Shared by all tests of the run, so a picture written under a name used before replaces the
    // earlier one.
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    // A local port on which nothing listens, so a send to it fails.
    int m_closedPort = 0;

    CSharingSettingData::CEnvironment* environment()
    {
        return m_hub.settings().getSharingSettingData()->getEnvironment();
    }
    void useSmtp(int port)
    {
        environment()->setUserSMTPAddress(QStringLiteral("127.0.0.1"));
        environment()->setUserSMTPPort(port);
        environment()->setUserSMTPSecurity(kalvora::eSecurityTLS);
        environment()->setEmailAddress(CSmtpStandin::user());
        environment()->setEmailPassword(CSmtpStandin::password());
        environment()->setEmailName(QStringLiteral("Clinic"));
    }
    // setText does not emit editingFinished, so filling the fields this way does not count as the
    // user having finished an edit in them.
    void fill(QWidget& dialog, const QString& to, const QString& cc, const QString& subject)
    {
        child<QLineEdit>(dialog, "edtSendEmailTo")->setText(to);
        child<QLineEdit>(dialog, "edtSendEmailCC")->setText(cc);
        child<QLineEdit>(dialog, "edtSendEmailSubject")->setText(subject);
    }
    QPushButton* sendButton(QWidget& dialog)
    {
        return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    }
    // Presses Send and returns the texts of the message boxes it brought up.
    QStringList send(QWidget& dialog, int messages = 1)
    {
        // The expected boxes are announced before the click, because a failed input check can
        // bring its box up while click() is still running.
        CModalDriver driver;
        for (int i = 0; i < messages; ++i)
            driver.expectMessage();
        sendButton(dialog)->click();
        // Waiting keeps the event loop going, which the result of the sending thread needs in
        // order to arrive. After 60 seconds a marker text is returned, so the caller's comparison
        // fails instead of the test hanging.
        if (!QTest::qWaitFor([&] { return !driver.pending(); }, 60000))
            return {QStringLiteral("<no message>")};
        return driver.messageTexts();
    }
    // The format is given separately from the name, so "smile.PNG" or "photo.bmp" holds what the
    // caller asks for. The image is one plain colour, 24 by 12 pixels.
    QString picture(const QString& name, const char* format = "PNG")
    {
        QImage image(24, 12, QImage::Format_RGB32);
        image.fill(qRgb(200, 30, 60));
        const QString path = m_dir.filePath(name);
        image.save(path, format);
        return path;
    }

private slots:
    // The steps build on each other: the certificates need the temporary folder, and trusting them
    // needs the certificates to exist.
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY(m_hub.start());
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_pki.create(m_dir.filePath(QStringLiteral("pki"))), qPrintable(m_pki.errorText()));
        QVERIFY(m_pki.trustInDefaultConfiguration());
        // Port 0 asks the system for a free port. The server is destroyed at the end of this
        // function, which frees the port again and leaves m_closedPort with no listener.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        m_closedPort = closed.serverPort();
    }
    // Qt Test runs this before each test function and before each data row. The closed port is the
    // default, so a test without a server of its own gets a failed send.
    void init()
    {
        m_hub.setPrivacy(false, false);
        useSmtp(m_closedPort);
        QFile::remove(CEmailSendDialog::recentRecipientsPath());
        // Keeps the policy notice from appearing as an extra box in tests that count their
        // messages; policyNotice turns it back on for itself.
        kalvora::writeDontShowGmailAPIPolicy(true);
    }

    void form()
    {
        CEmailSendDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CEmailSendDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("SEND E-MAIL"));
        // Equal minimum and maximum make the width fixed.
        QCOMPARE(dialog.minimumWidth(), 884);
        QCOMPARE(dialog.maximumWidth(), 884);
        QCOMPARE(sendButton(dialog)->text(), QStringLiteral("Send"));
        auto* convert = child<QComboBox>(dialog, "cmbSendEmailConvert");
        QStringList texts;
        // Text and data are joined, so one comparison checks order, label and number together,
        // such as "JPG=2".
        for (int i = 0; i < convert->count(); ++i)
            texts << convert->itemText(i) + QLatin1Char('=') + convert->itemData(i).toString();
        QCOMPARE(texts, (QStringList {"Original=0", "BMP=1", "JPG=2", "PNG=3", "TIF=4"}));
        QCOMPARE(child<QComboBox>(dialog, "cmbTextToolFontSize")->count(), 18);
        // isHidden is asked because the dialog was never shown: isVisible would be false for every
        // child, hidden on purpose or not.
        QVERIFY(child<QRadioButton>(dialog, "rdoAnonymizeUse")->isHidden());
        QCOMPARE(child<QLineEdit>(dialog, "edtSendEmailSubject")->maxLength(), 500);
    }

    // The six text tools have no text: their pictures come from the skin, in every state, no two alike.
    void textToolPictures()
    {
        // The window is declared before the dialog whose parent it is. Locals are destroyed in
        // reverse order, so the dialog leaves its parent first; the other way round the parent
        // would delete an object on the stack.
        QWidget window;
        QVERIFY(ktest::dressAsMainWindow(&window));
        CEmailSendDialog dialog(&window);
        dialog.show();
        QList<QImage> seen;
        for (const char* name : {"btnTextToolBold", "btnTextToolItalic", "btnTextToolUnderline", "btnTextToolAlignLeft",
                                 "btnTextToolAlignCenter", "btnTextToolAlignRight"}) {
            auto* button = child<QPushButton>(dialog, name);
            QVERIFY(button && button->text().isEmpty());
            ktest::SButtonPicture normal;
            // Whole-number arithmetic from left to right: 256 / 24 gives 10. Grouped as 16 * (16 /
            // 24) it would be 0.
            const QString fault = ktest::pictureFaultInStates(button, 16 * 16 / 24, &normal);
            QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(name) + QStringLiteral(": ") + fault));
            // Each picture is held against the ones before it, so six buttons make 15 pairs. At
            // least 4 percent must differ, or two tools would look the same.
            for (const QImage& other : qAsConst(seen))
                QVERIFY2(ktest::differingShare(other, normal.grab) >= 0.04, name);
            seen << normal.grab;
        }
    }

    // Under the skin the empty address fields show their example address as a
    // hint: lighter than typed text, and still at 4.5:1 on the field.
    void addressHintsLookLikeHints()
    {
        QWidget window;
        QVERIFY(ktest::dressAsMainWindow(&window));
        CEmailSendDialog dialog(&window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* name : {"edtSendEmailTo", "edtSendEmailCC"}) {
            auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
            QVERIFY(edit && edit->text().isEmpty() && !edit->placeholderText().isEmpty());
            // Without the focus, so without a text cursor.
            edit->clearFocus();
            const QImage picture = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Four pixels are cut off on each side to keep the field's border out of the
            // measurement.
            const QRect inside = picture.rect().adjusted(4, 4, -4, -4);
            // The background covers most of an almost empty field, so the commonest colour is
            // taken for it.
            const QRgb ground = ktest::commonestColour(picture, inside);
            // The glyphs' darkest pixels are their colour.
            double ink = 1;
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x)
                    ink = qMax(ink, ktest::contrastRatio(picture.pixel(x, y), ground));
            }
            // Nothing is typed here, so the colour of typed text comes from the palette and not
            // from the picture.
            const double typed = ktest::contrastRatio(edit->palette().color(QPalette::Text).rgb(), ground);
            // The hint must lie between two limits. With typed text at 12:1 it may be anything
            // from 4.5:1 up to just under 9:1. Typed text at 6:1 or less leaves no room for a
            // hint, and the check fails whatever its colour.
            QVERIFY2(ink >= 4.5 && ink < typed * 0.75,
                     qPrintable(QStringLiteral("%1: hint at %2:1, typed text at %3:1").arg(QLatin1String(name)).arg(ink, 0, 'f', 1).arg(typed, 0, 'f', 1)));
        }
    }

    // Under the skin every button of the window, the two colour buttons too,
    // shows a readable picture or text in each of its states.
    void buttonsReadable()
    {
        QWidget window;
        QVERIFY(ktest::dressAsMainWindow(&window));
        CEmailSendDialog dialog(&window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The findings are collected for the whole window and printed one per line, so a single
        // run reports them together.
        const QStringList found = ktest::buttonFindings(&dialog);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void anonymizeChoice_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("shown");
        QTest::newRow("policy in use") << true << true;
        QTest::newRow("policy not in use") << false << false;
    }
    // Builds the composer after the policy is set and reads the state of the choice without
    // showing the dialog.
    void anonymizeChoice()
    {
        QFETCH(bool, inUse);
        QFETCH(bool, shown);
        m_hub.setPrivacy(inUse, false);
        // Set in both rows, so the second one proves that the e-mail option has no effect while
        // the privacy policy itself is not in use.
        m_hub.settings().getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeSendEmail(true);
        CEmailSendDialog dialog;
        QCOMPARE(!child<QRadioButton>(dialog, "rdoAnonymizeUse")->isHidden(), shown);
        QCOMPARE(child<QRadioButton>(dialog, "rdoAnonymizeUse")->isChecked(), shown);
        // Holds for both rows: with the policy out of use neither of the two buttons is checked.
        QVERIFY(!child<QRadioButton>(dialog, "rdoAnonymizeNotUse")->isChecked());
    }

    // Failing rows warn and select the bad address; passing rows go on to
    // the send, which here fails on a closed port with the library's text.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("selected");
        const QString invalid = QStringLiteral("The format of E-Mail address is invalid!");
        QTest::newRow("no address") << "" << "" << "x" << "Please type an Address in the 'To box'." << "";
        QTest::newRow("no subject") << "a@example.com" << "" << "" << "Please type subject in the 'Subject box'." << "";
        // Three blanks count as a subject: it is refused when empty, not when blank.
        QTest::newRow("blank subject passes") << "a@example.com" << "" << "   " << kSendFailed << "";
        QTest::newRow("capitals pass") << "Anna.Lee@Example.COM" << "" << "x" << kSendFailed << "";
        QTest::newRow("long top-level domain") << "x@y.museum" << "" << "x" << kSendFailed << "";
        // The empty piece between two separators is skipped and not reported as a bad address.
        QTest::newRow("two separators") << "a@example.com;;b@example.org" << "" << "x" << kSendFailed << "";
        QTest::newRow("cc only") << "" << "c@example.com" << "x" << kSendFailed << "";
        QTest::newRow("one-letter domain") << "a@example.com; x@y.z" << "" << "x" << invalid << "x@y.z";
        // Blanks do not count as an empty field. The row gets the format message, where an empty
        // field gets the request for an address.
        QTest::newRow("blanks only") << "   " << "" << "x" << invalid << "   ";
        // Two blanks go in and one is left in the selection. That remaining blank is part of the
        // address and makes it invalid.
        QTest::newRow("two blanks before separator") << "a@example.com  ;b@example.org" << "" << "x" << invalid
                                                     << "a@example.com ";
        QTest::newRow("bad cc") << "a@example.com" << "b@@example.org" << "x" << invalid << "b@@example.org";
    }
    void inputChecks()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        CEmailSendDialog dialog;
        dialog.show();
        fill(dialog, to, cc, subject);
        const QStringList shown = send(dialog);
        QCOMPARE(shown.size(), 1);
        // Compared with the constant to tell the rows that reach the send from those stopped by a
        // check, whose text must match in full.
        if (message == kSendFailed)
            QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first())); // the library's reason follows
        else
            QCOMPARE(shown.first(), message);
        if (!selected.isEmpty()) {
            const char* field = to.contains(selected) ? "edtSendEmailTo" : "edtSendEmailCC";
            QCOMPARE(child<QLineEdit>(dialog, field)->selectedText(), selected);
        }
        // Retried, because the button may be enabled again only after the box has closed.
        QTRY_VERIFY(sendButton(dialog)->isEnabled());
        QVERIFY(dialog.isVisible()); // open for another try
    }

    // One message to both recipients with the body as HTML; the audit event
    // and the recent recipients follow.
    void sendsAndRemembers()
    {
        CSmtpStandin server;
        QTemporaryDir folder;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        useSmtp(server.port());
        QDir().mkpath(QFileInfo(CEmailSendDialog::recentRecipientsPath()).absolutePath());
        writeText(CEmailSendDialog::recentRecipientsPath(), "old@example.com;a@example.com\n");

        CEmailSendDialog dialog;
        dialog.setAttachments({picture("smile.PNG")});
        dialog.show();
        fill(dialog, "a@example.com; b@example.org", "", "x");
        child<QTextEdit>(dialog, "tedTextEdit")->setPlainText(QStringLiteral("Hello there"));
        // The count is taken before the send, once earlier posts have settled, so the check below
        // depends only on what this send adds.
        const int posts = m_hub.settledAuditPosts();
        QCOMPARE(send(dialog), QStringList {"The E-Mail has been sent successfully."});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        const QList<QJsonObject> records = server.records();
        QCOMPARE(records.size(), 1);
        // One delivery carries both envelope recipients; two separate mails would give two
        // records.
        QCOMPARE(records.first().value("rcptTos").toArray(), QJsonArray({"a@example.com", "b@example.org"}));
        const QJsonObject mail = records.first().value("message").toObject();
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("x"));
        // The display name is the part of the address before the "@".
        QCOMPARE(mail.value("to").toArray(),
                 QJsonArray({QJsonObject {{"name", "a"}, {"address", "a@example.com"}},
                             QJsonObject {{"name", "b"}, {"address", "b@example.org"}}}));
        QVERIFY(mail.value("html").toString().contains(QStringLiteral("Hello there")));
        QCOMPARE(mail.value("attachments").toArray().first().toObject().value("filename").toString(),
                 QStringLiteral("smile.png"));

        // The copy has its suffix in lower case although the source is "smile.PNG", and the audit
        // event names this copy and not the source.
        const QString copy = kalvora::getTempFolder() + QStringLiteral("/attach/smile.png");
        // Retried, since the event may reach the server after the dialog has already closed.
        QTRY_COMPARE(m_hub.auditPosts(), posts + 1);
        QCOMPARE(m_hub.auditEvents().last(), "DATA EXPORT|Send E-mail: 1 Files, " + copy);
        QCOMPARE(readText(CEmailSendDialog::recentRecipientsPath()),
                 QStringLiteral("old@example.com;a@example.com;b@example.org"));
    }

    // The recent recipients read whole on their buttons, and the size box
    // starts at the size the body writes in.
    void recentButtonsAndBodySizeShown()
    {
        const QStringList addresses {"ann@a.org", "bo@b.net", "c@c.io"};
        QDir().mkpath(QFileInfo(CEmailSendDialog::recentRecipientsPath()).absolutePath());
        writeText(CEmailSendDialog::recentRecipientsPath(), addresses.join(QLatin1Char(';')).toUtf8());
        CEmailSendDialog dialog;
        dialog.show();
        // The widths below mean something only after the window has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* grid = child<QGridLayout>(dialog, "gridLayoutRecentTo");
        QCOMPARE(grid->count(), addresses.size());
        for (int i = 0; i < grid->count(); ++i) {
            auto* button = qobject_cast<QPushButton*>(grid->itemAt(i)->widget());
            QVERIFY(button && button->isVisible());
            QCOMPARE(button->text(), addresses.at(i));
            // A text wider than its button would be cut off, so the full address must fit in the
            // button's own font.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <= button->width());
        }
        auto* size = child<QComboBox>(dialog, "cmbTextToolFontSize");
        // QFontInfo gives the size of the font really used, which can differ from the one asked
        // for. The box offers a fixed list of sizes, hence the tolerance of one point: a body of 9
        // pt passes with 8, 9 or 10 shown.
        const double body = QFontInfo(child<QTextEdit>(dialog, "tedTextEdit")->font()).pointSizeF();
        QVERIFY2(qAbs(size->currentText().toDouble() - body) <= 1.0,
                 qPrintable(QStringLiteral("%1 shown for %2 pt").arg(size->currentText()).arg(body)));
    }

    void recentRecipientGoesToTheLastEditedField()
    {
        QDir().mkpath(QFileInfo(CEmailSendDialog::recentRecipientsPath()).absolutePath());
        writeText(CEmailSendDialog::recentRecipientsPath(), "r@example.com");
        CEmailSendDialog dialog;
        dialog.show();
        auto* grid = child<QGridLayout>(dialog, "gridLayoutRecentTo");
        QCOMPARE(grid->count(), 1);
        auto* button = qobject_cast<QPushButton*>(grid->itemAt(0)->widget());
        QCOMPARE(button->toolTip(), QStringLiteral("r@example.com"));
        // No field has been edited yet, so the address goes to To.
        button->click();
        QCOMPARE(child<QLineEdit>(dialog, "edtSendEmailTo")->text(), QStringLiteral("r@example.com"));
        auto* cc = child<QLineEdit>(dialog, "edtSendEmailCC");
        cc->setText(QStringLiteral("c@example.com"));
        // Emitted by hand because setText does not do it; without it the composer would not learn
        // that CC was edited last.
        emit cc->editingFinished();
        button->click();
        // The address is appended behind a semicolon, and what was in the field stays.
        QCOMPARE(cc->text(), QStringLiteral("c@example.com;r@example.com"));
    }

    // Copies in "<temp>/attach" with the complete suffix in lower case, one
    // copy per file even for equal names; a missing file warns; a 3D photo
    // keeps the conversion off; a removed row removes only its attachment.
    void attachmentCopies()
    {
        // Two files of the same name need two folders.
        QDir().mkpath(m_dir.filePath("other"));
        const QString first = picture("scan.Series.JPG", "JPG");
        const QString second = m_dir.filePath("other/scan.Series.JPG");
        QFile::copy(first, second);
        const QString model = m_dir.filePath("face.3DP");
        writeText(model, "3d photo package");
        const QString missing = m_dir.filePath("gone.png");

        CEmailSendDialog dialog;
        CModalDriver driver;
        // Announced beforehand: the warning comes up inside setAttachments, and its text is read
        // right after that call returns.
        driver.expectMessage();
        dialog.setAttachments({first, second, model, missing});
        const QString folder = kalvora::getTempFolder() + QStringLiteral("/attach/");
        // The warning gives the path the copy would have had, not the path of the source.
        QCOMPARE(driver.messageTexts(), QStringList {"File not found : " + folder + "gone.png"});
        // The number goes before the complete suffix: "scan.Series.JPG" becomes "scan
        // (2).series.jpg", not "scan.series (2).jpg". The missing file leaves no entry behind.
        QCOMPARE(dialog.attachments(), (QStringList {folder + "scan.series.jpg", folder + "scan (2).series.jpg",
                                                      folder + "face.3dp"}));
        auto* list = child<QListWidget>(dialog, "lswSendEmailAttachment");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), QStringLiteral("scan (2).series.jpg"));
        auto* convert = child<QComboBox>(dialog, "cmbSendEmailConvert");
        QVERIFY(!convert->isEnabled());

        // The delete button sits in the widget of its row, so it is looked up there and not in the
        // dialog, where each row has one of the same name.
        list->itemWidget(list->item(2))->findChild<QPushButton*>("btnDel")->click();
        QCOMPARE(dialog.attachments(), (QStringList {folder + "scan.series.jpg", folder + "scan (2).series.jpg"}));
        QCOMPARE(list->count(), 2);
        // The 3D photo is gone from the list by now, yet the conversion stays off for this dialog.
        QVERIFY(!convert->isEnabled());

        // The next composer starts from an empty folder.
        CEmailSendDialog next;
        // The first dialog is still in scope here, but its copies are gone as well, because both
        // composers use the same folder.
        next.setAttachments({first});
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {"scan.series.jpg"});
    }

    // With "Use" and no conversion DICOM attachments go out anonymised
    // (recognised by content); with a conversion they are converted only, and
    // the converted files are gone after the send.
    void convertedOrAnonymised()
    {
        CSmtpStandin server;
        QTemporaryDir folder;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        useSmtp(server.port());
        m_hub.setPrivacy(true, false);
        m_hub.settings().getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeSendEmail(true);
        // The suffix says nothing about DICOM, so the file can be recognised only by its content.
        const QString dicom = m_dir.filePath("ceph.img");
        QVERIFY(dicomtexttest::makeDicom(dicom, 16, 16, {"(0010,0010)=DOE^JOHN", "(0010,0020)=C123"}));

        {
            CEmailSendDialog dialog;
            dialog.setAttachments({dicom});
            dialog.show();
            fill(dialog, "a@example.com", "", "ceph");
            QCOMPARE(send(dialog), QStringList {"The E-Mail has been sent successfully."});
        }
        const QJsonObject sent = server.records().last().value("message").toObject().value("attachments").toArray().first().toObject();
        const QString received = m_dir.filePath("received.dcm");
        writeText(received, QByteArray::fromBase64(sent.value("content").toString().toLatin1()));
        const QString dump = QString::fromLatin1(dicomtexttest::runTool("dcmdump", {received}));
        // Name and number are replaced by "None", so the tags stay in the file with a neutral
        // value.
        QVERIFY2(dump.contains("(0010,0010) PN [None]") && dump.contains("(0010,0020) LO [None]"), qPrintable(dump));
        // This tag must be absent altogether, not merely overwritten.
        QVERIFY(!dump.contains("(0010,4000)"));
        // The source still has the name: only the private copy was changed.
        QVERIFY(QString::fromLatin1(dicomtexttest::runTool("dcmdump", {dicom})).contains("DOE^JOHN"));

        {
            CEmailSendDialog dialog;
            // Both names turn into "photo.jpg", so the second converted file must get a number.
            dialog.setAttachments({picture("photo.png"), picture("photo.bmp", "BMP")});
            dialog.show();
            fill(dialog, "a@example.com", "", "converted");
            // The index follows the order of the list checked in form: 0 is the original, 2 is
            // JPG.
            child<QComboBox>(dialog, "cmbSendEmailConvert")->setCurrentIndex(2); // JPG
            QCOMPARE(send(dialog), QStringList {"The E-Mail has been sent successfully."});
            const QJsonArray attachments = server.records().last().value("message").toObject().value("attachments").toArray();
            QCOMPARE(attachments.size(), 2);
            QCOMPARE(attachments.at(0).toObject().value("filename").toString(), QStringLiteral("photo.jpg"));
            QCOMPARE(attachments.at(0).toObject().value("contentType").toString(), QStringLiteral("image/jpeg"));
            QCOMPARE(attachments.at(1).toObject().value("filename").toString(), QStringLiteral("photo (2).jpg"));
            const QString attach = kalvora::getTempFolder() + "/attach";
            // The unconverted copies stay after the send, and only the converted folder is
            // emptied. Sorting by name gives the comparison a fixed order.
            QCOMPARE(QDir(attach).entryList(QDir::Files, QDir::Name), (QStringList {"photo.bmp", "photo.png"}));
            QCOMPARE(QDir(attach + "/converted").entryList(QDir::Files), QStringList());
        }
    }

    // A failed send names its cause: a refused log-in is not told as a
    // generic failure; nothing reaches the server, the dialog stays open.
    void sendFailureNamesItsCause_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("log-in refused") << true << "changed-on-the-server"
                                        << "Failed to send your E-Mail.\n(Cannot login to SMTP server)";
        QTest::newRow("server gone") << false << CSmtpStandin::password()
                                     << "Failed to send your E-Mail.\n(Connection to SMTP server failed)";
    }
    // The two rows differ in where the send fails: at the log-in of a running server, or already
    // at the connection.
    void sendFailureNamesItsCause()
    {
        QFETCH(bool, serverUp);
        QFETCH(QString, password);
        QFETCH(QString, message);
        CSmtpStandin server;
        QTemporaryDir folder;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        // The server runs in both rows; "server gone" only points the settings at the closed port.
        useSmtp(serverUp ? server.port() : m_closedPort);
        // Must follow useSmtp, which stores the correct password.
        environment()->setEmailPassword(password);
        CEmailSendDialog dialog;
        dialog.setAttachments({picture("cause.png")});
        dialog.show();
        fill(dialog, "a@example.com", "", "x");
        QCOMPARE(send(dialog), QStringList {message});
        QCOMPARE(server.records().size(), 0);
        QTRY_VERIFY(sendButton(dialog)->isEnabled());
        QVERIFY(dialog.isVisible());
    }

    // A conversion that fails stops the send: nothing goes out.
    void failedConversionSendsNothing()
    {
        CSmtpStandin server;
        QTemporaryDir folder;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        useSmtp(server.port());
        // The name says PNG while the content is plain text. It stands second, so the failure
        // comes after a picture that can be converted.
        const QString broken = m_dir.filePath("broken.png");
        writeText(broken, "not a picture");
        CEmailSendDialog dialog;
        dialog.setAttachments({picture("fine.png"), broken});
        dialog.show();
        fill(dialog, "a@example.com", "", "x");
        child<QComboBox>(dialog, "cmbSendEmailConvert")->setCurrentIndex(3); // PNG
        QCOMPARE(send(dialog), QStringList {"Failed to convert the image.\n(broken.png)"});
        // Gives a send started by mistake time to reach the server before its records are counted.
        QTest::qWait(300);
        QCOMPARE(server.records().size(), 0);
        QVERIFY(sendButton(dialog)->isEnabled());
    }

    // Cancel abandons the running send without stopping its thread: Send is
    // enabled at once, and the late result shows nothing.
    void cancelLeavesTheSendToFinish()
    {
        // It listens but never answers, so the connection succeeds and the send then hangs waiting
        // for the server's greeting. That holds it in progress for as long as the test needs.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        useSmtp(silent.serverPort());
        // Created on the heap so that it can be deleted below while its thread is still busy.
        auto* dialog = new CEmailSendDialog;
        dialog->show();
        fill(*dialog, "a@example.com", "", "x");
        sendButton(*dialog)->click();
        QVERIFY(!sendButton(*dialog)->isEnabled());
        QProgressDialog* progress = dialog->findChild<QProgressDialog*>();
        QVERIFY(progress && progress->isVisible());
        // Cancelling before the connection exists would test less: here the thread is known to be
        // in the middle of its send.
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 20000);
        QTcpSocket* peer = silent.nextPendingConnection();
        progress->findChild<QPushButton*>()->click();
        // Checked without waiting: Cancel must free the button at once, although the thread is
        // still running.
        QVERIFY(sendButton(*dialog)->isEnabled());
        QVERIFY(dialog->isVisible());

        CMessageBoxWatcher watcher;
        delete dialog; // the thread outlives its dialog
        // Dropping the connection makes the waiting send fail now, so its result arrives when the
        // dialog no longer exists. The wait that follows gives it time to do so.
        peer->abort();
        QTest::qWait(1500);
        QCOMPARE(watcher.texts, QStringList());
    }

    void connectionRecord_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("mode");
        // The one mode number is expected for both the authorisation and the sending; the blanks
        // around the address must be gone from the SMTP user.
        QTest::newRow("ordinary") << " clinic@example.com " << 1;
        QTest::newRow("provider, blanks around") << " someone@gmail.com " << 2;
        QTest::newRow("provider in capitals") << "Someone@GMAIL.com" << 2;
        QTest::newRow("ends with the letters only") << "someone@notgmail.com" << 1;
    }
    void connectionRecord()
    {
        QFETCH(QString, address);
        QFETCH(int, mode);
        // The provider's section, written by the installation's setup tool.
        const QString iniPath = kalvora::getSettingFolder() + QStringLiteral("/KalvoraAuthClient.ini");
        QDir().mkpath(kalvora::getSettingFolder());
        QProcess setup;
        setup.start(ktest::CTestEnvironment::builtProgram(QStringLiteral("KalvoraAuthClientSetup")),
                    {iniPath, "mail-client", "mail-secret", "openid", "GmailAPI", "ApiHost=127.0.0.1:4443"});
        QVERIFY(setup.waitForFinished(30000));
        QVERIFY2(setup.exitCode() == 0, setup.readAllStandardError().constData());
        // The setup tool must not leave the secret readable in the file.
        QVERIFY(!readText(iniPath).contains(QStringLiteral("mail-secret")));

        const Mailcourier::SEMailConnectionInfo info =
            kalvora::makeEMailConnectionInfo("smtp.example.com", 587, address, "pw", 3);
        QCOMPARE(info.authMode, mode);
        QCOMPARE(info.sendMode, mode);
        QCOMPARE(info.smtp.user, address.trimmed());
        QCOMPARE(info.smtp.server, QStringLiteral("smtp.example.com"));
        QCOMPARE(info.smtp.port, 587);
        QCOMPARE(info.smtp.security, 3);
        QCOMPARE(info.smtp.password, QStringLiteral("pw"));
        // Client id and secret read back in plain form here show that the setup tool and the
        // reader agree on the cipher. An ordinary address gets neither.
        QCOMPARE(info.oauth.clientId, mode == 2 ? QStringLiteral("mail-client") : QString());
        QCOMPARE(info.oauth.clientSecret, mode == 2 ? QStringLiteral("mail-secret") : QString());
        // Filled for the SMTP rows too. ApiHost is the one host replaced, so scopes, user info and
        // upload move to it while the two addresses below keep the public defaults.
        QCOMPARE(info.oauth.scopes, (QStringList {"https://127.0.0.1:4443/auth/userinfo.email",
                                                  "https://127.0.0.1:4443/auth/gmail.send"}));
        QCOMPARE(info.oauth.authorizationUrl, QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
        QCOMPARE(info.oauth.tokenUrl, QStringLiteral("https://oauth2.googleapis.com/token"));
        QCOMPARE(info.oauth.userInfoHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(info.oauth.userInfoPort, 4443);
        // makeEMailConnectionInfo does not set this path, so the value is the record's own
        // default; the same goes for the compression, checksum and content type below.
        QCOMPARE(info.oauth.userInfoPath, QStringLiteral("/oauth2/v3/userinfo"));
        QCOMPARE(info.upload.url,
                 QStringLiteral("https://127.0.0.1:4443/upload/gmail/v1/users/me/messages/send?uploadType=media"));
        QVERIFY(info.upload.gzip && !info.upload.md5);
        QCOMPARE(info.upload.contentType, QStringLiteral("message/rfc822"));
        // Left in place, the file would redirect the hosts for later tests.
        QFile::remove(iniPath);
    }

    // A provider address goes through the provider's upload after the
    // authorisation; an authorised account other than the configured one gives
    // the mismatch text with the configured address.
    void providerAddress_data()
    {
        QTest::addColumn<QString>("granted");
        QTest::addColumn<QString>("message");
        QTest::newRow("same account") << "clinic@gmail.com" << "The E-Mail has been sent successfully.";
        QTest::newRow("another account")
            << "someone.else@example.test"
            << "Email verification results do not match the email account in Settings.\n"
               "Please retry the verification process with (clinic@gmail.com).";
    }
    void providerAddress()
    {
        QFETCH(QString, granted);
        QFETCH(QString, message);
        CMailProviderStandin provider;
        QTemporaryDir folder;
        QVERIFY2(provider.start(folder.path(), m_pki, granted), qPrintable(provider.errorText()));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(provider.port());
        const QString iniPath = kalvora::getSettingFolder() + QStringLiteral("/KalvoraAuthClient.ini");
        QDir().mkpath(kalvora::getSettingFolder());
        QProcess setup;
        setup.start(ktest::CTestEnvironment::builtProgram(QStringLiteral("KalvoraAuthClientSetup")),
                    {iniPath, CMailProviderStandin::clientId(), CMailProviderStandin::clientSecret(), "openid", "GmailAPI",
                     "AccountsHost=" + host, "TokenHost=" + host, "ApiHost=" + host});
        QVERIFY(setup.waitForFinished(30000) && setup.exitCode() == 0);
        // A script takes the place of the browser, so the authorisation runs without a user.
        qputenv("KALVORA_BROWSER", QFile::encodeName(ktest::CTestEnvironment::sourceDir()
                                                     + QStringLiteral("/standins/mailprovider/browser.py")));
        qputenv("MAILPROVIDER_CA_FILE", QFile::encodeName(m_pki.caCertificatePath()));
        qputenv("MAILPROVIDER_BROWSER_PAGE", QFile::encodeName(folder.filePath(QStringLiteral("pages.jsonl"))));
        qputenv("KALVORA_WAIT_MAILBROWSER", "20000");
        CMailcourier::GetInstance().SetProductName(QStringLiteral("Kalvora")); // as the program's start-up does
        // The authorisation is held by the single CMailcourier instance and outlives a dialog.
        // Without clearing it the second row could go on with the account granted in the first.
        CMailcourier::GetInstance().ClearAuthorization();
        // The provider's domain selects the upload. SMTP still points at the closed port from
        // init, so a success cannot have come that way.
        environment()->setEmailAddress(QStringLiteral("clinic@gmail.com"));

        CEmailSendDialog dialog;
        dialog.setAttachments({picture("provider.png")});
        dialog.show();
        fill(dialog, "a@example.com", "", "via provider");
        QCOMPARE(send(dialog), QStringList {message});
        // With another account nothing may be uploaded: the mismatch has to stop the mail itself,
        // not just change the text.
        QCOMPARE(provider.uploads().size(), granted == QLatin1String("clinic@gmail.com") ? 1 : 0);
        CMailcourier::GetInstance().ClearAuthorization();
        QFile::remove(iniPath);
    }

    // Shown for a provider address until OK is pressed with the box ticked;
    // the switch lives in the per-user native settings.
    void policyNotice()
    {
        // Undoes the setting made by init, which would keep the notice away.
        kalvora::writeDontShowGmailAPIPolicy(false);
        environment()->setEmailAddress(QStringLiteral("Someone@GMAIL.com"));
        // Opened only to learn where the settings are stored: they must lie below the test
        // environment's root, so that the run does not change the settings of the user who starts
        // it.
        const QSettings store(QStringLiteral("Velmora"), QStringLiteral("KAVR_EMAIL"));
        QVERIFY2(store.fileName().startsWith(ktest::environment().root()), qPrintable(store.fileName()));

        // The order matters. Accepting without the tick must leave the switch off, or the second
        // round would get no notice; the second round then sets it for the last check.
        for (const bool tick : {false, true}) {
            CModalDriver driver;
            QString text, checkText;
            driver.expect([&](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                // Returning false turns down a window of another kind.
                if (!box)
                    return false;
                text = box->textLabel()->text();
                checkText = box->checkBox()->text();
                // Ticked before accept, because the state is stored once the box has closed.
                box->checkBox()->setChecked(tick);
                box->accept();
                return true;
            });
            CEmailSendDialog dialog;
            dialog.show();
            QTRY_VERIFY(!driver.pending());
            QVERIFY(text.startsWith(QStringLiteral("Kalvora's use and transfer to any other app of information received "
                                                   "from Google APIs will adhere to <a href=\"https://developers.google.com"
                                                   "/terms/api-services-user-data-policy\">Google API Services User Data "
                                                   "Policy</a>, including the Limited Use requirements.")));
            QCOMPARE(checkText, QStringLiteral("Do not show this message again."));
            // Read back from the stored settings: OK without the tick keeps false, OK with it
            // gives true.
            QCOMPARE(kalvora::readDontShowGmailAPIPolicy(), tick);
        }
        // The switch is now on, so a third dialog for the same address must stay silent for the
        // 200 ms it is watched.
        CMessageBoxWatcher watcher;
        CEmailSendDialog dialog;
        dialog.show();
        QTest::qWait(200);
        QCOMPARE(watcher.texts, QStringList());
    }
};

// The test class is declared in a source file, so the generated moc file has to be included at the
// end for its slots to be found.
KALVORA_RELOCATED_TEST_MAIN(TestEmailSend, QApplication)
#include "test_emailsend.moc"
