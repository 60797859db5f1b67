#include <gtest/gtest.h>

#include "game/tables/CSVReader.h"

namespace {
using Fields = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Fields fields;
};

class SplitCsvLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsvLine, GivesTheFields) { EXPECT_EQ(CSVReader::SplitCsvLine(GetParam().line), GetParam().fields); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCsvLine,
    ::testing::Values(
        // Plain comma split: empty fields count, an empty line is one empty field.
        SplitCase{"a,,b,", {"a", "", "b", ""}}, SplitCase{"", {""}}, SplitCase{"1,2,3", {"1", "2", "3"}},
        SplitCase{"a\\nb", {"a\nb"}}, SplitCase{" 12 ,x", {" 12 ", "x"}},
        // Quoted scan.
        SplitCase{"1,\"x,y\",3", {"1", "x,y", "3"}}, SplitCase{"\"a,b\",c", {"a,b", "c"}},
        SplitCase{"\"\"", {"\"\""}},                          // two quotes alone stay two quotes
        SplitCase{"\"a\"x,y", {"a", "x", "y"}},               // quoted field followed by text
        SplitCase{",\"a\"", {"", "a"}},                       // leading comma
        SplitCase{"\"a\"\"b\",c", {"a\"\"b", "c"}},           // a pair of quotes inside stays two quotes
        SplitCase{"\"x\\ny\",z", {"x\ny", "z"}},              // backslash-n in a quoted field
        SplitCase{"\"a\",", {"a", ""}},                       // trailing comma adds one empty field
        SplitCase{"a,\"b\",,", {"a", "b", "", ""}},
        SplitCase{"x\"y,z", {"x\"y", "z"}},                   // a quote inside an unquoted field
        SplitCase{"\"a\"\"", {"a", "\""}},                    // the last pair gives its quote back to close
        SplitCase{"\"abc", {"\"abc"}}));                      // no closing quote: an unquoted field
} // namespace
