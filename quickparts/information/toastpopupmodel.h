#pragma once
// The model of a short message over a view: an information box with a
// position and a time-out.

#include "information/informationmodel.h"

class QUICKPARTS_EXPORT ToastPopupModel : public InformationModel
{
    Q_OBJECT
    Q_PROPERTY(int toastPos READ toastPos WRITE setToastPos NOTIFY toastPosChanged)
    Q_PROPERTY(int toastTimeout READ toastTimeout WRITE setToastTimeout NOTIFY toastTimeoutChanged)

public:
    explicit ToastPopupModel(QObject* parent = nullptr);

    // 0 bottom edge, 1 top edge, 2 vertical centre; other values count as the bottom.
    int toastPos() const { return m_toastPos; }
    int toastTimeout() const { return m_toastTimeout; }

public slots:
    void setToastPos(int pos);
    void setToastTimeout(int timeout);

signals:
    void toastPosChanged(int pos);
    void toastTimeoutChanged(int timeout);

private:
    int m_toastPos = 0;
    int m_toastTimeout = 2000;
};
