#pragma once
// Answers modal dialogs opened with exec() during a test: each handler runs
// once, on the next active modal widget it accepts, and the message boxes it
// closes are recorded.

#include "cuifxmessagedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>

class CModalDriver : public QObject
{
    Q_OBJECT
public:
    struct SMessage
    {
        QString title;
        QString text;
    };

    CModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, &CModalDriver::poll);
        m_timer.start(10);
    }

    // A handler returns true when it took the widget.
    void expect(std::function<bool(QWidget*)> handler) { m_handlers.append(std::move(handler)); }
    // Closes the next message box with OK.
    void expectMessage()
    {
        expect([this](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            m_messages.append({box->windowTitle(), box->textLabel()->text()});
            box->accept();
            return true;
        });
    }
    // Answers the next message box with its button of that text; the box's
    // text goes to `asked`.
    void expectAnswer(const QString& button, QStringList* asked = nullptr)
    {
        expect([button, asked](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            if (asked)
                *asked << box->textLabel()->text();
            for (QAbstractButton* one : box->buttonBox()->buttons())
                if (one->text() == button)
                    QTimer::singleShot(0, one, [one] { one->click(); });
            return true;
        });
    }
    // Accepts the next file dialog with that path (acceptFileDialog).
    void expectFile(const QString& path);
    QList<SMessage> messages() const { return m_messages; }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const SMessage& m : m_messages)
            texts << m.text;
        return texts;
    }
    bool pending() const { return !m_handlers.isEmpty(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_handlers.isEmpty() || modal == m_last)
            return;
        if (m_handlers.first()(modal)) {
            m_handlers.removeFirst();
            m_last = modal;
        }
    }

    QTimer m_timer;
    QList<std::function<bool(QWidget*)>> m_handlers;
    QList<SMessage> m_messages;
    QPointer<QWidget> m_last;
};

// Accepts a widget-based file dialog with that path. selectFile leaves the
// name field alone while the field has focus, which it gains whenever the
// window becomes active: the folder is selected, the path typed into the field.
inline void acceptFileDialog(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

inline void CModalDriver::expectFile(const QString& path)
{
    expect([path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        acceptFileDialog(dialog, path);
        return true;
    });
}

// Answers every message box with its first button and keeps the texts.
class CMessageBoxWatcher : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
    CMessageBoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                texts << box->textLabel()->text();
                box->done(1);
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};
