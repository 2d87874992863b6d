#include "cbirthdateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

CBirthDateEdit::CBirthDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
}

void CBirthDateEdit::focusInEvent(QFocusEvent* event)
{
    m_before = date();
    m_edited = false;
    QDateEdit::focusInEvent(event);
}

void CBirthDateEdit::focusOutEvent(QFocusEvent* event)
{
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

void CBirthDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finishTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    QLineEdit* edit = lineEdit();
    const QString typed = event->text();
    const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erasing || (typed.size() == 1 && typed.at(0).isPrint())) {
        if (!m_edited) {
            m_before = date();
            m_keys.clear();
        }
        m_edited = true;
        if (erasing)
            m_keys.chop(1);
        else
            m_keys += typed;
    }
    if (typed.size() == 1 && typed.at(0).isPrint()) {
        if (!typed.at(0).isDigit()) {
            // A full section moves on by itself; the separator typed after it
            // is that move, not a second one past the next section.
            const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            if (at > 0 && edit->text().at(at - 1) == typed.at(0)) {
                event->accept();
                return;
            }
        } else if (edit->hasSelectedText() && edit->selectedText() == edit->text()) {
            // The whole field selected: the date is typed again from its start.
            setSelectedSection(sectionAt(0));
        }
    }
    m_typing = true;
    QDateEdit::keyPressEvent(event);
    m_typing = false;
}

QDate CBirthDateEdit::parse(const QString& text) const
{
    const QDate exact = QDate::fromString(text, displayFormat());
    if (exact.isValid())
        return exact;
    // A day or month typed with one digit.
    QString loose = displayFormat();
    loose.replace(QLatin1String("MM"), QLatin1String("M")).replace(QLatin1String("dd"), QLatin1String("d"));
    return QDate::fromString(text, loose);
}

bool CBirthDateEdit::finishTyping()
{
    if (!m_edited)
        return true;
    m_edited = false;
    // A whole date typed is taken as typed: the field itself quietly drops
    // keys that make no date (a 30th of February, a 13th month).
    const auto separators = [](const QString& text) {
        return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isDigit(); }));
    };
    const bool whole = separators(m_keys) > 0 && separators(m_keys) == separators(lineEdit()->text());
    const QString text = whole ? m_keys : lineEdit()->text();
    const QDate typed = parse(text);
    if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) {
        const QDate before = m_before;
        setDate(before);
        emit signalDateRefused(text, before);
        return false;
    }
    if (typed != date())
        setDate(typed);
    emit signalDateTyped(typed, m_before);
    return true;
}
