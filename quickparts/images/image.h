/*
 * Defines a plain state holder that QML and C++ can both bind to: each setting has a getter, a
 * setter slot and a change signal that carries the new value. Nothing here draws, loads or checks
 * ranges; whoever displays the picture reads the settings and listens to the signals. The bitmap
 * itself is handled apart from the properties: it is reached through image(), setImage and
 * imageChanged, and ImageProvider serves it by id.
 */
#pragma once
// One picture of a 2D view: the bitmap and every display setting of it.

#include "quickparts_global.h"

#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVector2D>
#include <QVector>

namespace Images {

// Being a QObject, it belongs to its parent if it has one and is duplicated with clone() rather
// than by copying. A new setting needs the property, getter, signal, slot and member here, plus a
// line in clone().
class QUICKPARTS_EXPORT Image : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVector2D position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(float scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(float rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(float cropRotation READ cropRotation WRITE setCropRotation NOTIFY cropRotationChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool mirroredHorizontally READ mirroredHorizontally WRITE setMirroredHorizontally NOTIFY mirroredHorizontallyChanged)
    Q_PROPERTY(bool mirroredVertically READ mirroredVertically WRITE setMirroredVertically NOTIFY mirroredVerticallyChanged)
    Q_PROPERTY(QVector<QVector2D> originalKeypoints READ originalKeypoints WRITE setOriginalKeypoints NOTIFY originalKeypointsChanged)
    Q_PROPERTY(QVector<QVector2D> keypoints READ keypoints WRITE setKeypoints NOTIFY keypointsChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY contrastChanged)
    Q_PROPERTY(double sharpening READ sharpening WRITE setSharpening NOTIFY sharpeningChanged)
    Q_PROPERTY(SharpenMethod sharpenKind READ sharpenKind WRITE setSharpenKind NOTIFY sharpenKindChanged)
    Q_PROPERTY(bool inverse READ inverse WRITE setInverse NOTIFY inverseChanged)
    Q_PROPERTY(bool sepia READ sepia WRITE setSepia NOTIFY sepiaChanged)
    Q_PROPERTY(bool highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    // Pictures of a lower level are drawn beneath those of a higher one,
    // whatever their order and selection; 0 unless set.
    Q_PROPERTY(int stackLevel READ stackLevel WRITE setStackLevel NOTIFY stackLevelChanged)

public:
    // Q_ENUM puts the names and numbers into the meta-object, where QML and string-based code can
    // see them, so changing either can affect more than C++ callers.
    enum SharpenMethod { NoSharpen = 0, Sharpen = 1, SharpenMax = 2 };
    Q_ENUM(SharpenMethod)

    explicit Image(QObject* parent = nullptr);

    // A copy of every setting and the bitmap; the copy is not highlighted.
    Image* clone(QObject* parent) const;

    // Returned by reference, unlike the other object-typed getters: it is valid only as long as
    // this object lives, and its content changes with the next setImage. Take a copy to keep the
    // picture.
    const QImage& image() const { return m_image; }
    QString text() const { return m_text; }
    QUrl source() const { return m_source; }
    QVector2D position() const { return m_position; }
    float scale() const { return m_scale; }
    float opacity() const { return m_opacity; }
    float rotation() const { return m_rotation; }
    float cropRotation() const { return m_cropRotation; }
    double brightness() const { return m_brightness; }
    double contrast() const { return m_contrast; }
    double sharpening() const { return m_sharpening; }
    SharpenMethod sharpenKind() const { return m_sharpenKind; }
    bool inverse() const { return m_inverse; }
    bool sepia() const { return m_sepia; }
    bool visible() const { return m_visible; }
    bool mirroredHorizontally() const { return m_mirroredHorizontally; }
    bool mirroredVertically() const { return m_mirroredVertically; }
    bool highlight() const { return m_highlight; }
    int stackLevel() const { return m_stackLevel; }
    QVector<QVector2D> originalKeypoints() const { return m_originalKeypoints; }
    QVector<QVector2D> keypoints() const { return m_keypoints; }

signals:
    // Emitted only after the member has been updated, and not when the new value equals the old
    // one.
    void visibleChanged(bool visible);
    void textChanged(QString text);
    void positionChanged(QVector2D position);
    void scaleChanged(float scale);
    void rotationChanged(float rotation);
    void cropRotationChanged(float rotation);
    void sourceChanged(QUrl source);
    void opacityChanged(float opacity);
    void mirroredHorizontallyChanged(bool mirror);
    void mirroredVerticallyChanged(bool mirror);
    void imageChanged(QImage image);
    void originalKeypointsChanged(QVector<QVector2D> kpts);
    void keypointsChanged(QVector<QVector2D> kpts);
    void brightnessChanged(double brightness);
    void contrastChanged(double contrast);
    void sharpeningChanged(double sharpening);
    void sharpenKindChanged(double sharpenKind);
    void inverseChanged(bool inverse);
    void sepiaChanged(bool sepia);
    void highlightChanged(bool highlight);
    void stackLevelChanged(int level);

public slots:
    // As slots these can be connected directly to signals of matching type, for example to mirror
    // a setting from one Image to another; the equality check in each setter ends the round trip.
    void setVisible(bool visible);
    void setText(QString text);
    void setPosition(QVector2D position);
    void setScale(float scale);
    void setOpacity(float opacity);
    void setSource(QUrl source);
    void setRotation(float rotation);
    void setCropRotation(float rotation);
    void setImage(QImage image);
    void setMirroredHorizontally(bool mirror);
    void setMirroredVertically(bool mirror);
    void setOriginalKeypoints(QVector<QVector2D> kpts);
    void setKeypoints(QVector<QVector2D> kpts);
    void setBrightness(double brightness);
    void setContrast(double contrast);
    void setSharpening(double sharpening);
    // The enum is spelled with its full scope because moc matches parameter types as text.
    void setSharpenKind(Images::Image::SharpenMethod sharpenKind);
    void setInverse(bool inverse);
    void setSepia(bool sepia);
    void setHighlight(bool highlight);
    void setStackLevel(int level);

private:
    QString m_text;
    QUrl m_source;
    // Independent of m_source: setting one does not change the other. Null until setImage is
    // called.
    QImage m_image;
    // Starts at (0, 0), the QVector2D default.
    QVector2D m_position;
    // The defaults describe an untouched picture: full size, fully opaque and not turned.
    float m_scale = 1.0f;
    float m_opacity = 1.0f;
    float m_rotation = 0.0f;
    // Kept apart from m_rotation, with its own signal; neither setter changes the other.
    float m_cropRotation = 0.0f;
    double m_brightness = 0.0;
    double m_contrast = 1.0;
    double m_sharpening = 1.0;
    // Set separately from m_sharpening, which starts at 1.0 even though no method is selected.
    SharpenMethod m_sharpenKind = NoSharpen;
    bool m_inverse = false;
    bool m_sepia = false;
    bool m_visible = true;
    bool m_mirroredHorizontally = false;
    bool m_mirroredVertically = false;
    // The one setting clone() leaves at its default.
    bool m_highlight = false;
    int m_stackLevel = 0;
    // Two lists of the kind FaceWarp takes, where entry k of one belongs to entry k of the other.
    // Nothing here enforces equal lengths; FaceWarp draws the picture undeformed when they differ.
    QVector<QVector2D> m_originalKeypoints;
    QVector<QVector2D> m_keypoints;
};

} // namespace Images
