#include "showntext.h"

#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <QVariant>

namespace kalvora {

QString plainToolTip(const QString& text)
{
    const QString shown = text.size() > kShownToolTipLimit ? text.left(kShownToolTipLimit) + QChar(0x2026) : text;
    // Qt shows a tool tip as plain text exactly when this says no.
    if (!Qt::mightBeRichText(shown))
        return shown;
    // The program's own paragraph around the escaped text: a known tag first,
    // so it is read as markup, and the text only as the paragraph's contents.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + escapedText(shown) + QStringLiteral("</p>");
}

QString stepsToolTip(const QString& title, const QStringList& steps)
{
    QString tip = QStringLiteral("<div style=\"max-width:300px;\"><h3>") + escapedText(title) + QStringLiteral("</h3><ol>");
    for (const QString& step : steps)
        tip += QStringLiteral("<li>") + escapedText(step) + QStringLiteral("</li>");
    return tip + QStringLiteral("</div>"); // the list ends with its box
}

QString escapedText(const QString& text)
{
    return text.toHtmlEscaped();
}

QString webLinkMarkup(const QString& address)
{
    static const QRegularExpression host(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*(:[0-9]{1,5})?$"));
    const QString escaped = escapedText(address);
    if (!host.match(address).hasMatch())
        return escaped;
    return QStringLiteral("<a href=\"https://%1/\">%1</a>").arg(escaped);
}

QVariant CResourcelessTextDocument::loadResource(int type, const QUrl&)
{
    // A picture it names is an empty one: Qt reads the file itself when the
    // document gives it no picture.
    if (type == QTextDocument::ImageResource) {
        QImage none(1, 1, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        return none;
    }
    return QVariant();
}

} // namespace kalvora
