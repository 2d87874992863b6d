#pragma once
// One button of the main tab bar: the plug-in name it stands for and its
// group (0 a main tab, 1 a member of the simulation group).

#include <QPushButton>
#include <QString>

class CTabBarButton : public QPushButton
{
    Q_OBJECT
public:
    CTabBarButton(const QString& text, QWidget* parent);
    explicit CTabBarButton(QWidget* parent = nullptr);

    int group() const { return m_group; }
    void setGroup(int group) { m_group = group; }
    QString tabName() const { return m_tabName; }
    void setTabName(const QString& name) { m_tabName = name; }

private:
    void initSize();

    int m_group = 0;
    QString m_tabName;
};
