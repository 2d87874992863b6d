/*
 * Polls every 10 milliseconds for an active modal message box. A box blocks its caller inside
 * exec, but timers still fire in that event loop, so the answer can come from here. Create the
 * watcher before the code that may open a box, and read its lists afterwards.
 */
#pragma once
// Answers the disc writer's message boxes during a test: each box that opens
// is recorded (title, text, icon) and closed with its first button.

#include "qkpmessagebox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

class CKpMessageWatcher : public QObject
{
public:
    struct SMessage
    {
        QString title;
        QString text;
        QImage icon;
    };

    CKpMessageWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &CKpMessageWatcher::poll);
        m_timer.start(10);
    }

    QList<SMessage> messages;

    QStringList texts() const
    {
        QStringList result;
        for (const SMessage& message : messages)
            result << message.text;
        return result;
    }
    QStringList titles() const
    {
        QStringList result;
        for (const SMessage& message : messages)
            result << message.title;
        return result;
    }

private:
    void poll()
    {
        auto* box = qobject_cast<QKpMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        SMessage message;
        // The title label may hold a shortened title, while the tool tip has the whole one.
        message.title = box->findChild<QWidget*>(QStringLiteral("wdgTop"))->toolTip();
        message.text = box->findChild<QTextEdit*>(QStringLiteral("_txtMessage"))->toPlainText();
        const QLabel* icon = box->findChild<QLabel*>(QStringLiteral("lblIcon"));
        message.icon = icon->pixmap(Qt::ReturnByValue).toImage();
        messages.append(message);
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            // The close button is a QPushButton too, so it is skipped by name.
            if (button->objectName() != QLatin1String("btnClose")) {
                button->click();
                return;
            }
        }
        // Reached when the box has no button but the close button.
        box->SlotClickedClose();
    }

    QTimer m_timer;
};
