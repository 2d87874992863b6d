#pragma once
// A push button that shows a colour patch and opens a colour picker.

#include <QColor>
#include <QMargins>
#include <QPushButton>

class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    QColor getColor() const { return m_color; }
    // "#rrggbb".
    QString getColorName() const { return m_color.name(); }
    void setColor(const QColor& color);
    void setColorName(const QString& name);
    void setMargins(const QMargins& margins);

signals:
    void signalColorChanged();

public slots:
    void slotColorPicker();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color {QStringLiteral("#FFFFFF")};
    QMargins m_margins {4, 4, 4, 4};
};
