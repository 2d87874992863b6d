#pragma once
// A label with a command button in its middle that shows only while the mouse
// is over the label; it keeps one string for its owner.

#include <QLabel>
#include <QString>

class QPushButton;

class CLabelWithButton : public QLabel
{
    Q_OBJECT
public:
    explicit CLabelWithButton(QWidget* parent = nullptr);

    void setButtonText(const QString& text);
    void setData(const QString& data) { m_strData = data; }
    QString data() const { return m_strData; }
    // The path of the picture the owner shows.
    void setImageFile(const QString& path) { m_strData = path; }
    QString imageFile() const { return m_strData; }
    // Off: the button stays as it is when the mouse comes and goes.
    void setShowButtonOnHover(bool show) { m_bShowButtonOnHover = show; }
    // Shrinks the spacers above and below the button to nothing, so the
    // label's own size decides the layout.
    void collapseSpacers();

    QPushButton* button() const { return m_pBtnCommand; }

signals:
    void signalButtonClicked(bool checked);

public slots:
    void slotButtonClicked(bool checked);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_bShowButtonOnHover = true;
    QPushButton* m_pBtnCommand = nullptr;
    QString m_strData;
};
