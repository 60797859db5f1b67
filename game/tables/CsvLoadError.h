#pragma once
#include <stdexcept>

// A failure while reading a table text; it ends the table's load (never leaves the loader).
class CsvLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
