/*
 * Declares the base class of the views, which binds a view type and a title to a tile. Callers
 * address a text box by its position, and that position is also the index under which the
 * controller finds the box's model. Derived views pass their type to the protected constructor and
 * reach the current controller through controller().
 */
#pragma once
// The plug-ins' handle on one tile: every call goes to the controller the
// tile shows at that moment; without a suitable one setters do nothing and
// getters answer their defaults.

#include "viewdeck_global.h"
#include "viewdeckenums.h"
#include "stoastpopupinfo.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QSizeF>

class CTile;
class InformationModel;

namespace Layout {
class Tile;
}

namespace viewdeck {

class CViewController;
class CViewTitle;

class VIEWDECK_EXPORT CView : public QObject
{
    Q_OBJECT
public:
    // The numbers are passed to the controller as plain indexes, and setAllOverllayVisible loops
    // from the first to the last. Keep them contiguous and in step with the controller.
    enum EInformationPos {
        InfoTopLeft = 0,
        InfoTopRight = 1,
        InfoBottomLeft = 2,
        InfoBottomRight = 3,
        InfoTopCenter = 4,
        InfoBottomCenter = 5,
        InfoTopList = 6
    };

    // Makes a 2D view by way of the protected constructor.
    explicit CView(CTile* tile);
    ~CView() override;

    // Sets the visibility of the seven information boxes.
    virtual void setAllOverllayVisible(bool visible);
    virtual bool getAllOverlayVisibleState();
    virtual void toggleAllOverllayVisible();

    Layout::Tile* layoutTile() const;
    EViewType viewType() const { return m_viewType; }
    // The tile's width and height. Without a tile this is a default QSizeF, which is invalid (-1
    // by -1) and not 0 by 0.
    QSizeF size() const;
    void setSize(const QSizeF& size);
    QPointF position() const;
    void setPosition(const QPointF& position);
    // Any status other than disabled, hover or selected is reported as normal, and so is a tile
    // without a controller.
    EUIStatus uiState() const;
    QString dedicatedModality() const;
    // Written to the tile, so it works while the tile shows nothing.
    void setDedicatedModality(QString modality);
    CViewTitle* title() const { return m_title; }
    // Hands the title over to the view, whose destructor deletes it; the caller must not delete it
    // as well.
    void setTitle(CViewTitle* title);

    QColor backgroundColor() const;
    void setBackgroundColor(QColor color);
    float borderThickness() const;
    void setBorderThickness(float thickness);
    bool gridLineEnabled() const;
    void setGridLineEnabled(bool enabled);
    void setGridLineColor(const QString& color);
    void setGridLineOpacity(float opacity);
    void setGridLineThickness(int thickness);
    void setDefaultGridSize(int size);
    bool refLineEnabled() const;
    void setRefLineEnabled(bool enabled);
    bool refLineVisible() const;
    void setRefLineVisible(bool visible);
    void setRefLineHorizontalEnabled(bool enabled);
    void setRefLineVerticalEnabled(bool enabled);
    void setRefLineRemoveEnabled(bool enabled);
    void toggleRefLineResetAll();
    void setPointerEnabled(bool enabled);
    void setPointerBrushColor(QString color);
    void setPointerBrushSize(int size);
    void setPointerDrawMode(int mode);
    void resetPointer();
    void setPanningEnabled(bool enabled);
    void setZoomingEnabled(bool enabled);
    void setShortcutPanEnabled(bool enabled);
    void setShortcutRotateEnabled(bool enabled);
    void setShortcutZoomEnabled(bool enabled);
    void setCaptureEnabled(bool enabled);

    void setInfoText(EInformationPos pos, QString text);
    QString getInfoText(EInformationPos pos);
    void setInfoVisible(EInformationPos pos, bool visible);
    bool getInfoTextVisible(EInformationPos pos);
    void setInfoColor(EInformationPos pos, QString color);
    void setInfoBackgroundColor(EInformationPos pos, QString color);
    QString getInfoBackgroundColor(EInformationPos pos) const;
    void setInfoBorderColor(EInformationPos pos, QString color);
    void setInfoBorderWidth(EInformationPos pos, int width);
    void setInfoFontFamily(EInformationPos pos, QString family);
    void setInfoFontSize(EInformationPos pos, int size);
    void setInfoTextBold(EInformationPos pos, bool bold);
    void setInfoTextStyle(EInformationPos pos, EInfoTextStyle style);
    void setInfoTextStyleColor(EInformationPos pos, QString color);
    void setInfoHorizontalAlignment(EInformationPos pos, Qt::Alignment alignment);
    // Makes an empty box's background and border transparent (true) or opaque.
    void setInfoEmptyBackground(EInformationPos pos, bool transparent);

    // Hides the toast, writes the record into it and shows it again.
    void showToastPopup(SToastPopupInfo info);

protected:
    CView(CTile* tile, EViewType type);
    // Null when there is no tile, no controller or one of another type. Test the result, and do
    // not keep it beyond the call, since the tile may switch controllers.
    CViewController* controller() const;

private:
    // Null whenever controller() is null, which is why the box methods check it before use.
    InformationModel* informationModel(EInformationPos pos) const;

    EViewType m_viewType = ViewType2D;
    // Owned, and null until setTitle is called.
    CViewTitle* m_title = nullptr;
    // Not owned: the destructor leaves the tile alone.
    CTile* m_tile;
};

} // namespace viewdeck
