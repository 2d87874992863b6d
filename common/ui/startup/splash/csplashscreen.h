#pragma once
// The start-up splash: the splash image with one status line drawn by the
// screen itself.

#include <QSplashScreen>
#include <QString>

class CSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit CSplashScreen(const QString& imagePath);

    // Replaces the status line and repaints at once.
    void setMessage(const QString& message);
    QString getMessage() const { return m_strMessage; }

protected:
    void drawContents(QPainter* painter) override;

private:
    QString m_strMessage;
};
