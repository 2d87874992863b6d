#pragma once
// One e-mail message as RFC 5322 text with MIME: UTF-8 subject and display
// names as encoded words, an HTML body as the alternative part, attachments in
// base64 with their file names. The same raw text goes to SMTP and to the
// provider's upload. Bcc recipients are envelope recipients only; they never
// appear in a header.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mailkit {

class CMimeMessage
{
public:
    enum ERecipient { eTo = 1, eCc = 2, eBcc = 3 };

    void setFrom(const QString& name, const QString& address);
    void setSubject(const QString& subject) { m_subject = subject; }
    void setHtmlBody(const QString& html) { m_html = html; }
    // Types other than To, Cc and Bcc are ignored.
    void addRecipient(int type, const QString& name, const QString& address);
    // Reads the file now; false (with lastError()) when it cannot be read.
    bool addFileAttachment(const QString& path);
    // Fixed date, for messages that must come out the same twice.
    void setDate(const QDateTime& date) { m_date = date; }

    QString fromAddress() const { return m_fromAddress; }
    // To, Cc and Bcc addresses, in the order they were added.
    QStringList envelopeRecipients() const;
    int attachmentCount() const { return m_attachments.size(); }

    // The complete message, lines ending in CRLF.
    QByteArray toBytes() const;

    QString lastError() const { return m_lastError; }

    // Exposed for tests of the header forms.
    static QByteArray encodeWord(const QString& text);
    static QByteArray encodeMailbox(const QString& name, const QString& address);

private:
    struct SRecipient
    {
        int type = 0;
        QString name;
        QString address;
    };
    struct SAttachment
    {
        QString fileName;
        QByteArray content;
    };

    QString m_fromName;
    QString m_fromAddress;
    QString m_subject;
    QString m_html;
    QList<SRecipient> m_recipients;
    QList<SAttachment> m_attachments;
    QDateTime m_date;
    QString m_lastError;
};

} // namespace mailkit
