/*
 * Stores a position and a time-out, with setters that ignore an unchanged value and accept any
 * other without a range check.
 */
#include "information/toastpopupmodel.h"

ToastPopupModel::ToastPopupModel(QObject* parent)
    : InformationModel(parent)
{
}

void ToastPopupModel::setToastPos(int pos)
{
    if (pos == m_toastPos)
        return;
    m_toastPos = pos;
    emit toastPosChanged(pos);
}

void ToastPopupModel::setToastTimeout(int timeout)
{
    if (timeout == m_toastTimeout)
        return;
    m_toastTimeout = timeout;
    emit toastTimeoutChanged(timeout);
}
