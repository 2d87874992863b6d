#pragma once
// The e-mail composer for images of the current patient: recipients typed or
// picked from the recent ones, a subject, a formatted body, the attachments
// as private copies, optionally converted to a common picture format or, when
// the privacy policy asks for it, with DICOM attachments anonymised. The mail
// goes out on a CSmtpSendThread behind a busy progress dialog. Run it through
// kalvora::execExportDialog after setAttachments.

#include "cuifxdialogbase.h"

#include <QStringList>
#include <QTextCharFormat>

class CColorButton;
class CSmtpSendThread;
class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTextEdit;

class CEmailSendDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CEmailSendDialog(QWidget* parent = nullptr);
    ~CEmailSendDialog() override;

    // Copies the files into the attachment folder and lists the copies; once,
    // before the dialog is shown.
    void setAttachments(const QStringList& files);
    QStringList attachments() const { return m_listAttachments; }

    // "RecentTo.txt" in the application data folder.
    static QString recentRecipientsPath();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slotButtonBox(QAbstractButton* button);
    void slotSendDone(int result, const QString& message);
    void slotClickedItemDelBtn(QListWidgetItem* row);
    void slotFocusedTo();
    void slotFocusedCC();
    void slotChangeFontFamily(const QString& family);
    void slotChangeFontSize(int index);
    void slotChangeTextBackColor();
    void slotChangeTextForeColor();
    void slotClickTextBold();
    void slotClickTextItalic();
    void slotClickTextUnderline();
    void slotClickAlignLeft();
    void slotClickAlignCenter();
    void slotClickAlignRight();
    void slotChangeCursorPosition();
    void slotChangeCurrentCharFormat(const QTextCharFormat& format);
    void slotAddSendTo();
    void slotCancelProgress();

private:
    void buildForm();
    void buildAddressRows(QGridLayout* info, QWidget* center);
    void buildAttachmentRows(QGridLayout* info, QWidget* center);
    void buildTextInput(QGridLayout* grlCenter, QWidget* center);
    void initialize();
    void connectSignals();
    void loadRecentRecipients();
    void createRecentRecipientButtons();
    void fitRecentRecipientButtons();
    void showBodyFontSize();
    void saveRecentRecipients();

    bool checkInput();
    bool isValidAddressList(const QStringList& addresses);
    bool convertAttachments();
    bool anonymizeAttachments();
    bool anonymizeDicomFile(const QString& path);
    void sendEmail();
    void deleteConvertedFiles();
    void applyCharFormat(const QTextCharFormat& format);
    void warn(const QString& text);

    CSmtpSendThread* m_pSendThread = nullptr;
    QStringList m_listTo;
    QStringList m_listCC;
    QStringList m_listRecent;
    QString m_strInvalidAddress;
    QStringList m_listAttachments;
    QStringList m_listConverted;
    int m_nLastEdited = 0; // 1: the CC field was edited last
    QProgressDialog* m_pProgressDialog = nullptr;
    QString m_strAttachFolder;
    bool m_bHas3DPhoto = false;

    QLineEdit* m_pEdtTo = nullptr;
    QLineEdit* m_pEdtCC = nullptr;
    QLabel* m_pLblRecentTo = nullptr;
    QGridLayout* m_pGridRecentTo = nullptr;
    QLineEdit* m_pEdtSubject = nullptr;
    QListWidget* m_pLswAttachment = nullptr;
    QComboBox* m_pCmbConvert = nullptr;
    QLabel* m_pLblAnonymize = nullptr;
    QRadioButton* m_pRdoAnonymizeUse = nullptr;
    QRadioButton* m_pRdoAnonymizeNotUse = nullptr;
    QFontComboBox* m_pCmbFont = nullptr;
    QComboBox* m_pCmbFontSize = nullptr;
    QPushButton* m_pBtnBold = nullptr;
    QPushButton* m_pBtnItalic = nullptr;
    QPushButton* m_pBtnUnderline = nullptr;
    QPushButton* m_pBtnAlignLeft = nullptr;
    QPushButton* m_pBtnAlignCenter = nullptr;
    QPushButton* m_pBtnAlignRight = nullptr;
    CColorButton* m_pBtnColor = nullptr;
    CColorButton* m_pBtnBackColor = nullptr;
    QTextEdit* m_pTedText = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
