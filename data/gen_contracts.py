#!/usr/bin/env python3
"""Writes products.csv, product_units.csv and contracts.csv, the contract table of trading day 20261216.

Shared by the terminal's contract dictionary and frontsim. Deterministic: run it again and the
files come out byte for byte the same (python3, standard library only).

Markets (terminal numbers): 113/151 SHFE futures/options, 114/140 DCE, 115/141 CZCE, 142/163 INE,
220/221 CFFEX, 225/226 GFEX.

Sub-markets: futures products are numbered 1, 2, 3 ... in their market in the order of FUTURES
below; an option product takes the sub-market of its underlying futures product (cu options are
151/1 because cu is 113/1).

Option product ids, as CTP fronts report them in ProductID:
  SHFE, INE, DCE, GFEX: one id for calls and puts, "<product>_o" (cu_o, au_o, sc_o, m_o, i_o, si_o);
  CZCE: the exchange keeps separate call and put products, "<product>C" / "<product>P" (SRC/SRP,
        TAC/TAP), which is why the call test of the dictionary picks between two ids;
  CFFEX: the index option product "IO" for both.
The products.csv row of an option product carries the call id as product_id.

Codes: SHFE/INE/DCE/GFEX lower-case product + YYMM, CZCE upper-case product + YMM, CFFEX upper-case
+ YYMM. Options: SHFE/INE cu2702C86000, CZCE SR705C5600, CFFEX IO2701-C-4650, GFEX si2705-C-9000,
DCE dictionary code m2705c3000 whose CTP code is m2705-C-3000.
"""

import calendar
import csv
import datetime
import math
import os
import random
import re
from decimal import ROUND_HALF_EVEN, Decimal

TODAY = datetime.date(2026, 12, 16)
OUT_DIR = os.path.dirname(os.path.abspath(__file__))

KIND_CONTRACT = 1  # the dictionary's kind of a tradeable contract
MAX_NAME_BYTES = 20  # CTP's InstrumentName holds 20 bytes and a NUL; the dictionary record holds 31

EXCHANGE_MARKETS = {  # exchange: (futures market, options market)
    "SHFE": (113, 151),
    "DCE": (114, 140),
    "CZCE": (115, 141),
    "INE": (142, 163),
    "CFFEX": (220, 221),
    "GFEX": (225, 226),
}

# Approximate exchange holidays (weekdays) around the listed contracts' lives.
HOLIDAYS = {
    datetime.date(2026, 1, 1), datetime.date(2026, 1, 2),
    *(datetime.date(2026, 2, d) for d in (16, 17, 18, 19, 20, 23)),
    datetime.date(2026, 4, 6),
    *(datetime.date(2026, 5, d) for d in (1, 4, 5)),
    datetime.date(2026, 6, 19), datetime.date(2026, 9, 25),
    *(datetime.date(2026, 10, d) for d in (1, 2, 5, 6, 7)),
    datetime.date(2027, 1, 1),
    *(datetime.date(2027, 2, d) for d in (8, 9, 10, 11, 12)),
    datetime.date(2027, 4, 5),
    *(datetime.date(2027, 5, d) for d in (3, 4, 5)),
    datetime.date(2027, 6, 9), datetime.date(2027, 9, 15),
    *(datetime.date(2027, 10, d) for d in (1, 4, 5, 6, 7)),
}

# Futures products, per exchange in sub-market order:
# product, name, tick, multiple, margin ratio, limit ratio, main-contract price,
# price change per month along the curve, open interest of the main contract,
# months as YYMM, main month, second-main month,
# commission (open, close, close today, by volume: 1 yuan per lot, 0 ratio of turnover).
FUTURES = {
    "SHFE": [
        ("cu", "沪铜", "10", 5, "0.09", "0.07", 86000, 0.001, 210000,
         [2701, 2702, 2703, 2704, 2705, 2706, 2707, 2708], 2702, 2703, ("0.00005", "0.00005", "0.0001", 0)),
        ("al", "沪铝", "5", 5, "0.09", "0.07", 21000, -0.001, 260000,
         [2701, 2702, 2703, 2704, 2705, 2706], 2702, 2703, ("3", "3", "0", 1)),
        ("zn", "沪锌", "5", 5, "0.09", "0.07", 23500, -0.002, 120000,
         [2701, 2702, 2703, 2704, 2705], 2702, 2703, ("3", "3", "0", 1)),
        ("ni", "沪镍", "10", 1, "0.12", "0.08", 128000, 0.002, 140000,
         [2701, 2702, 2703, 2704, 2705, 2706], 2702, 2703, ("3", "3", "3", 1)),
        ("au", "沪金", "0.02", 1000, "0.12", "0.10", 960, 0.0015, 190000,
         [2702, 2704, 2706, 2708, 2710], 2702, 2704, ("10", "10", "0", 1)),
        ("ag", "沪银", "1", 15, "0.13", "0.10", 11800, 0.0015, 420000,
         [2701, 2702, 2703, 2704, 2706, 2708], 2702, 2706, ("0.00005", "0.00005", "0.00005", 0)),
        ("rb", "螺纹", "1", 10, "0.07", "0.06", 3150, 0.002, 1800000,
         [2701, 2702, 2703, 2704, 2705, 2710], 2705, 2710, ("0.0001", "0.0001", "0.0001", 0)),
        ("hc", "热卷", "1", 10, "0.07", "0.06", 3300, 0.001, 1200000,
         [2701, 2702, 2703, 2704, 2705, 2710], 2705, 2710, ("0.0001", "0.0001", "0.0001", 0)),
        ("ru", "橡胶", "5", 10, "0.08", "0.07", 15500, 0.002, 160000,
         [2701, 2703, 2704, 2705, 2709], 2705, 2709, ("3", "3", "3", 1)),
        ("bu", "沥青", "1", 10, "0.08", "0.07", 3300, -0.003, 450000,
         [2701, 2702, 2703, 2706, 2709], 2702, 2706, ("0.0001", "0.0001", "0.0001", 0)),
        ("fu", "燃油", "1", 10, "0.08", "0.07", 2900, -0.004, 380000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("0.00001", "0.00001", "0.00001", 0)),
        ("sp", "纸浆", "2", 10, "0.07", "0.06", 5400, 0.001, 260000,
         [2701, 2703, 2705, 2709], 2705, 2709, ("0.00005", "0.00005", "0", 0)),
    ],
    "INE": [
        ("sc", "原油", "0.1", 1000, "0.10", "0.08", 480, -0.005, 45000,
         [2701, 2702, 2703, 2704, 2705, 2706], 2702, 2703, ("20", "20", "0", 1)),
        ("lu", "低硫燃油", "1", 10, "0.10", "0.08", 3400, -0.004, 120000,
         [2701, 2702, 2703, 2704, 2705], 2703, 2704, ("0.00001", "0.00001", "0", 0)),
        ("nr", "20号胶", "5", 10, "0.08", "0.07", 12800, 0.002, 80000,
         [2701, 2702, 2703, 2704], 2702, 2703, ("0.00002", "0.00002", "0", 0)),
        ("bc", "国际铜", "10", 5, "0.10", "0.07", 77000, 0.001, 30000,
         [2701, 2702, 2703, 2704, 2705], 2702, 2703, ("0.00001", "0.00001", "0", 0)),
        ("ec", "集运欧线", "0.1", 50, "0.18", "0.16", 1800, -0.03, 60000,
         [2702, 2704, 2706, 2708, 2710], 2702, 2704, ("0.00005", "0.00005", "0.00015", 0)),
    ],
    "DCE": [
        ("m", "豆粕", "1", 10, "0.07", "0.06", 2950, 0.004, 2200000,
         [2701, 2703, 2705, 2707, 2708, 2709, 2711, 2712], 2705, 2709, ("1.5", "1.5", "1.5", 1)),
        ("y", "豆油", "2", 10, "0.07", "0.06", 8000, -0.003, 650000,
         [2701, 2703, 2705, 2707, 2709, 2711], 2705, 2709, ("2.5", "2.5", "2.5", 1)),
        ("p", "棕榈油", "2", 10, "0.08", "0.07", 8800, -0.005, 500000,
         [2701, 2702, 2703, 2704, 2705, 2706, 2709], 2705, 2709, ("2.5", "2.5", "2.5", 1)),
        ("a", "豆一", "1", 10, "0.07", "0.06", 4100, 0.002, 180000,
         [2701, 2703, 2705, 2707, 2709, 2711], 2705, 2703, ("2", "2", "2", 1)),
        ("c", "玉米", "1", 10, "0.06", "0.05", 2300, 0.003, 1300000,
         [2701, 2703, 2705, 2707, 2709, 2711], 2703, 2705, ("1.2", "1.2", "1.2", 1)),
        ("i", "铁矿石", "0.5", 100, "0.11", "0.09", 780, -0.008, 800000,
         [2701, 2702, 2703, 2704, 2705, 2706, 2709], 2705, 2709, ("0.0001", "0.0001", "0.0001", 0)),
        ("j", "焦炭", "0.5", 100, "0.12", "0.09", 1750, 0.003, 45000,
         [2701, 2703, 2705, 2709], 2705, 2709, ("0.0001", "0.0001", "0.00014", 0)),
        ("jm", "焦煤", "0.5", 60, "0.12", "0.09", 1150, 0.004, 550000,
         [2701, 2703, 2705, 2709], 2705, 2709, ("0.0001", "0.0001", "0.0003", 0)),
        ("pp", "聚丙烯", "1", 5, "0.07", "0.06", 7100, -0.002, 600000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("1", "1", "1", 1)),
        ("l", "塑料", "1", 5, "0.07", "0.06", 7300, -0.002, 550000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("1", "1", "1", 1)),
        ("v", "PVC", "1", 5, "0.07", "0.06", 4900, 0.003, 900000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("1", "1", "1", 1)),
        ("eg", "乙二醇", "1", 10, "0.08", "0.07", 4300, 0.002, 450000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("3", "3", "3", 1)),
    ],
    "CZCE": [
        ("SR", "白糖", "1", 10, "0.07", "0.06", 5600, -0.002, 450000,
         [2701, 2703, 2705, 2707, 2709, 2711], 2705, 2709, ("3", "3", "0", 1)),
        ("CF", "棉花", "5", 5, "0.07", "0.06", 14000, 0.001, 700000,
         [2701, 2703, 2705, 2707, 2709, 2711], 2705, 2709, ("4.3", "4.3", "0", 1)),
        ("TA", "PTA", "2", 5, "0.07", "0.06", 4800, -0.003, 1300000,
         [2701, 2702, 2703, 2704, 2705, 2706, 2709], 2705, 2709, ("3", "3", "0", 1)),
        ("MA", "甲醇", "1", 10, "0.08", "0.07", 2400, 0.002, 1000000,
         [2701, 2702, 2703, 2704, 2705, 2709], 2705, 2709, ("2", "2", "6", 1)),
        ("RM", "菜粕", "1", 10, "0.07", "0.06", 2500, -0.003, 600000,
         [2701, 2703, 2705, 2707, 2708, 2709, 2711], 2705, 2709, ("1.5", "1.5", "1.5", 1)),
        ("OI", "菜油", "1", 10, "0.08", "0.07", 9200, -0.002, 250000,
         [2701, 2703, 2705, 2707, 2709, 2711], 2705, 2709, ("2", "2", "2", 1)),
        ("FG", "玻璃", "1", 20, "0.09", "0.08", 1200, 0.006, 1100000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("6", "6", "6", 1)),
        ("SA", "纯碱", "1", 20, "0.09", "0.08", 1350, 0.005, 1200000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("3.5", "3.5", "3.5", 1)),
        ("AP", "苹果", "1", 10, "0.09", "0.08", 8200, -0.004, 160000,
         [2701, 2703, 2704, 2705, 2710], 2705, 2710, ("5", "5", "20", 1)),
        ("UR", "尿素", "1", 20, "0.08", "0.07", 1700, 0.003, 350000,
         [2701, 2702, 2703, 2705, 2709], 2705, 2709, ("5", "5", "5", 1)),
    ],
    "CFFEX": [
        ("IF", "沪深300股指", "0.2", 300, "0.12", "0.10", 4650, -0.002, 250000,
         [2612, 2701, 2703, 2706], 2701, 2612, ("0.000023", "0.000023", "0.00023", 0)),
        ("IH", "上证50股指", "0.2", 300, "0.12", "0.10", 3050, 0.001, 95000,
         [2612, 2701, 2703, 2706], 2701, 2612, ("0.000023", "0.000023", "0.00023", 0)),
        ("IC", "中证500股指", "0.2", 200, "0.14", "0.10", 7200, -0.006, 240000,
         [2612, 2701, 2703, 2706], 2701, 2612, ("0.000023", "0.000023", "0.00023", 0)),
        ("IM", "中证1000股指", "0.2", 200, "0.14", "0.10", 7500, -0.008, 300000,
         [2612, 2701, 2703, 2706], 2701, 2612, ("0.000023", "0.000023", "0.00023", 0)),
        ("T", "十年国债", "0.005", 10000, "0.02", "0.02", 108.5, -0.0005, 200000,
         [2703, 2706, 2709], 2703, 2706, ("3", "3", "0", 1)),
        ("TF", "五年国债", "0.005", 10000, "0.012", "0.012", 105.8, -0.0004, 150000,
         [2703, 2706, 2709], 2703, 2706, ("3", "3", "0", 1)),
        ("TS", "二年国债", "0.002", 20000, "0.005", "0.005", 102.4, -0.0002, 90000,
         [2703, 2706, 2709], 2703, 2706, ("3", "3", "0", 1)),
    ],
    "GFEX": [
        ("si", "工业硅", "5", 5, "0.09", "0.08", 9000, 0.003, 350000,
         [2701, 2702, 2703, 2704, 2705, 2706, 2707], 2705, 2702, ("0.0001", "0.0001", "0", 0)),
        ("lc", "碳酸锂", "20", 1, "0.10", "0.09", 76000, 0.002, 380000,
         [2701, 2702, 2703, 2705, 2707, 2709], 2705, 2707, ("0.00008", "0.00008", "0.00008", 0)),
    ],
}

# Units of the futures products: the unit a lot is counted in (the contract size is volume_multiple of it) and the
# unit prices are quoted in. Option products take their underlying's.
TON = ("吨", "元/吨")
INDEX = ("元/点", "指数点")
UNITS = {
    "cu": TON, "al": TON, "zn": TON, "ni": TON, "au": ("克", "元/克"), "ag": ("千克", "元/千克"), "rb": TON,
    "hc": TON, "ru": TON, "bu": TON, "fu": TON, "sp": TON,
    "sc": ("桶", "元/桶"), "lu": TON, "nr": TON, "bc": TON, "ec": INDEX,
    "m": TON, "y": TON, "p": TON, "a": TON, "c": TON, "i": TON, "j": TON, "jm": TON, "pp": TON, "l": TON, "v": TON,
    "eg": TON,
    "SR": TON, "CF": TON, "TA": TON, "MA": TON, "RM": TON, "OI": TON, "FG": TON, "SA": TON, "AP": TON, "UR": TON,
    "IF": INDEX, "IH": INDEX, "IC": INDEX, "IM": INDEX, "T": ("元", "百元净价"), "TF": ("元", "百元净价"),
    "TS": ("元", "百元净价"),
    "si": TON, "lc": TON,
}

# Option products: underlying product, option name prefix (None: the underlying's name), tick,
# volume multiple, strike interval, strikes on each side of the money, volatility, underlying months,
# commission per lot (open, close, close today).
OPTIONS = [
    ("SHFE", "cu", None, "1", 5, 2000, 2, 0.16, [2702, 2703], ("5", "5", "0")),
    ("SHFE", "au", None, "0.02", 1000, 8, 2, 0.20, [2702, 2704], ("2", "2", "0")),
    ("INE", "sc", None, "0.05", 1000, 10, 2, 0.32, [2702], ("10", "10", "0")),
    ("DCE", "m", None, "0.5", 10, 50, 2, 0.18, [2703, 2705], ("1", "1", "1")),
    ("DCE", "i", None, "0.1", 100, 10, 2, 0.28, [2705], ("2", "2", "2")),
    ("CZCE", "SR", None, "0.5", 10, 100, 2, 0.14, [2703, 2705], ("1.5", "1.5", "0")),
    ("CZCE", "TA", None, "0.5", 5, 50, 2, 0.20, [2705], ("0.5", "0.5", "0")),
    ("CFFEX", "IF", "沪深300", "0.2", 100, 50, 3, 0.18, [2701, 2703], ("15", "15", "15")),
    ("GFEX", "si", None, "1", 5, 100, 2, 0.25, [2705], ("2", "2", "0")),
]

# Rows the terminal's dictionary carries that the system must not load (kind, rank and
# "连续" filters): market, underlying product, code, name, kind, rank.
FILTERED = [
    (220, "IF", "IF00", "沪深300连续", 1, 0),
    (220, "IH", "IH00", "上证50连续", 1, 0),
    (113, "cu", "cu888", "沪铜指数", 2, 0),
    (114, "m", "m9999", "豆粕主连", 1, 3),
]

# The lots of one limit order, largest and smallest, from the exchanges' contract rules: SHFE and INE take 500 lots
# (cu, al, zn, rb ... sc), DCE and CZCE 1000 (WH is stated at 1000), CFFEX 20 for the stock index futures and options
# (IF, IH, IC, IM, IO) and 50 for the treasury futures. GFEX, and every exchange's options outside CFFEX, take the stated
# default of their exchange where no figure of the product was found: GFEX 1000, SHFE/INE options 100, DCE and CZCE
# options 1000, GFEX options 1000. The smallest is one lot everywhere.
LIMIT_ORDER_LOTS = {"SHFE": 500, "INE": 500, "DCE": 1000, "CZCE": 1000, "CFFEX": 20, "GFEX": 1000}
OPTION_LIMIT_ORDER_LOTS = {"SHFE": 100, "INE": 100, "DCE": 1000, "CZCE": 1000, "CFFEX": 20, "GFEX": 1000}
PRODUCT_LIMIT_ORDER_LOTS = {"T": 50, "TF": 50, "TS": 50}
MIN_LIMIT_ORDER_LOTS = 1


def limit_order_lots(exchange, product, option):
    table = OPTION_LIMIT_ORDER_LOTS if option else LIMIT_ORDER_LOTS
    return [PRODUCT_LIMIT_ORDER_LOTS.get(product, table[exchange]), MIN_LIMIT_ORDER_LOTS]


PRODUCT_HEADER = ["market", "submarket", "exchange", "product_id", "option_call_product_id", "option_put_product_id",
                  "product_name", "price_tick", "decimals", "volume_multiple", "long_margin_ratio",
                  "short_margin_ratio", "limit_ratio", "open_commission", "close_commission",
                  "close_today_commission", "commission_by_volume", "max_limit_order_volume",
                  "min_limit_order_volume"]
UNIT_HEADER = ["market", "submarket", "measurement_unit", "quote_unit"]
CONTRACT_HEADER = ["market", "submarket", "exchange", "product_id", "ctp_code", "dict_code", "name", "pinyin", "kind",
                   "rank", "product_class", "underlying", "option_type", "strike", "pre_settlement", "pre_close",
                   "pre_open_interest", "open_date", "expire_date"]

# GB2312 first-level initials: area-position code where each letter starts.
PINYIN_BOUNDARIES = [
    (1601, "A"), (1637, "B"), (1833, "C"), (2078, "D"), (2274, "E"), (2302, "F"), (2433, "G"),
    (2594, "H"), (2787, "J"), (3106, "K"), (3212, "L"), (3472, "M"), (3635, "N"), (3722, "O"),
    (3730, "P"), (3858, "Q"), (4027, "R"), (4086, "S"), (4390, "T"), (4558, "W"), (4684, "X"),
    (4925, "Y"), (5249, "Z"),
]
# The second-level characters used in the names.
PINYIN_SECOND_LEVEL = {"榈": "L", "锂": "L"}


def pinyin_initials(name):
    text = name.replace(" ", "")
    for phrase, initials in (("银行", "YH"), ("行业", "HY"), ("重庆", "CQ"), ("西藏", "XZ")):
        text = text.replace(phrase, initials)
    raw = text.encode("gbk")
    second_level = {ch.encode("gbk"): letter for ch, letter in PINYIN_SECOND_LEVEL.items()}
    out = bytearray()
    i = 0
    while i < len(raw):
        c = raw[i]
        d = raw[i + 1] if i + 1 < len(raw) else 0
        if c < 0xA1 or d < 0xA1:
            out.append(c)
            i += 1
            continue
        q = (c - 0xA0) * 100 + (d - 0xA0)
        if 1601 <= q <= 5589:
            out += [letter for start, letter in PINYIN_BOUNDARIES if start <= q][-1].encode()
        elif 0 <= (c - 0xD8) * 94 + (d - 0xA1) <= 3007:
            if raw[i:i + 2] not in second_level:
                raise ValueError(f"no initial for second-level character in {name!r}")
            out += second_level[raw[i:i + 2]].encode()
        else:
            out += raw[i:i + 2]
        i += 2
    return out.decode("gbk")


def is_business_day(day):
    return day.weekday() < 5 and day not in HOLIDAYS


def business_days(year, month):
    last = calendar.monthrange(year, month)[1]
    days = (datetime.date(year, month, d) for d in range(1, last + 1))
    return [d for d in days if is_business_day(d)]


def on_or_after(day):
    while not is_business_day(day):
        day += datetime.timedelta(days=1)
    return day


def nth_weekday(year, month, weekday, n):
    first = datetime.date(year, month, 1)
    return first + datetime.timedelta(days=(weekday - first.weekday()) % 7 + 7 * (n - 1))


def month_before(year, month, count=1):
    index = year * 12 + month - 1 - count
    return index // 12, index % 12 + 1


def yymm_date(yymm):
    return 2000 + yymm // 100, yymm % 100


def futures_expiry(exchange, product, yymm):
    year, month = yymm_date(yymm)
    if product == "sc":
        return business_days(*month_before(year, month))[-1]
    if product == "ec":
        last = datetime.date(year, month, calendar.monthrange(year, month)[1])
        return on_or_after(last - datetime.timedelta(days=last.weekday()))
    if exchange in ("SHFE", "INE"):
        return on_or_after(datetime.date(year, month, 15))
    if exchange == "CFFEX":
        return on_or_after(nth_weekday(year, month, 4, 2 if product.startswith("T") else 3))
    return business_days(year, month)[9]


def option_expiry(exchange, yymm):
    year, month = yymm_date(yymm)
    before = month_before(year, month)
    if exchange in ("SHFE", "INE"):
        return business_days(*before)[-6]
    if exchange == "DCE":
        return business_days(*before)[11]
    if exchange == "CZCE":
        return [d for d in business_days(*before) if d.day <= 15][-3]
    if exchange == "GFEX":
        return business_days(*before)[4]
    return futures_expiry(exchange, "IF", yymm)


def listing_date(expiry, months_before):
    """The business day after the same date months_before earlier, when the series before it expired."""
    year, month = month_before(expiry.year, expiry.month, months_before)
    day = datetime.date(year, month, min(expiry.day, calendar.monthrange(year, month)[1]))
    return on_or_after(day + datetime.timedelta(days=1))


def months_ahead(yymm):
    year, month = yymm_date(yymm)
    return (year - TODAY.year) * 12 + month - TODAY.month


def on_grid(value, tick):
    return (Decimal(repr(value)) / tick).quantize(Decimal(1), ROUND_HALF_EVEN) * tick


def text(value):
    if isinstance(value, Decimal):
        value = value.normalize()
        return format(value, "f")
    return str(value)


def decimals(tick):
    return max(0, -tick.normalize().as_tuple().exponent)


def normal_cdf(x):
    return 0.5 * (1 + math.erf(x / math.sqrt(2)))


def black76(forward, strike, years, vol, call, rate=0.015):
    """Option value on a futures price, so that the option settlements agree with their underlyings."""
    sd = vol * math.sqrt(years)
    d1 = (math.log(forward / strike) + sd * sd / 2) / sd
    d2 = d1 - sd
    if call:
        value = forward * normal_cdf(d1) - strike * normal_cdf(d2)
    else:
        value = strike * normal_cdf(-d2) - forward * normal_cdf(-d1)
    return math.exp(-rate * years) * value


def dict_to_ctp(market, code):
    """The dictionary's option-code conversion for DCE options."""
    if market != 140:
        return code
    match = re.fullmatch(r"([a-zA-z]+[0-9]+)([cp]+)([0-9]+)", code)
    if match:
        code = f"{match[1]}-{match[2]}-{match[3]}"
    if code.find("-c-") > 0:
        code = code.replace("-c-", "-C-", 1)
    elif code.find("-p-") > 0:
        code = code.replace("-p-", "-P-", 1)
    return code


def futures_code(exchange, product, yymm):
    if exchange == "CZCE":
        return f"{product}{yymm % 1000:03d}"
    return f"{product}{yymm}"


def option_codes(exchange, market, underlying_code, call, strike):
    letter = "C" if call else "P"
    if exchange == "DCE":
        dict_code = f"{underlying_code}{letter.lower()}{strike}"
        return dict_code, dict_to_ctp(market, dict_code)
    if exchange in ("CFFEX", "GFEX"):
        code = f"{underlying_code.replace('IF', 'IO')}-{letter}-{strike}"
    else:
        code = f"{underlying_code}{letter}{strike}"
    return code, code


def option_product_ids(exchange, product):
    if exchange == "CZCE":
        return product + "C", product + "P"
    if exchange == "CFFEX":
        return "IO", "IO"
    return product + "_o", product + "_o"


def build():
    rng = random.Random(20261216)
    products = []
    units = []
    contracts = []
    futures_by_code = {}
    submarkets = {}

    for exchange, rows in FUTURES.items():
        market = EXCHANGE_MARKETS[exchange][0]
        for sub, row in enumerate(rows, start=1):
            (product, name, tick, multiple, margin, limit, price, curve, main_oi,
             months, main, second, commission) = row
            tick = Decimal(tick)
            submarkets[product] = sub
            units.append([market, sub, *UNITS[product]])
            products.append([market, sub, exchange, product, "", "", name, tick, decimals(tick), multiple,
                             Decimal(margin), Decimal(margin), Decimal(limit), *map(Decimal, commission[:3]),
                             commission[3], *limit_order_lots(exchange, product, False)])
            main_ahead = months_ahead(main)
            for yymm in months:
                ahead = months_ahead(yymm)
                settle = on_grid(price * (1 + curve * (ahead - main_ahead)), tick)
                close = max(tick, settle + tick * rng.randint(-8, 8))
                rank = 1 if yymm == main else 2 if yymm == second else 0
                share = 1.0 if rank == 1 else 0.45 if rank == 2 else rng.uniform(0.02, 0.2)
                expiry = futures_expiry(exchange, product, yymm)
                code = futures_code(exchange, product, yymm)
                label = code[len(product):]
                futures_by_code[code] = (settle, expiry)
                contracts.append([market, sub, exchange, product, code, code, f"{name}{label}", KIND_CONTRACT,
                                  rank, "1", "", "", "", settle, close, int(main_oi * share),
                                  listing_date(expiry, 12 if exchange != "CFFEX" else 9), expiry])

    for (exchange, product, prefix, tick, multiple, interval, side, vol, months, commission) in OPTIONS:
        market = EXCHANGE_MARKETS[exchange][1]
        sub = submarkets[product]
        tick = Decimal(tick)
        futures = next(r for r in FUTURES[exchange] if r[0] == product)
        call_id, put_id = option_product_ids(exchange, product)
        option_name = prefix or futures[1]
        units.append([market, sub, *UNITS[product]])
        products.append([market, sub, exchange, call_id, call_id, put_id, f"{option_name}期权", tick, decimals(tick),
                         multiple, Decimal(0), Decimal(futures[4]), Decimal(futures[5]),
                         *map(Decimal, commission), 1, *limit_order_lots(exchange, product, True)])
        for yymm in months:
            underlying = futures_code(exchange, product, yymm)
            forward, underlying_expiry = futures_by_code[underlying]
            expiry = option_expiry(exchange, yymm)
            years = (expiry - TODAY).days / 365
            atm = int(round(float(forward) / interval)) * interval
            for strike in range(atm - side * interval, atm + (side + 1) * interval, interval):
                for call in (True, False):
                    dict_code, ctp_code = option_codes(exchange, market, underlying, call, strike)
                    value = black76(float(forward), strike, years, vol, call)
                    settle = max(tick, on_grid(value, tick))
                    close = max(tick, settle + tick * rng.randint(-3, 3))
                    money = abs(strike - atm) // interval
                    oi = int(futures[8] * 0.03 / (1 + money) * rng.uniform(0.6, 1.0))
                    month_label = underlying[len(product):]
                    letter = "购" if call else "沽"
                    if exchange == "CFFEX":
                        name = f"{option_name}{letter}{month_label}-{strike}"
                    else:
                        name = f"{option_name}{month_label}{letter}{strike}"
                    contracts.append([market, sub, exchange, call_id if call else put_id, ctp_code, dict_code,
                                      name, KIND_CONTRACT, 0, "2", underlying, 1 if call else 2, strike, settle,
                                      close, oi, max(listing_date(expiry, 5), listing_date(underlying_expiry, 12)),
                                      expiry])

    for market, product, code, name, kind, rank in FILTERED:
        exchange = next(e for e, m in EXCHANGE_MARKETS.items() if market in m)
        futures = next(r for r in FUTURES[exchange] if r[0] == product)
        main_code = futures_code(exchange, product, futures[10])
        settle, expiry = futures_by_code[main_code]
        contracts.append([market, submarkets[product], exchange, product, code, code, name, kind, rank, "1", "", "",
                          "", settle, settle, 0, listing_date(expiry, 12), expiry])

    for row in contracts:
        row.insert(7, pinyin_initials(row[6]))
    return products, units, contracts


def check(products, units, contracts):
    assert sorted((u[0], u[1]) for u in units) == sorted((p[0], p[1]) for p in products), "units of every product"
    ticks = {(p[0], p[1]): p[7] for p in products}
    assert len(ticks) == len(products), "duplicate (market, submarket)"
    codes = [c[4] for c in contracts]
    assert len(set(codes)) == len(codes), "duplicate ctp_code"
    dict_codes = [c[5] for c in contracts]
    assert len(set(dict_codes)) == len(dict_codes), "duplicate dict_code"
    for c in contracts:
        market, sub, ctp_code, dict_code, name = c[0], c[1], c[4], c[5], c[6]
        assert (market, sub) in ticks, f"{ctp_code}: no product row"
        assert len(name.encode("gbk")) <= MAX_NAME_BYTES, f"{name}: too long"
        assert len(ctp_code) < 31 and len(dict_code) < 32
        tick = ticks[(market, sub)]
        for price in (c[14], c[15]):
            assert price > 0 and price % tick == 0, f"{ctp_code}: {price} off the {tick} grid"
        assert dict_to_ctp(market, dict_code) == ctp_code
        assert c[17] < TODAY <= c[18], f"{ctp_code}: not trading on {TODAY}"
        assert is_business_day(c[17]) and is_business_day(c[18])
    for market, _ in EXCHANGE_MARKETS.values():  # one main and one second main per futures product
        for sub in {p[1] for p in products if p[0] == market}:
            ranks = sorted(c[9] for c in contracts if c[0] == market and c[1] == sub and c[8] == 1 and c[9] in (1, 2))
            assert ranks == [1, 2], f"market {market}/{sub}: ranks {ranks}"


def write(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(header)
        for row in rows:
            cells = [v.strftime("%Y%m%d") if isinstance(v, datetime.date) else text(v) for v in row]
            assert not any(ch in cell for cell in cells for ch in ',"\n'), cells
            writer.writerow(cells)


def main():
    products, units, contracts = build()
    check(products, units, contracts)
    write(os.path.join(OUT_DIR, "products.csv"), PRODUCT_HEADER, products)
    write(os.path.join(OUT_DIR, "product_units.csv"), UNIT_HEADER, units)
    write(os.path.join(OUT_DIR, "contracts.csv"), CONTRACT_HEADER, contracts)
    print(f"{len(products)} products, {len(contracts)} contracts")


if __name__ == "__main__":
    main()
