#pragma once
// The date of birth field of the patient dialog: picked from its calendar or
// typed in the shown format, the way it is written ("05/04/2012"). A typed
// date counts when the user leaves the field or presses Enter; text that is
// no date then is refused and the date before comes back.

#include <QDate>
#include <QDateEdit>
#include <QString>

class CBirthDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit CBirthDateEdit(QWidget* parent = nullptr);

    // True while a key typed into the field is being applied.
    bool isTyping() const { return m_typing; }

signals:
    // A typed date taken, and the date the field held before the typing.
    void signalDateTyped(QDate date, QDate before);
    // Typed text that is no date; the field shows `before` again.
    void signalDateRefused(QString text, QDate before);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Ends a typing: true when the text is a date (or nothing was typed).
    bool finishTyping();
    QDate parse(const QString& text) const;

    bool m_typing = false;
    bool m_edited = false;
    QDate m_before;
    QString m_keys; // typed since the typing began
};
