#pragma once
// A push button that elides its full text to 90 percent of its width and
// reports double clicks.

#include <QPushButton>

class CDPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CDPushButton(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }
    bool isElided() const { return m_elided; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_fullText;
    bool m_elided = false;
};
