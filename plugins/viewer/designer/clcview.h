#pragma once
// The layout canvas: shows a layout entry's views as tiles on the 12 x 12
// grid, checks the design, writes it back and draws the layout's thumbnails.

#include <QGraphicsView>
#include <QList>
#include <QPointer>

namespace kalvora {

class CLCItem;
class CLCLayoutItem;
class CLCScene;

class CLCView : public QGraphicsView
{
    Q_OBJECT
public:
    enum ECheck { eValid = 0, eBlank = 1, eOverlap = 2 };

    explicit CLCView(QWidget* owner, QWidget* parent = nullptr);

    // False (canvas left empty) for an entry without layout information.
    bool showLayout(CLCLayoutItem* layout);
    // Writes the tiles (topmost first) into the entry's layout and saves its file.
    bool saveLayout(CLCLayoutItem* layout);
    // Whether the scene's view windows are the layout's views as it holds
    // them, in any order: a save would store nothing new.
    bool holdsLayout(CLCLayoutItem* layout) const;
    void setEditMode(bool on);
    bool isEditMode() const;
    void addViewWindow(const QString& modality);
    int checkLayout() const;
    // "_focused.png", then "_normal.png" beside the layout file; false when one was not written.
    bool createThumbnails(CLCLayoutItem* layout);
    CLCScene* canvasScene() const { return m_pScene; }

signals:
    void signalSelectionChanged(QList<kalvora::CLCItem*> items);

public slots:
    void slotSelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool createThumbnail(CLCLayoutItem* layout, bool focused);

    QPointer<QWidget> m_owner;
    CLCScene* m_pScene = nullptr;
};

} // namespace kalvora
