/*
 * Holds one formula function as plain values and checks nothing, so keeping the input count and
 * the type codes consistent is up to the code that fills it in.
 */
#pragma once
// One formula function of the analysis engine, as the server lists it.

#include "commonstore_global.h"

#include <QString>

namespace kalvora {

class COMMONSTORE_EXPORT CFormula
{
public:
    // The server's numbers, kept uninterpreted (output type 0 is a point).
    enum EParamType : qint32 {};
    // A type of its own, so a unit code can't be passed as a parameter type without a cast; the
    // fixed underlying type lets it hold every qint32 even with no enumerators.
    enum EOutputUnitType : qint32 {};

    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString getFuncName() const { return m_funcName; }
    void setFuncName(const QString& value) { m_funcName = value; }
    QString getDescription() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    qint32 getInputNum() const { return m_inputNum; }
    void setInputNum(qint32 value) { m_inputNum = value; }
    EParamType getInputType() const { return m_inputType; }
    void setInputType(EParamType value) { m_inputType = value; }
    EParamType getOutputType() const { return m_outputType; }
    void setOutputType(EParamType value) { m_outputType = value; }
    EOutputUnitType getOutputUnitType() const { return m_outputUnitType; }
    void setOutputUnitType(EOutputUnitType value) { m_outputUnitType = value; }

private:
    QString m_name;
    EParamType m_inputType = EParamType(0);
    // Zero is itself a real code, a point, so an object nobody has filled in also reads as point
    // output.
    EParamType m_outputType = EParamType(0);
    qint32 m_inputNum = 0;
    EOutputUnitType m_outputUnitType = EOutputUnitType(0);
    QString m_funcName;
    QString m_description;
};

} // namespace kalvora
