/*
 * Declares an item that talks to its owner through two signals and also hands out pointers to its
 * own child widgets, which stay the item's property.
 */
#pragma once
// Free-text patient search: a field, a Search button, the "+" button of the
// detailed search and an on-screen keyboard button inside the field.

#include "cuifxcontrolpanelitem.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace kalvora {
class CScreenKeyboard;
}

class CControlitemSearch : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemSearch(QWidget* parent = nullptr);
    ~CControlitemSearch() override;

    // Fills the field without starting a search, since setting the text does not fire
    // returnPressed.
    void setSearchText(const QString& text);
    QLineEdit* getSearchField() const { return m_pEdtSearch; }
    QPushButton* getDetailButton() const { return m_pBtnDetail; }
    kalvora::CScreenKeyboard* getScreenKeyboard() const { return m_pKeyboard; }

signals:
    void signalSearch(QString strSearch);
    void signalSearchDetail();

public slots:
    void slotSearchPressed();
    void slotScreenKeyboard();
    void slotUnFreeze();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void closeScreenKeyboard();

    QLineEdit* m_pEdtSearch = nullptr;
    QPushButton* m_pBtnSearch = nullptr;
    QPushButton* m_pBtnDetail = nullptr;
    // Null until the first showEvent, which uses that as its sign that the button is still to be
    // made.
    QPointer<QPushButton> m_pBtnKeyboard;
    kalvora::CScreenKeyboard* m_pKeyboard = nullptr;
};
