/*
 * Loads a CSV text into row records and answers lookups by id. The first Instance() call runs
 * InitCSV, which feeds the preloaded bytes through CsvTextReader; Parse splits each line, and
 * ReadColumn converts the fields in the order of Derived::Columns(). A CsvLoadError ends the load
 * at the failing row, is logged with the last id and column reached, and leaves the rows before it
 * in the table.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "game/tables/CSVReader.h"
#include "game/tables/CsvField.h"
#include "game/tables/CsvItemMap.h"
#include "game/tables/CsvTableState.h"
#include "game/tables/CsvTextReader.h"

// One column of a table: its name and the row record's field it fills.
template <class Item, class M>
struct CsvColumn {
    const char* name;
    M Item::*field;
};

// The loader every table with rows by id shares. Derived names itself (TableName) and lists its
// columns in file order (Columns(), a tuple of CsvColumn, the first always nID).
template <class Derived, class ItemT>
class CsvTable : public CsvTableState<Derived> {
    using State = CsvTableState<Derived>;

public:
    using Item = ItemT;

    // The row whose id is nIndex, or null.
    const Item* GetItem(int nIndex) const { return m_kItems.find(nIndex); }
    // The rows in the order of the table text.
    const CsvItemMap<Item>& Items() const { return m_kItems; }
    int Count() const { return static_cast<int>(m_kItems.size()); }

    void InitCSV() {
        const std::string name = Derived::TableName;
        // Only logs, so that a preload that never ran is also reported below; the return for a
        // null asset comes after that check.
        if (!State::_asset)
            engine::Log::Error("_asset is null in InitCSV, the reason may be that CsvManager doesn't contain " + name);
        if (!State::IsLoaded) {
            engine::Log::Error(" This should never happen. The logic must be wrong, since CsvManager should stay in PreloadAssets.");
            return;
        }
        if (!State::_asset) return;
        m_kItems.clear();
        // Declared outside the try block so the handler can still name the row and column being
        // read.
        std::string idText, colName;
        try {
            CsvTextReader reader{std::span<const uint8_t>(*State::_asset)};
            Parse(reader, name, idText, colName);
        } catch (const CsvLoadError& e) {
            engine::Log::Error(name + " load failed");
            engine::Log::Error(e.what());
            engine::Log::Error("Error in " + name + " ID:" + idText + " colName:" + colName + " ");
        }
        // The bytes go after a failed load too, so the text isn't parsed a second time.
        State::_asset.reset();
    }

protected:
    // Accessor body: the row's field into out and true, or the field type's empty value and false.
    template <class M>
    bool GetField(int csvid, M Item::*field, M& out) const {
        if (const Item* item = m_kItems.find(csvid)) {
            out = item->*field;
            return true;
        }
        out = M{};
        return false;
    }

    CsvItemMap<Item> m_kItems;

private:
    void Parse(CsvTextReader& reader, const std::string& name, std::string& idText, std::string& colName) {
        std::string_view line;
        for (int i = 0; i < 3; ++i) reader.ReadLine(line);
        if (!reader.ReadLine(line)) throw CsvLoadError("The text ends before its column-count line (line 3).");
        const size_t expected = CSVReader::SplitCsvLine(line).size();
        constexpr auto columns = Derived::Columns();
        for (int lineNo = 4; reader.ReadLine(line); ++lineNo) {
            const std::vector<std::string> fields = CSVReader::SplitCsvLine(line);
            // A differing count is only logged. Surplus fields are ignored, and the load stops
            // only if a listed column has no field.
            if (fields.size() != expected)
                engine::Log::Error("ColumnNum is not equal in line " + std::to_string(lineNo) + " of " + name + ": " +
                                   std::to_string(fields.size()) + " != " + std::to_string(expected));
            auto item = std::make_unique<Item>();
            idText = fields[0];
            size_t k = 0;
            // The comma fold runs left to right, so k is 1 for nID, 2 for the next column, and so
            // on. The id is therefore set before the duplicate check.
            std::apply([&](const auto&... column) { (ReadColumn(fields, ++k, column, *item, lineNo, name, colName), ...); },
                       columns);
            if (m_kItems.contains(item->nID)) {
                engine::Log::Error("The id " + std::to_string(item->nID) + " is duplicated in " + name + ", line " +
                                   std::to_string(lineNo));
                throw CsvLoadError("An item with the same key has already been added. Key: " + std::to_string(item->nID));
            }
            // Copied first because building add's unique_ptr parameter may empty item before
            // item->nID is evaluated.
            const int id = item->nID;
            m_kItems.add(id, std::move(item));
        }
    }

    template <class M>
    static void ReadColumn(const std::vector<std::string>& fields, size_t k, const CsvColumn<Item, M>& column, Item& item,
                           int lineNo, const std::string& name, std::string& colName) {
        colName = column.name;
        if (fields.size() < k) {
            engine::Log::Error("Column is less than " + std::to_string(k) + " in Line " + std::to_string(lineNo) + " " + name);
            throw CsvLoadError("Field " + std::to_string(k - 1) + " of line " + std::to_string(lineNo) + " is missing.");
        }
        CsvField::Read(fields[k - 1], item.*column.field);
    }
};
