// The table line splitter on any bytes.
#include <cstdint>
#include <string_view>

#include "game/tables/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = CSVReader::SplitCsvLine(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)fields;
    return 0;
}
