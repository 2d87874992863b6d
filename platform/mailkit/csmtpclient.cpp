#include "csmtpclient.h"

#include <QHostAddress>
#include <QSslSocket>

namespace mailkit {

namespace {

constexpr int kMaxReplyLine = 4096;

bool isSafeAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

QString replyText(const QList<QByteArray>& lines)
{
    QStringList parts;
    for (const QByteArray& line : lines)
        parts.append(QString::fromUtf8(line).trimmed());
    return parts.join(QLatin1Char(' '));
}

} // namespace

CSmtpClient::CSmtpClient() = default;

CSmtpClient::~CSmtpClient()
{
    drop();
}

void CSmtpClient::setServer(const QString& host, int port)
{
    m_host = host.trimmed();
    m_port = port;
}

bool CSmtpClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool CSmtpClient::fail(const QString& text)
{
    m_lastError = text;
    return false;
}

void CSmtpClient::drop()
{
    if (!m_socket)
        return;
    m_socket->abort();
    m_socket.reset();
    m_tls = false;
    m_extensions.clear();
}

bool CSmtpClient::writeRaw(const QByteArray& data)
{
    if (!isConnected())
        return fail(QStringLiteral("The connection to the SMTP server was lost."));
    if (m_socket->write(data) != data.size())
        return fail(QStringLiteral("Cannot write to the SMTP server: %1").arg(m_socket->errorString()));
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(m_timeoutMs))
            return fail(QStringLiteral("Cannot write to the SMTP server: %1").arg(m_socket->errorString()));
    }
    return true;
}

bool CSmtpClient::writeLine(const QByteArray& line)
{
    return writeRaw(line + "\r\n");
}

bool CSmtpClient::readReply(int* code, QList<QByteArray>* lines)
{
    lines->clear();
    for (;;) {
        while (!m_socket->canReadLine()) {
            if (m_socket->bytesAvailable() > kMaxReplyLine)
                return fail(QStringLiteral("The SMTP server sent an overlong reply line."));
            if (!m_socket->waitForReadyRead(m_timeoutMs)) {
                return fail(m_socket->state() == QAbstractSocket::ConnectedState
                                ? QStringLiteral("The SMTP server did not answer in time.")
                                : QStringLiteral("The SMTP server closed the connection: %1").arg(m_socket->errorString()));
            }
        }
        const QByteArray line = m_socket->readLine(kMaxReplyLine).trimmed();
        bool ok = false;
        const int lineCode = line.left(3).toInt(&ok);
        if (!ok || line.size() < 3 || (line.size() > 3 && line.at(3) != ' ' && line.at(3) != '-'))
            return fail(QStringLiteral("The SMTP server sent a malformed reply: %1").arg(QString::fromUtf8(line)));
        lines->append(line.mid(4));
        if (line.size() == 3 || line.at(3) == ' ') {
            *code = lineCode;
            return true;
        }
    }
}

bool CSmtpClient::command(const QByteArray& line, int expected, QList<QByteArray>* lines)
{
    QList<QByteArray> own;
    QList<QByteArray>* reply = lines ? lines : &own;
    if (!line.isNull() && !writeLine(line))
        return false;
    int code = 0;
    if (!readReply(&code, reply))
        return false;
    if (code != expected) {
        const QByteArray verb = line.isNull() ? QByteArray("reply") : line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' '));
        return fail(QStringLiteral("SMTP %1 answered %2 %3").arg(QString::fromLatin1(verb)).arg(code).arg(replyText(*reply)));
    }
    return true;
}

bool CSmtpClient::ehlo()
{
    QHostAddress local = m_socket->localAddress();
    QByteArray name;
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        name = "[IPv6:" + local.toString().toLatin1() + ']';
    else
        name = '[' + local.toString().toLatin1() + ']';
    QList<QByteArray> lines;
    if (!command("EHLO " + name, 250, &lines))
        return false;
    m_extensions.clear();
    for (int i = 1; i < lines.size(); ++i)
        m_extensions.append(QString::fromLatin1(lines.at(i)).trimmed().toUpper());
    return true;
}

bool CSmtpClient::startTls()
{
    if (!command("STARTTLS", 220))
        return false;
    m_socket->startClientEncryption();
    if (!m_socket->waitForEncrypted(m_timeoutMs))
        return fail(QStringLiteral("TLS with the SMTP server failed: %1").arg(m_socket->errorString()));
    m_tls = true;
    return ehlo();
}

bool CSmtpClient::connectToServer()
{
    drop();
    m_lastError.clear();
    if (m_host.isEmpty() || m_port <= 0 || m_port > 65535)
        return fail(QStringLiteral("No SMTP server is configured."));
    m_socket = std::make_unique<QSslSocket>();
    m_socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setPeerVerifyName(m_host);
    if (m_security == eImplicitTls) {
        m_socket->connectToHostEncrypted(m_host, quint16(m_port));
        if (!m_socket->waitForEncrypted(m_timeoutMs)) {
            const QString reason = m_socket->errorString();
            drop();
            return fail(QStringLiteral("Cannot connect to %1:%2 with TLS: %3").arg(m_host, QString::number(m_port), reason));
        }
        m_tls = true;
    } else {
        m_socket->connectToHost(m_host, quint16(m_port));
        if (!m_socket->waitForConnected(m_timeoutMs)) {
            const QString reason = m_socket->errorString();
            drop();
            return fail(QStringLiteral("Cannot connect to %1:%2: %3").arg(m_host, QString::number(m_port), reason));
        }
    }
    if (!command(QByteArray(), 220) || !ehlo()) {
        drop();
        return false;
    }
    if (!m_tls && (m_security == eStartTls || m_security == eAuto)) {
        const bool offered = m_extensions.contains(QStringLiteral("STARTTLS"));
        if (!offered && m_security == eStartTls) {
            drop();
            return fail(QStringLiteral("The SMTP server %1 does not offer STARTTLS.").arg(m_host));
        }
        if (offered && !startTls()) {
            drop();
            return false;
        }
    }
    return true;
}

bool CSmtpClient::login()
{
    if (!isConnected())
        return fail(QStringLiteral("Not connected to the SMTP server."));
    if (m_user.isEmpty())
        return true;
    QStringList mechanisms;
    for (const QString& extension : m_extensions) {
        if (extension.startsWith(QLatin1String("AUTH ")) || extension.startsWith(QLatin1String("AUTH=")))
            mechanisms += extension.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    if (mechanisms.isEmpty())
        return fail(QStringLiteral("The SMTP server %1 offers no log-in here.").arg(m_host));

    int code = 0;
    QList<QByteArray> lines;
    if (!m_accessToken.isEmpty()) {
        if (!mechanisms.contains(QStringLiteral("XOAUTH2")))
            return fail(QStringLiteral("The SMTP server %1 does not take an OAuth 2.0 token.").arg(m_host));
        const QByteArray initial = ("user=" + m_user.toUtf8() + "\x01" "auth=Bearer " + m_accessToken.toUtf8() + "\x01\x01").toBase64();
        if (!writeLine("AUTH XOAUTH2 " + initial) || !readReply(&code, &lines))
            return false;
        if (code == 334) {
            // The server's error details come as a challenge; an empty line ends it.
            if (!writeLine(QByteArray()) || !readReply(&code, &lines))
                return false;
        }
    } else if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        const QByteArray initial = (QByteArray(1, '\0') + m_user.toUtf8() + QByteArray(1, '\0') + m_password.toUtf8()).toBase64();
        if (!writeLine("AUTH PLAIN " + initial) || !readReply(&code, &lines))
            return false;
    } else if (mechanisms.contains(QStringLiteral("LOGIN"))) {
        if (!command("AUTH LOGIN", 334, &lines) || !command(m_user.toUtf8().toBase64(), 334, &lines)
            || !writeLine(m_password.toUtf8().toBase64()) || !readReply(&code, &lines))
            return false;
    } else {
        return fail(QStringLiteral("The SMTP server %1 offers no log-in method this program knows (%2).")
                        .arg(m_host, mechanisms.join(QLatin1Char(' '))));
    }
    if (code != 235)
        return fail(QStringLiteral("SMTP log-in as %1 refused: %2 %3").arg(m_user, QString::number(code), replyText(lines)));
    return true;
}

bool CSmtpClient::sendMessage(const QString& from, const QStringList& recipients, const QByteArray& message)
{
    if (!isConnected())
        return fail(QStringLiteral("Not connected to the SMTP server."));
    if (!isSafeAddress(from))
        return fail(QStringLiteral("The sender address \"%1\" is not valid.").arg(from));
    if (recipients.isEmpty())
        return fail(QStringLiteral("The message has no recipient."));
    for (const QString& recipient : recipients) {
        if (!isSafeAddress(recipient))
            return fail(QStringLiteral("The recipient address \"%1\" is not valid.").arg(recipient));
    }
    if (!command("MAIL FROM:<" + from.toUtf8() + '>', 250))
        return false;
    for (const QString& recipient : recipients) {
        QList<QByteArray> lines;
        if (!writeLine("RCPT TO:<" + recipient.toUtf8() + '>'))
            return false;
        int code = 0;
        if (!readReply(&code, &lines))
            return false;
        if (code != 250 && code != 251)
            return fail(QStringLiteral("SMTP RCPT for %1 answered %2 %3").arg(recipient).arg(code).arg(replyText(lines)));
    }
    if (!command("DATA", 354))
        return false;

    // Lines end in CRLF on the wire; a line starting with a dot gets another.
    QByteArray wire;
    wire.reserve(message.size() + message.size() / 50 + 8);
    bool lineStart = true;
    for (int i = 0; i < message.size(); ++i) {
        const char c = message.at(i);
        if (c == '\r')
            continue;
        if (lineStart && c == '.')
            wire.append('.');
        if (c == '\n') {
            wire.append("\r\n");
            lineStart = true;
            continue;
        }
        wire.append(c);
        lineStart = false;
    }
    if (!lineStart)
        wire.append("\r\n");
    wire.append(".\r\n");
    if (!writeRaw(wire))
        return false;
    return command(QByteArray(), 250);
}

bool CSmtpClient::close()
{
    if (!isConnected()) {
        drop();
        return fail(QStringLiteral("The connection to the SMTP server was already closed."));
    }
    const bool ok = command("QUIT", 221);
    drop();
    return ok;
}

} // namespace mailkit
