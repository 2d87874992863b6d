#include "overlays/simpletextoverlayimpl.h"

#include "overlays/label.h"

using namespace Overlays;

SimpleTextOverlayImpl::SimpleTextOverlayImpl(const QSharedPointer<SimpleTextOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
    , m_label(new Label(this))
{
    connect(m_data.data(), &SimpleTextOverlay::textChanged, m_label, &Label::setText);
    // Put anew by its owner: the label goes there; the host lays it out again.
    connect(m_data.data(), &SimpleTextOverlay::labelPositionChanged, this, [this](const QVector2D& position) {
        if (!m_moving)
            m_label->setPosition(position);
    });
    connect(m_data.data(), &Overlay::styleChanged, this, [this] { restyle(status()); });
    m_label->setText(m_data->text());
    m_label->setPosition(m_data->labelPosition());
    m_label->setBorderWidth(0);
    m_label->setBacked(true);
    // Later changes of nameEnable are not followed.
    if (m_data->nameEnable()) {
        m_label->setName(m_data->name());
        m_label->setNameEnable(true);
    }
    watchEnabled(m_data.data());
    connect(this, &OverlayImpl::statusChanged, this, &SimpleTextOverlayImpl::restyle);
    restyle(status());
    connect(this, &OverlayImpl::visibleChanged, m_label, &Label::setVisible);
}

void SimpleTextOverlayImpl::restyle(Overlay::Status s)
{
    m_label->setColor(m_data->lineColor(s));
    m_label->setFontSize(m_data->fontSize(s));
    m_label->setBorderColor(m_data->fillColor(s));
    m_label->setBorderWidth(int(m_data->lineWidth(s)));
}

int SimpleTextOverlayImpl::hitTest(const QVector2D& p)
{
    return m_label->screenRect().contains(p.toPointF()) ? HitLabel : HitNone;
}

void SimpleTextOverlayImpl::mousePress(const QVector2D& p, bool)
{
    m_mode = Pressed;
    m_part = m_label->screenRect().contains(p.toPointF()) ? 1 : 0;
}

void SimpleTextOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    m_mode = Hovering;
    m_part = m_label->screenRect().contains(p.toPointF()) ? 1 : 0;
    setHovered(true);
}

void SimpleTextOverlayImpl::hoverLeave()
{
    m_mode = Idle;
    setHovered(false);
}

void SimpleTextOverlayImpl::mouseMove(const QVector2D&, const QVector2D& delta)
{
    if (m_mode != Pressed)
        return;
    // The label keeps what the layout moved it by; a box its host keeps
    // inside the tile moves from where it is drawn.
    m_moving = true;
    m_data->setLabelPosition((m_movesFromDrawnPlace ? m_label->position() : m_data->labelPosition()) + delta);
    m_moving = false;
    m_label->setPosition(m_label->position() + delta);
}

QRectF SimpleTextOverlayImpl::labelRect() { return m_label->paddedRect(); }

TextInfoOverlayImpl::TextInfoOverlayImpl(const QSharedPointer<TextInfoOverlay>& data, QObject* parent)
    : SimpleTextOverlayImpl(data, parent)
{
    connect(m_data.data(), &SimpleTextOverlay::textChanged, m_label, &Label::setText);
    // The style is taken once; later changes are not followed.
    m_label->setTextStyle(data->textStyle());
    m_label->setTextStyleColor(data->textStyleColor());
    m_label->setBold(true);
    // The patient box keeps its own style.
    m_label->setBacked(false);
    m_movesFromDrawnPlace = true;
}

void TextInfoOverlayImpl::resetPosition(const QVector2D& position)
{
    m_label->setPosition(position);
    m_data->setLabelPosition(m_label->position());
}
