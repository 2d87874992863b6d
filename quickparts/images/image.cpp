/*
 * Implements a settings object whose setters share one pattern: compare, store, then emit, so a
 * slot that reads the getter already sees the new value and setting an equal value emits nothing.
 * That also stops two-way bindings from looping. Values are stored as given, without range checks.
 * Most setters go through the store template with exact comparison; the rotations, brightness,
 * contrast and sharpening use the helpers from fuzzy.h instead.
 */
#include "images/image.h"

#include "fuzzy.h"

namespace Images {

Image::Image(QObject* parent)
    : QObject(parent)
{
}

// Copies member by member, because a QObject cannot be copied. The members are written directly,
// so no change signals are emitted. A new setting has to be added here by hand, or copies will
// silently have its default.
Image* Image::clone(QObject* parent) const
{
    auto* copy = new Image(parent);
    copy->m_text = m_text;
    copy->m_source = m_source;
    // QImage is implicitly shared, so the pixels are not duplicated until one side modifies them.
    copy->m_image = m_image;
    copy->m_position = m_position;
    copy->m_scale = m_scale;
    copy->m_opacity = m_opacity;
    copy->m_rotation = m_rotation;
    // The crop rotation is part of how the picture is turned on screen, so a
    // captured copy keeps it.
    copy->m_cropRotation = m_cropRotation;
    copy->m_brightness = m_brightness;
    copy->m_contrast = m_contrast;
    copy->m_sharpening = m_sharpening;
    copy->m_sharpenKind = m_sharpenKind;
    copy->m_inverse = m_inverse;
    copy->m_sepia = m_sepia;
    copy->m_visible = m_visible;
    copy->m_mirroredHorizontally = m_mirroredHorizontally;
    copy->m_mirroredVertically = m_mirroredVertically;
    copy->m_originalKeypoints = m_originalKeypoints;
    copy->m_keypoints = m_keypoints;
    copy->m_stackLevel = m_stackLevel;
    return copy;
}

namespace {
// Stores a value compared exactly; true when it changed.
template <class T> bool store(T* member, const T& value)
{
    // A NaN differs even from itself, so storing one reports a change each time.
    if (*member == value)
        return false;
    *member = value;
    return true;
}
} // namespace

void Image::setVisible(bool value)
{
    if (store(&m_visible, value))
        emit visibleChanged(value);
}

void Image::setText(QString value)
{
    if (store(&m_text, value))
        emit textChanged(value);
}

void Image::setPosition(QVector2D value)
{
    if (store(&m_position, value))
        emit positionChanged(value);
}

void Image::setScale(float value)
{
    if (store(&m_scale, value))
        emit scaleChanged(value);
}

void Image::setOpacity(float value)
{
    if (store(&m_opacity, value))
        emit opacityChanged(value);
}

// Only records the address; the bitmap in m_image is left as it is.
void Image::setSource(QUrl value)
{
    if (store(&m_source, value))
        emit sourceChanged(value);
}

void Image::setImage(QImage value)
{
    // QImage compares by content, so a separate bitmap with equal pixels emits nothing, but that
    // comparison can walk the whole picture.
    if (store(&m_image, value))
        emit imageChanged(value);
}

void Image::setMirroredHorizontally(bool value)
{
    if (store(&m_mirroredHorizontally, value))
        emit mirroredHorizontallyChanged(value);
}

void Image::setMirroredVertically(bool value)
{
    if (store(&m_mirroredVertically, value))
        emit mirroredVerticallyChanged(value);
}

// The two key point lists are set independently, so between the two calls their lengths may
// differ.
void Image::setOriginalKeypoints(QVector<QVector2D> value)
{
    if (store(&m_originalKeypoints, value))
        emit originalKeypointsChanged(value);
}

void Image::setKeypoints(QVector<QVector2D> value)
{
    if (store(&m_keypoints, value))
        emit keypointsChanged(value);
}

void Image::setInverse(bool value)
{
    if (store(&m_inverse, value))
        emit inverseChanged(value);
}

void Image::setSepia(bool value)
{
    if (store(&m_sepia, value))
        emit sepiaChanged(value);
}

void Image::setHighlight(bool value)
{
    if (store(&m_highlight, value))
        emit highlightChanged(value);
}

void Image::setStackLevel(int value)
{
    if (store(&m_stackLevel, value))
        emit stackLevelChanged(value);
}

// Compared with sameFloat, so a value it takes as equal is dropped and the old one stays stored.
void Image::setRotation(float value)
{
    if (Quickparts::sameFloat(m_rotation, value))
        return;
    m_rotation = value;
    emit rotationChanged(value);
}

void Image::setCropRotation(float value)
{
    if (Quickparts::sameFloat(m_cropRotation, value))
        return;
    m_cropRotation = value;
    emit cropRotationChanged(value);
}

void Image::setBrightness(double value)
{
    if (Quickparts::sameDouble(m_brightness, value))
        return;
    m_brightness = value;
    emit brightnessChanged(value);
}

void Image::setContrast(double value)
{
    if (Quickparts::sameDouble(m_contrast, value))
        return;
    m_contrast = value;
    emit contrastChanged(value);
}

void Image::setSharpening(double value)
{
    if (Quickparts::sameDouble(m_sharpening, value))
        return;
    m_sharpening = value;
    emit sharpeningChanged(value);
}

void Image::setSharpenKind(SharpenMethod value)
{
    if (m_sharpenKind == value)
        return;
    m_sharpenKind = value;
    emit sharpenKindChanged(double(value));
}

} // namespace Images
