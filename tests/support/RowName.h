#pragma once

// A parameterised case named after its row: the row's `name` in words, made a test name by
// joining the words with underscores (a test name holds only letters, digits and underscores).

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace skz::test {

inline std::string TestNameOf(std::string_view words) {
    std::string name;
    bool gap = false;
    for (const char character : words) {
        if (std::isalnum(static_cast<unsigned char>(character)) != 0 &&
            static_cast<unsigned char>(character) < 0x80) {
            if (gap && !name.empty()) {
                name += '_';
            }
            name += character;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return TestNameOf(info.param.name);
    }
};

} // namespace skz::test
