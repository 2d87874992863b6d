#include "cmimemessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

namespace mailkit {

namespace {

// A header line carries no line breaks or other control characters of its own.
QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar(' ') : c);
    return out;
}

QString cleanAddress(const QString& address)
{
    QString out;
    for (const QChar c : address.trimmed()) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7f && c != QLatin1Char('<') && c != QLatin1Char('>'))
            out.append(c);
    }
    return out;
}

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return !text.contains(QLatin1String("=?"));
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (int i = 0; i < encoded.size(); i += 76) {
        out.append(encoded.mid(i, 76));
        out.append("\r\n");
    }
    return out;
}

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return raw.toHex();
}

QByteArray rfc2822Date(const QDateTime& when)
{
    const QDateTime local = when.isValid() ? when : QDateTime::currentDateTime();
    const int offset = local.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

// A Content-Type or Content-Disposition parameter holding a file name.
QByteArray fileNameParameter(const char* name, const QString& value)
{
    bool quotable = isPlainAscii(value);
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quotable = false;
    }
    if (quotable)
        return QByteArray(name) + "=\"" + value.toLatin1() + '"';
    // RFC 2231: charset, empty language, percent-encoded UTF-8.
    return QByteArray(name) + "*=UTF-8''" + QUrl::toPercentEncoding(value, QByteArray(), QByteArray("'*"));
}

QByteArray addressList(const QList<QByteArray>& mailboxes)
{
    QByteArray out;
    for (int i = 0; i < mailboxes.size(); ++i) {
        if (i > 0)
            out.append(",\r\n ");
        out.append(mailboxes.at(i));
    }
    return out;
}

} // namespace

void CMimeMessage::setFrom(const QString& name, const QString& address)
{
    m_fromName = name;
    m_fromAddress = cleanAddress(address);
}

void CMimeMessage::addRecipient(int type, const QString& name, const QString& address)
{
    if (type != eTo && type != eCc && type != eBcc)
        return;
    m_recipients.append({type, name, cleanAddress(address)});
}

bool CMimeMessage::addFileAttachment(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Cannot read the attachment %1: %2").arg(path, file.errorString());
        return false;
    }
    SAttachment attachment;
    attachment.fileName = QFileInfo(path).fileName();
    attachment.content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = QStringLiteral("Cannot read the attachment %1: %2").arg(path, file.errorString());
        return false;
    }
    m_attachments.append(attachment);
    return true;
}

QStringList CMimeMessage::envelopeRecipients() const
{
    QStringList out;
    for (const SRecipient& recipient : m_recipients)
        out.append(recipient.address);
    return out;
}

QByteArray CMimeMessage::encodeWord(const QString& text)
{
    const QString clean = withoutControls(text);
    if (isPlainAscii(clean) && clean.size() <= 900)
        return clean.toLatin1();
    // Encoded words of at most 75 characters: 45 bytes of UTF-8 each, cut
    // between characters, folded onto continuation lines.
    QByteArray out;
    QByteArray chunk;
    const QVector<uint> codePoints = clean.toUcs4();
    for (const uint codePoint : codePoints) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            out.append(out.isEmpty() ? "" : "\r\n ").append("=?UTF-8?B?").append(chunk.toBase64()).append("?=");
            chunk.clear();
        }
        chunk.append(bytes);
    }
    if (!chunk.isEmpty() || out.isEmpty())
        out.append(out.isEmpty() ? "" : "\r\n ").append("=?UTF-8?B?").append(chunk.toBase64()).append("?=");
    return out;
}

QByteArray CMimeMessage::encodeMailbox(const QString& name, const QString& address)
{
    const QByteArray addr = cleanAddress(address).toUtf8();
    const QString display = withoutControls(name).trimmed();
    if (display.isEmpty())
        return addr;
    if (isPlainAscii(display)) {
        QString quoted = display;
        quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
        return '"' + quoted.toLatin1() + "\" <" + addr + '>';
    }
    return encodeWord(display) + " <" + addr + '>';
}

QByteArray CMimeMessage::toBytes() const
{
    QList<QByteArray> to;
    QList<QByteArray> cc;
    for (const SRecipient& recipient : m_recipients) {
        if (recipient.type == eTo)
            to.append(encodeMailbox(recipient.name, recipient.address));
        else if (recipient.type == eCc)
            cc.append(encodeMailbox(recipient.name, recipient.address));
    }
    const int at = m_fromAddress.lastIndexOf(QLatin1Char('@'));
    const QByteArray domain = at > 0 ? m_fromAddress.mid(at + 1).toUtf8() : QByteArray("kalvora.local");

    QByteArray out;
    out.append("Date: ").append(rfc2822Date(m_date)).append("\r\n");
    out.append("From: ").append(encodeMailbox(m_fromName, m_fromAddress)).append("\r\n");
    if (!to.isEmpty())
        out.append("To: ").append(addressList(to)).append("\r\n");
    if (!cc.isEmpty())
        out.append("Cc: ").append(addressList(cc)).append("\r\n");
    out.append("Subject: ").append(encodeWord(m_subject)).append("\r\n");
    out.append("Message-ID: <").append(randomHex(16)).append('@').append(domain).append(">\r\n");
    out.append("MIME-Version: 1.0\r\n");

    const QByteArray alternative = "=_alt_" + randomHex(12);
    QByteArray bodyPart;
    bodyPart.append("Content-Type: multipart/alternative; boundary=\"").append(alternative).append("\"\r\n\r\n");
    bodyPart.append("--").append(alternative).append("\r\n");
    bodyPart.append("Content-Type: text/html; charset=utf-8\r\n");
    bodyPart.append("Content-Transfer-Encoding: base64\r\n\r\n");
    bodyPart.append(base64Lines(m_html.toUtf8()));
    bodyPart.append("--").append(alternative).append("--\r\n");

    if (m_attachments.isEmpty()) {
        out.append(bodyPart);
        return out;
    }

    const QByteArray mixed = "=_mix_" + randomHex(12);
    out.append("Content-Type: multipart/mixed; boundary=\"").append(mixed).append("\"\r\n\r\n");
    out.append("--").append(mixed).append("\r\n").append(bodyPart);
    const QMimeDatabase types;
    for (const SAttachment& attachment : m_attachments) {
        const QString type = types.mimeTypeForFile(attachment.fileName, QMimeDatabase::MatchExtension).name();
        out.append("--").append(mixed).append("\r\n");
        out.append("Content-Type: ").append(type.toLatin1()).append("; ")
            .append(fileNameParameter("name", attachment.fileName)).append("\r\n");
        out.append("Content-Transfer-Encoding: base64\r\n");
        out.append("Content-Disposition: attachment; ").append(fileNameParameter("filename", attachment.fileName))
            .append("\r\n\r\n");
        out.append(base64Lines(attachment.content));
    }
    out.append("--").append(mixed).append("--\r\n");
    return out;
}

} // namespace mailkit
