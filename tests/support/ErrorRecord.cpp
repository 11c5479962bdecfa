#include "ErrorRecord.h"

#include "CtpFieldText.h"

ErrorRecord::ErrorRecord(int errorId, const std::string& gbkMessage) {
    m_record.ErrorID = errorId;
    SetFieldText(m_record.ErrorMsg, gbkMessage);
}
