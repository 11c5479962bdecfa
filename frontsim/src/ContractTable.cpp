#include "ContractTable.h"

#include "GbkText.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace frontsim {
namespace {

using Row = std::vector<std::string>;

struct Product {
    std::string exchangeId;
    std::string name;
    double priceTick = 0;
    int decimals = 0;
    int volumeMultiple = 0;
    double longMarginRatio = 0;
    double shortMarginRatio = 0;
    double limitRatio = 0;
    double openCommission = 0;
    double closeCommission = 0;
    double closeTodayCommission = 0;
    bool byVolume = true;
    int maxLimitOrderVolume = 0;
    int minLimitOrderVolume = 0;
};

Row SplitLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    Row cells;
    while (true) {
        const std::size_t comma = line.find(',');
        cells.emplace_back(line.substr(0, comma));
        if (comma == std::string_view::npos) {
            return cells;
        }
        line.remove_prefix(comma + 1);
    }
}

// The rows after the header, each with exactly the header's number of cells.
bool ReadRows(std::string_view csv, std::size_t columns, std::vector<Row>& rows, std::string& error, const char* file) {
    std::size_t lineNumber = 0;
    while (!csv.empty()) {
        const std::size_t end = csv.find('\n');
        const std::string_view line = csv.substr(0, end);
        csv = end == std::string_view::npos ? std::string_view() : csv.substr(end + 1);
        ++lineNumber;
        if (lineNumber == 1 || line.empty() || line == "\r") {
            continue;
        }
        Row cells = SplitLine(line);
        if (cells.size() != columns) {
            error = std::string(file) + " line " + std::to_string(lineNumber) + ": expected " +
                    std::to_string(columns) + " cells";
            return false;
        }
        rows.push_back(std::move(cells));
    }
    return true;
}

double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

int Whole(const std::string& text) {
    return std::atoi(text.c_str());
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string Key(const std::string& market, const std::string& submarket) {
    return market + "/" + submarket;
}

} // namespace

bool ContractTable::Load(const std::string& dataDir, std::string& error) {
    std::string products;
    std::string contracts;
    if (!ReadFile(dataDir + "\\products.csv", products) || !ReadFile(dataDir + "\\contracts.csv", contracts)) {
        error = "cannot read products.csv and contracts.csv in " + dataDir;
        return false;
    }
    return Parse(products, contracts, error);
}

bool ContractTable::Parse(std::string_view productsCsv, std::string_view contractsCsv, std::string& error) {
    std::vector<Row> productRows;
    std::vector<Row> contractRows;
    if (!ReadRows(productsCsv, 19, productRows, error, "products.csv") ||
        !ReadRows(contractsCsv, 19, contractRows, error, "contracts.csv")) {
        return false;
    }
    std::map<std::string, Product> products;
    for (const Row& r : productRows) {
        products[Key(r[0], r[1])] = Product{r[2],          Utf8ToGbk(r[6]), Number(r[7]),  Whole(r[8]),   Whole(r[9]),
                                            Number(r[10]), Number(r[11]),   Number(r[12]), Number(r[13]), Number(r[14]),
                                            Number(r[15]), r[16] == "1",    Whole(r[17]),  Whole(r[18])};
    }
    m_contracts.clear();
    m_byId.clear();
    for (const Row& r : contractRows) {
        const std::string& market = r[0];
        const std::string& name = r[6];
        const int kind = Whole(r[8]);
        const int rank = Whole(r[9]);
        if (kind != 1 || rank == 3 || rank == 4 || (market == "220" && name.find("连续") != std::string::npos)) {
            continue;
        }
        const auto product = products.find(Key(market, r[1]));
        if (product == products.end()) {
            error = "contracts.csv: " + r[4] + " has no product row";
            return false;
        }
        const Product& p = product->second;
        Contract c;
        c.exchangeId = r[2];
        c.productId = r[3];
        c.instrumentId = r[4];
        c.name = Utf8ToGbk(name);
        c.productName = p.name;
        c.productClass = Whole(r[10]);
        c.priceTick = p.priceTick;
        c.decimals = p.decimals;
        c.volumeMultiple = p.volumeMultiple;
        c.longMarginRatio = p.longMarginRatio;
        c.shortMarginRatio = p.shortMarginRatio;
        c.limitRatio = p.limitRatio;
        c.openCommission = p.openCommission;
        c.closeCommission = p.closeCommission;
        c.closeTodayCommission = p.closeTodayCommission;
        c.commissionByVolume = p.byVolume;
        c.maxLimitOrderVolume = p.maxLimitOrderVolume;
        c.minLimitOrderVolume = p.minLimitOrderVolume;
        c.underlying = r[11];
        c.optionType = Whole(r[12]);
        c.strike = Number(r[13]);
        c.preSettlement = Number(r[14]);
        c.preClose = Number(r[15]);
        c.preOpenInterest = Number(r[16]);
        c.openDate = r[17];
        c.expireDate = r[18];
        if (c.instrumentId.empty() || c.priceTick <= 0 || c.volumeMultiple <= 0 || c.preSettlement <= 0 ||
            c.minLimitOrderVolume < 1 || c.maxLimitOrderVolume < c.minLimitOrderVolume ||
            m_byId.count(c.instrumentId) != 0) {
            error = "contracts.csv: " + c.instrumentId +
                    " is empty, duplicated or has no tick, size, price or order size limits";
            return false;
        }
        m_contracts.push_back(std::move(c));
        m_byId.emplace(m_contracts.back().instrumentId, &m_contracts.back());
    }
    return true;
}

const Contract* ContractTable::Find(std::string_view instrumentId) const {
    const auto found = m_byId.find(std::string(instrumentId));
    return found == m_byId.end() ? nullptr : found->second;
}

} // namespace frontsim
