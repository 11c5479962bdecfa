/*
 * Gives the CTP records their field types: fixed char arrays for text, plain numbers for ids,
 * volumes and money, and one-character codes with named constants. The typedefs are aliases, not
 * distinct types, so the compiler accepts a code of one family where another belongs, though the
 * same character means something else in each. A zeroed code field holds the byte 0, which matches
 * no constant here, since the character '0' is 48. The topic replay modes and the disconnect
 * reasons close the list.
 */
#pragma once

// The CTP type names and code values, under the public interface's own names. The codes are constants rather than
// macros; they convert to char wherever a record field takes them.

typedef char TThostFtdcTraderIDType[21];
// Each text length counts the closing zero, so 13 leaves 12 characters. The sizes are part of the
// record layout: changing one can move the fields behind it, and applications built with the old
// size would then read the wrong bytes.
typedef char TThostFtdcInvestorIDType[13];
typedef char TThostFtdcBrokerIDType[11];
typedef char TThostFtdcUserIDType[16];
typedef char TThostFtdcPasswordType[41];
typedef char TThostFtdcExchangeIDType[9];
typedef char TThostFtdcInstrumentIDType[81];
// Eight characters in the form YYYYMMDD, such as 20220712, and the closing zero; TradingDayStore
// keeps its day in a buffer of the same size.
typedef char TThostFtdcDateType[9];
// Eight characters in the form HH:MM:SS, such as 09:30:00, and the closing zero.
typedef char TThostFtdcTimeType[9];
// Text, so it sorts by character: "10" comes before "9" unless both are padded to the same width.
typedef char TThostFtdcOrderRefType[13];
typedef char TThostFtdcOrderSysIDType[21];
typedef char TThostFtdcOrderLocalIDType[13];
typedef char TThostFtdcTradeIDType[21];
// The length is in bytes, not characters: in a two-byte encoding such as GBK, 80 bytes hold 40
// Chinese characters.
typedef char TThostFtdcErrorMsgType[81];
typedef char TThostFtdcProductInfoType[11];
typedef char TThostFtdcAuthCodeType[17];
typedef char TThostFtdcAppIDType[33];
typedef char TThostFtdcAccountIDType[13];
// Room for a three-letter currency code such as CNY.
typedef char TThostFtdcCurrencyIDType[4];
typedef char TThostFtdcInvestUnitIDType[17];
typedef char TThostFtdcBankIDType[4];
typedef char TThostFtdcBankBrchIDType[5];
typedef char TThostFtdcBankAccountType[41];
typedef char TThostFtdcTradeCodeType[7];
typedef char TThostFtdcContentType[501];
// A string of up to four offset flags, one for each leg of a combination. An order on a single
// instrument uses the first character, so '3' followed by a zero closes today's position.
typedef char TThostFtdcCombOffsetFlagType[5];
// Built like the offset string, with one hedge flag for each leg.
typedef char TThostFtdcCombHedgeFlagType[5];

// CTP reports success as 0 in the response info; any other value is an error.
typedef int TThostFtdcErrorIDType;
typedef int TThostFtdcRequestIDType;
typedef int TThostFtdcFrontIDType;
// A session id is not enough to name an order: CTP identifies one by front id, session id and
// order reference together.
typedef int TThostFtdcSessionIDType;
typedef int TThostFtdcVolumeType;
typedef int TThostFtdcSequenceNoType;
// Two bytes, where the sequence number above takes four; widening it would change the record
// layout.
typedef short TThostFtdcSequenceSeriesType;
// CTP sends a price that has no value, such as the ask at an empty book, as the largest double.
// Test for it before doing arithmetic or showing the price.
typedef double TThostFtdcPriceType;
typedef double TThostFtdcMoneyType;
typedef double TThostFtdcRatioType;

typedef char TThostFtdcDirectionType;
// The direction alone does not tell whether a position grows: a Sell opens a short or closes a
// long, depending on the offset flag.
inline constexpr TThostFtdcDirectionType THOST_FTDC_D_Buy = '0';
inline constexpr TThostFtdcDirectionType THOST_FTDC_D_Sell = '1';

typedef char TThostFtdcPosiDirectionType;
// Not interchangeable with the order direction: a Buy '0' that opens gives a Long '2', and a Sell
// '1' copied into this field would read as Net.
inline constexpr TThostFtdcPosiDirectionType THOST_FTDC_PD_Net = '1';
inline constexpr TThostFtdcPosiDirectionType THOST_FTDC_PD_Long = '2';
inline constexpr TThostFtdcPosiDirectionType THOST_FTDC_PD_Short = '3';

typedef char TThostFtdcPositionDateType;
// Splits a position by the day it was opened. Where an exchange keeps the two apart, Today is
// closed with CloseToday and History with CloseYesterday or Close.
inline constexpr TThostFtdcPositionDateType THOST_FTDC_PSD_Today = '1';
inline constexpr TThostFtdcPositionDateType THOST_FTDC_PSD_History = '2';

typedef char TThostFtdcOffsetFlagType;
// Opening is '0', so a field that was merely zeroed does not mean Open; the character has to be
// set.
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_Open = '0';
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_Close = '1';
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_ForceClose = '2';
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_CloseToday = '3';
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_CloseYesterday = '4';
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_ForceOff = '5';
inline constexpr TThostFtdcOffsetFlagType THOST_FTDC_OF_LocalForceClose = '6';

typedef char TThostFtdcHedgeFlagType;
// The value '4' is not listed, so a range check from '1' to '7' would let through a code that has
// no name here.
inline constexpr TThostFtdcHedgeFlagType THOST_FTDC_HF_Speculation = '1';
inline constexpr TThostFtdcHedgeFlagType THOST_FTDC_HF_Arbitrage = '2';
inline constexpr TThostFtdcHedgeFlagType THOST_FTDC_HF_Hedge = '3';
inline constexpr TThostFtdcHedgeFlagType THOST_FTDC_HF_MarketMaker = '5';
inline constexpr TThostFtdcHedgeFlagType THOST_FTDC_HF_SpecHedge = '6';
inline constexpr TThostFtdcHedgeFlagType THOST_FTDC_HF_HedgeSpec = '7';

typedef char TThostFtdcOrderStatusType;
// Two runs of values, the digits '0' to '5' and the letters 'a' to 'c'. AllTraded and Canceled are
// final; the two Queueing states still rest in the exchange's book and can trade further.
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_AllTraded = '0';
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_PartTradedQueueing = '1';
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_PartTradedNotQueueing = '2';
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_NoTradeQueueing = '3';
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_NoTradeNotQueueing = '4';
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_Canceled = '5';
// Not an error: CTP reports it for an order that it has taken in but that the exchange has not yet
// confirmed.
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_Unknown = 'a';
// NotTouched and Touched belong to conditional orders, before and after their trigger.
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_NotTouched = 'b';
inline constexpr TThostFtdcOrderStatusType THOST_FTDC_OST_Touched = 'c';

typedef char TThostFtdcOrderSubmitStatusType;
// Tells how the latest instruction on an order fared, apart from the order's own status. The two
// must not be mixed: '5' is Canceled as an order status but CancelRejected here, and after a
// rejected cancel the order may still be working.
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_InsertSubmitted = '0';
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_CancelSubmitted = '1';
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_ModifySubmitted = '2';
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_Accepted = '3';
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_InsertRejected = '4';
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_CancelRejected = '5';
inline constexpr TThostFtdcOrderSubmitStatusType THOST_FTDC_OSS_ModifyRejected = '6';

typedef char TThostFtdcOrderPriceTypeType;
// The values run from '1' to '9' and go on at 'A'. They cannot be reached by adding to a
// character, since '9' + 1 is ':' and not 'A'; use the names.
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_AnyPrice = '1';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_LimitPrice = '2';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_BestPrice = '3';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_LastPrice = '4';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_LastPricePlusOneTicks = '5';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_LastPricePlusTwoTicks = '6';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_LastPricePlusThreeTicks = '7';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_AskPrice1 = '8';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_AskPrice1PlusOneTicks = '9';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_AskPrice1PlusTwoTicks = 'A';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_AskPrice1PlusThreeTicks = 'B';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_BidPrice1 = 'C';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_BidPrice1PlusOneTicks = 'D';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_BidPrice1PlusTwoTicks = 'E';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_BidPrice1PlusThreeTicks = 'F';
inline constexpr TThostFtdcOrderPriceTypeType THOST_FTDC_OPT_FiveLevelPrice = 'G';

typedef char TThostFtdcTimeConditionType;
// Works together with the volume condition below. IOC with CV fills the whole volume at once or
// cancels it, while IOC with AV takes what is there and cancels the rest; GFD leaves the order in
// the book for the day.
inline constexpr TThostFtdcTimeConditionType THOST_FTDC_TC_IOC = '1';
inline constexpr TThostFtdcTimeConditionType THOST_FTDC_TC_GFS = '2';
inline constexpr TThostFtdcTimeConditionType THOST_FTDC_TC_GFD = '3';
inline constexpr TThostFtdcTimeConditionType THOST_FTDC_TC_GTD = '4';
inline constexpr TThostFtdcTimeConditionType THOST_FTDC_TC_GTC = '5';
inline constexpr TThostFtdcTimeConditionType THOST_FTDC_TC_GFA = '6';

typedef char TThostFtdcVolumeConditionType;
// Any volume, a minimum volume and the complete volume, in that order. The minimum is a separate
// number in the order, used with MV.
inline constexpr TThostFtdcVolumeConditionType THOST_FTDC_VC_AV = '1';
inline constexpr TThostFtdcVolumeConditionType THOST_FTDC_VC_MV = '2';
inline constexpr TThostFtdcVolumeConditionType THOST_FTDC_VC_CV = '3';

typedef char TThostFtdcContingentConditionType;
// The value for an ordinary order, which goes out without waiting for a trigger.
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_Immediately = '1';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_Touch = '2';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_TouchProfit = '3';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_ParkedOrder = '4';
// From here on the names give the price watched and its relation to the stop price. '5' to '8'
// watch the last price, '9' to 'C' the ask and 'D' to 'H' the bid. With a stop price of 3500 and a
// last price of 3500, '6' is met and '5' is not.
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_LastPriceGreaterThanStopPrice = '5';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_LastPriceGreaterEqualStopPrice = '6';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_LastPriceLesserThanStopPrice = '7';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_LastPriceLesserEqualStopPrice = '8';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_AskPriceGreaterThanStopPrice = '9';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_AskPriceGreaterEqualStopPrice = 'A';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_AskPriceLesserThanStopPrice = 'B';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_AskPriceLesserEqualStopPrice = 'C';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_BidPriceGreaterThanStopPrice = 'D';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_BidPriceGreaterEqualStopPrice = 'E';
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_BidPriceLesserThanStopPrice = 'F';
// The sequence skips 'G': the value after 'F' is 'H'.
inline constexpr TThostFtdcContingentConditionType THOST_FTDC_CC_BidPriceLesserEqualStopPrice = 'H';

typedef char TThostFtdcForceCloseReasonType;
// Ordinary orders carry this value explicitly; a zeroed field is a different byte.
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_NotForceClose = '0';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_LackDeposit = '1';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_ClientOverPositionLimit = '2';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_MemberOverPositionLimit = '3';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_NotMultiple = '4';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_Violation = '5';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_Other = '6';
inline constexpr TThostFtdcForceCloseReasonType THOST_FTDC_FCC_PersonDeliv = '7';

typedef char TThostFtdcActionFlagType;
// Delete cancels an order. The values between '0' and '3' are not listed, so Modify is not the
// next character after Delete.
inline constexpr TThostFtdcActionFlagType THOST_FTDC_AF_Delete = '0';
inline constexpr TThostFtdcActionFlagType THOST_FTDC_AF_Modify = '3';

typedef char TThostFtdcOrderActionStatusType;
// Letters rather than digits, and shared with the order status: 'a' is Submitted for an action but
// Unknown for an order.
inline constexpr TThostFtdcOrderActionStatusType THOST_FTDC_OAS_Submitted = 'a';
inline constexpr TThostFtdcOrderActionStatusType THOST_FTDC_OAS_Accepted = 'b';
inline constexpr TThostFtdcOrderActionStatusType THOST_FTDC_OAS_Rejected = 'c';

typedef char TThostFtdcOrderTypeType;
inline constexpr TThostFtdcOrderTypeType THOST_FTDC_ORDT_Normal = '0';
inline constexpr TThostFtdcOrderTypeType THOST_FTDC_ORDT_DeriveFromQuote = '1';
inline constexpr TThostFtdcOrderTypeType THOST_FTDC_ORDT_DeriveFromCombination = '2';
inline constexpr TThostFtdcOrderTypeType THOST_FTDC_ORDT_Combination = '3';
inline constexpr TThostFtdcOrderTypeType THOST_FTDC_ORDT_ConditionalOrder = '4';
inline constexpr TThostFtdcOrderTypeType THOST_FTDC_ORDT_Swap = '5';

typedef char TThostFtdcOrderSourceType;
inline constexpr TThostFtdcOrderSourceType THOST_FTDC_OSRC_Participant = '0';
inline constexpr TThostFtdcOrderSourceType THOST_FTDC_OSRC_Administrator = '1';

typedef char TThostFtdcTradeTypeType;
// The one value here that is neither digit nor letter; '#' is 35 and sorts before '0'.
inline constexpr TThostFtdcTradeTypeType THOST_FTDC_TRDT_SplitCombination = '#';
inline constexpr TThostFtdcTradeTypeType THOST_FTDC_TRDT_Common = '0';
inline constexpr TThostFtdcTradeTypeType THOST_FTDC_TRDT_OptionsExecution = '1';
inline constexpr TThostFtdcTradeTypeType THOST_FTDC_TRDT_OTC = '2';
inline constexpr TThostFtdcTradeTypeType THOST_FTDC_TRDT_EFPDerived = '3';
inline constexpr TThostFtdcTradeTypeType THOST_FTDC_TRDT_CombinationDerived = '4';

typedef char TThostFtdcTradingRoleType;
inline constexpr TThostFtdcTradingRoleType THOST_FTDC_ER_Broker = '1';
inline constexpr TThostFtdcTradingRoleType THOST_FTDC_ER_Host = '2';
inline constexpr TThostFtdcTradingRoleType THOST_FTDC_ER_Maker = '3';

typedef char TThostFtdcPriceSourceType;
// Buy and Sell mean that the trade took the price of that side's order rather than the last price.
inline constexpr TThostFtdcPriceSourceType THOST_FTDC_PSRC_LastPrice = '0';
inline constexpr TThostFtdcPriceSourceType THOST_FTDC_PSRC_Buy = '1';
inline constexpr TThostFtdcPriceSourceType THOST_FTDC_PSRC_Sell = '2';

typedef char TThostFtdcTradeSourceType;
inline constexpr TThostFtdcTradeSourceType THOST_FTDC_TSRC_NORMAL = '0';
inline constexpr TThostFtdcTradeSourceType THOST_FTDC_TSRC_QUERY = '1';

typedef char TThostFtdcProductClassType;
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_Futures = '1';
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_Options = '2';
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_Combination = '3';
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_Spot = '4';
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_EFP = '5';
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_SpotOption = '6';
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_TAS = '7';
// A letter outside the digit run, so code that turns the class into an index by subtracting '0'
// would get 25 for it.
inline constexpr TThostFtdcProductClassType THOST_FTDC_PC_MI = 'I';

typedef char TThostFtdcOptionsTypeType;
// The family is named OptionsType but its constants carry the prefix CP, for call and put.
inline constexpr TThostFtdcOptionsTypeType THOST_FTDC_CP_CallOptions = '1';
inline constexpr TThostFtdcOptionsTypeType THOST_FTDC_CP_PutOptions = '2';

typedef char TThostFtdcInstLifePhaseType;
// The stage in the contract's whole life; the trading state within a day is the instrument status
// below.
inline constexpr TThostFtdcInstLifePhaseType THOST_FTDC_IP_NotStart = '0';
inline constexpr TThostFtdcInstLifePhaseType THOST_FTDC_IP_Started = '1';
inline constexpr TThostFtdcInstLifePhaseType THOST_FTDC_IP_Pause = '2';
inline constexpr TThostFtdcInstLifePhaseType THOST_FTDC_IP_Expired = '3';

typedef char TThostFtdcInstrumentStatusType;
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_BeforeTrading = '0';
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_NoTrading = '1';
// The spelling Continous belongs to the public name; correcting it would break applications that
// use it.
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_Continous = '2';
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_AuctionOrdering = '3';
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_AuctionBalance = '4';
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_AuctionMatch = '5';
inline constexpr TThostFtdcInstrumentStatusType THOST_FTDC_IS_Closed = '6';

typedef char TThostFtdcInvestorRangeType;
// From the widest scope to the narrowest, so a smaller character covers more investors.
inline constexpr TThostFtdcInvestorRangeType THOST_FTDC_IR_All = '1';
inline constexpr TThostFtdcInvestorRangeType THOST_FTDC_IR_Group = '2';
inline constexpr TThostFtdcInvestorRangeType THOST_FTDC_IR_Single = '3';

typedef char TThostFtdcBizTypeType;
inline constexpr TThostFtdcBizTypeType THOST_FTDC_BZTP_Future = '1';
inline constexpr TThostFtdcBizTypeType THOST_FTDC_BZTP_Stock = '2';

typedef char TThostFtdcAvailabilityFlagType;
inline constexpr TThostFtdcAvailabilityFlagType THOST_FTDC_AVAF_Invalid = '0';
inline constexpr TThostFtdcAvailabilityFlagType THOST_FTDC_AVAF_Valid = '1';
inline constexpr TThostFtdcAvailabilityFlagType THOST_FTDC_AVAF_Repeal = '2';

typedef char TThostFtdcYesNoIndicatorType;
// The reverse of a bool: Yes is '0' and No is '1'. Adding true to '0' gives No, so convert with a
// comparison against these names.
inline constexpr TThostFtdcYesNoIndicatorType THOST_FTDC_YNI_Yes = '0';
inline constexpr TThostFtdcYesNoIndicatorType THOST_FTDC_YNI_No = '1';

typedef char TThostFtdcBankAccTypeType;
inline constexpr TThostFtdcBankAccTypeType THOST_FTDC_BAT_BankBook = '1';
inline constexpr TThostFtdcBankAccTypeType THOST_FTDC_BAT_SavingCard = '2';
inline constexpr TThostFtdcBankAccTypeType THOST_FTDC_BAT_CreditCard = '3';

typedef char TThostFtdcCustTypeType;
// Numbered from '0', unlike the bank account types above, which begin at '1'.
inline constexpr TThostFtdcCustTypeType THOST_FTDC_CUSTT_Person = '0';
inline constexpr TThostFtdcCustTypeType THOST_FTDC_CUSTT_Institution = '1';

typedef char TThostFtdcIdCardTypeType;
inline constexpr TThostFtdcIdCardTypeType THOST_FTDC_ICT_EID = '0';
inline constexpr TThostFtdcIdCardTypeType THOST_FTDC_ICT_IDCard = '1';

typedef char TThostFtdcPwdFlagType;
inline constexpr TThostFtdcPwdFlagType THOST_FTDC_BPWDF_NoCheck = '0';
inline constexpr TThostFtdcPwdFlagType THOST_FTDC_BPWDF_BlankCheck = '1';
inline constexpr TThostFtdcPwdFlagType THOST_FTDC_BPWDF_EncryptCheck = '2';

typedef char TThostFtdcFeePayFlagType;
// Who bears the transfer fee: the beneficiary, the sender, or both in shares.
inline constexpr TThostFtdcFeePayFlagType THOST_FTDC_FPF_BEN = '0';
inline constexpr TThostFtdcFeePayFlagType THOST_FTDC_FPF_OUR = '1';
inline constexpr TThostFtdcFeePayFlagType THOST_FTDC_FPF_SHA = '2';

typedef char TThostFtdcAppTypeType;
inline constexpr TThostFtdcAppTypeType THOST_FTDC_APP_TYPE_Investor = '1';
inline constexpr TThostFtdcAppTypeType THOST_FTDC_APP_TYPE_InvestorRelay = '2';
inline constexpr TThostFtdcAppTypeType THOST_FTDC_APP_TYPE_OperatorRelay = '3';
inline constexpr TThostFtdcAppTypeType THOST_FTDC_APP_TYPE_UnKnown = '4';

// How the private and public topics are replayed after a login.
enum THOST_TE_RESUME_TYPE { THOST_TERT_RESTART = 0, THOST_TERT_RESUME, THOST_TERT_QUICK, THOST_TERT_NONE };

// The reasons that OnFrontDisconnected reports, as CTP numbers them.
namespace ctp {
// None of these is 0, which leaves 0 free for FrontConnection to report a connection that was
// stopped rather than lost. Applications see the values as plain integers, so 0x1001 may show up
// in their logs as 4097.
inline constexpr int kDisconnectReadFailed = 0x1001;
inline constexpr int kDisconnectWriteFailed = 0x1002;
// The values from 0x2001 on cover the heartbeat and the frame checks, apart from the failed reads
// and writes above; 0x2001 is 8193 in decimal.
inline constexpr int kDisconnectHeartbeatTimeout = 0x2001;
inline constexpr int kDisconnectHeartbeatSendFailed = 0x2002;
inline constexpr int kDisconnectBadFrame = 0x2003;
} // namespace ctp
