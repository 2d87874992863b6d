#pragma once
// The patient line of a tab page: up to three texts right-aligned in one row,
// shortened with dots when the row is too narrow, the full text as tool tip.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class CPatientInformationWidget : public QWidget
{
    Q_OBJECT
public:
    CPatientInformationWidget(QWidget* parent, bool bShowPrompt);

    virtual void resetTextColor();

    void setFontFamily(const QString& family);
    void setFontSize(int pixels, bool bold);
    void setPatientInfo(const QString& first, const QString& second, const QString& third);

    QString getFirstText() const { return m_strFirst; }
    QString getSecondText() const { return m_strSecond; }
    QString getThirdText() const { return m_strThird; }
    QFont getTextFont(int index) const;
    QColor getTextColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; update(); }
    // Set by the last paint when a text had to be shortened.
    bool isElided() const { return m_bElided; }
    // The texts the last paint drew, in their order.
    QStringList getShownTexts() const { return m_shownTexts; }
    QWidget* getToolTipArea() const { return m_pToolTipArea; }

    // `text` shortened with "..." to `width` pixels in `font`.
    static QString shortenText(const QString& text, const QFont& font, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bShowPrompt = false;
    QString m_strFontFamily;
    QString m_strFirst;
    QString m_strSecond;
    QString m_strThird;
    int m_nFirstPixelSize = 18;
    int m_nSecondPixelSize = 22;
    int m_nThirdPixelSize = 22;
    bool m_bElided = false;
    QStringList m_shownTexts;
    QWidget* m_pToolTipArea = nullptr;
    QFont m_fonts[3];
    QColor m_textColor = Qt::white;
};
