#include "TraceBlock.h"

#include "TraceFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

constexpr std::string_view kMaskedNames[] = {
    // passwords and codes
    "Password", "OldPassword", "NewPassword", "BankPassWord", "NewBankPassWord", "OneTimePassword", "OTPPassword",
    "AuthCode", "Captcha", "CaptchaInfo", "Text", "CurrentKey", "Token",
    // the client's system information
    "ClientSystemInfo",
    // names and identity
    "CustomerName", "LongCustomerName", "InvestorName", "IdentifiedCardNo",
    // bank accounts
    "BankAccount", "NewBankAccount", "BankNewAccount", "BankSecuAcc",
    // contact data
    "Address", "Telephone", "Mobile", "MobilePhone", "Fax", "EMail", "ZipCode",
    // machine and network identity
    "MacAddress", "IPAddress", "ClientIPAddress", "ClientPublicIP", "DeviceID", "Digest"};

// The Windows runtime's spelling of the values without digits; mingw's printf drops the sign and kind of a NaN.
const char* NonFiniteText(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    if (std::isinf(value)) {
        return negative ? "-inf" : "inf";
    }
    const bool quiet = (bits >> 51) & 1;
    const std::uint64_t payload = bits & ((std::uint64_t{1} << 51) - 1);
    if (!quiet) {
        return negative ? "-nan(snan)" : "nan(snan)";
    }
    if (negative) {
        return payload == 0 ? "-nan(ind)" : "-nan";
    }
    return "nan";
}

void TraceField(ctp::RecordKind record, const ctp::FieldValue& field) {
    const char* name = field.Name();
    if (IsMaskedField(record, name)) {
        TraceLine("\t%s [%.*s]\n", name, static_cast<int>(kTraceMask.size()), kTraceMask.data());
        return;
    }
    switch (field.Kind()) {
    case ctp::FieldKind::Text: {
        const std::string_view text = field.Text();
        TraceLine("\t%s [%.*s]\n", name, static_cast<int>(text.size()), text.data());
        break;
    }
    case ctp::FieldKind::Int32:
        TraceLine("\t%s [%d]\n", name, field.Int32());
        break;
    case ctp::FieldKind::Char:
        TraceLine("\t%s [%c]\n", name, field.Char());
        break;
    case ctp::FieldKind::Double:
        if (const double value = field.Double(); std::isfinite(value)) {
            TraceLine("\t%s [%.8lf]\n", name, value);
        } else {
            TraceLine("\t%s [%s]\n", name, NonFiniteText(value));
        }
        break;
    case ctp::FieldKind::Int16:
        TraceLine("\t%s [%d]\n", name, field.Int16());
        break;
    }
}

} // namespace

bool IsMaskedField(ctp::RecordKind record, std::string_view field) {
    if (record == ctp::RecordKind::SettlementInfo && field == "Content") {
        return true;
    }
    return std::find(std::begin(kMaskedNames), std::end(kMaskedNames), field) != std::end(kMaskedNames);
}

void TraceOpen(const char* method) {
    TraceLine("<%s>\n", method);
}

void TraceClose(const char* method) {
    TraceLine("</%s>\n", method);
}

void TraceFields(const ctp::RecordInfo& info, const void* record) {
    if (!record) {
        return;
    }
    ctp::ForEachFieldInTraceOrder(info, record,
                                  [&info](const ctp::FieldValue& field) { TraceField(info.kind, field); });
}

void TraceRspInfo(const CThostFtdcRspInfoField* pRspInfo) {
    TraceFields(pRspInfo);
}

void TraceArg(const char* name, int value) {
    TraceLine("\t%s [%d]\n", name, value);
}

void TraceArg(const char* name, const char* text) {
    TraceLine("\t%s [%s]\n", name, text);
}

void TraceBlock(const char* method) {
    TraceOpen(method);
    TraceClose(method);
}

void TraceBlock(const char* method, const char* name, int value) {
    TraceOpen(method);
    TraceArg(name, value);
    TraceClose(method);
}

void TraceBlock(const char* method, const char* name, const char* text) {
    TraceOpen(method);
    TraceArg(name, text);
    TraceClose(method);
}

void TraceResponseBlock(const char* method, const CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen(method);
    TraceRspInfo(pRspInfo);
    TraceArg("nRequestID", nRequestID);
    TraceArg("bIsLast", bIsLast);
    TraceClose(method);
}
