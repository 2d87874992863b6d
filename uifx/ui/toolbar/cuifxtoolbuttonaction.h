#pragma once
// A tool-bar action with an item id; a second click on a checked button
// releases it, also inside an exclusive group.

#include <QAction>

class CUIFXToolButtonAction : public QAction
{
    Q_OBJECT
public:
    CUIFXToolButtonAction(int nItemId, const QIcon& icon, const QString& text, QObject* parent);

    int getItemId() const { return m_nItemId; }
    void setAutoRelease(bool bAutoRelease) { m_bAutoRelease = bAutoRelease; }
    bool isAutoRelease() const { return m_bAutoRelease; }

protected slots:
    void slotTriggered(bool bChecked);
    void slotChanged();

private:
    int m_nItemId = -1;
    bool m_bAutoRelease = false;
    bool m_bWasChecked = false;
};
