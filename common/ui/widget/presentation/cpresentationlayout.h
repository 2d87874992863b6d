#pragma once
// Places the presentation view's six widgets by their "presentation.widget.type":
// the view widget over the area above a pinned strip, the handles, the close
// button, the tool bar and the strip at the edges.

#include <QLayout>
#include <QList>

class CPresentationLayout : public QLayout
{
public:
    CPresentationLayout() = default;
    ~CPresentationLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_items.size(); }
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    // The height kept free at the bottom for a pinned thumbnail strip.
    void setReservedHeight(int height);
    int reservedHeight() const { return m_reservedHeight; }

    static const char* const kWidgetTypeProperty; // "presentation.widget.type"

private:
    QList<QLayoutItem*> m_items;
    int m_reservedHeight = 0;
};
