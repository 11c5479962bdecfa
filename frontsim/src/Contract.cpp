#include "Contract.h"

#include "CtpCodes.h"
#include "GbkText.h"

#include <cstdlib>

namespace frontsim {
namespace {

int DatePart(const std::string& date, std::size_t from, std::size_t length) {
    return date.size() >= from + length ? std::atoi(date.substr(from, length).c_str()) : 0;
}

} // namespace

double Contract::Commission(bool isOpen, bool closeToday, double price, int volume) const {
    const double rate = isOpen ? openCommission : closeToday ? closeTodayCommission : closeCommission;
    return commissionByVolume ? rate * volume : rate * price * volumeMultiple * volume;
}

CThostFtdcInstrumentField Contract::ToInstrument() const {
    CThostFtdcInstrumentField record = {};
    CopyText(record.ExchangeID, exchangeId);
    CopyText(record.InstrumentName, name);
    record.ProductClass = IsOption() ? THOST_FTDC_PC_Options : THOST_FTDC_PC_Futures;
    record.DeliveryYear = DatePart(expireDate, 0, 4);
    record.DeliveryMonth = DatePart(expireDate, 4, 2);
    record.MaxMarketOrderVolume = maxLimitOrderVolume;
    record.MinMarketOrderVolume = 1;
    record.MaxLimitOrderVolume = maxLimitOrderVolume;
    record.MinLimitOrderVolume = minLimitOrderVolume;
    record.VolumeMultiple = volumeMultiple;
    record.PriceTick = priceTick;
    CopyText(record.CreateDate, openDate);
    CopyText(record.OpenDate, openDate);
    CopyText(record.ExpireDate, expireDate);
    CopyText(record.StartDelivDate, expireDate);
    CopyText(record.EndDelivDate, expireDate);
    record.InstLifePhase = THOST_FTDC_IP_Started;
    record.IsTrading = 1;
    record.PositionType = '2';                                   // gross positions
    record.PositionDateType = SplitsTodayPosition() ? '1' : '2'; // '1': today and history kept apart
    record.LongMarginRatio = longMarginRatio;
    record.ShortMarginRatio = shortMarginRatio;
    record.MaxMarginSideAlgorithm = '1';
    record.StrikePrice = strike;
    record.OptionsType = IsOption() ? static_cast<char>('0' + optionType) : '\0';
    record.UnderlyingMultiple = IsOption() ? 1 : 0;
    record.CombinationType = '0';
    CopyText(record.InstrumentID, instrumentId);
    CopyText(record.ExchangeInstID, instrumentId);
    CopyText(record.ProductID, productId);
    CopyText(record.UnderlyingInstrID, underlying);
    return record;
}

} // namespace frontsim
