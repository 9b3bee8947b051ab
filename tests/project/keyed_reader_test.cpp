#include "project/keyed_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace ruvola {
namespace {

std::string ThrownBy(const std::function<void()>& read) {
    try {
        read();
    } catch (const ParseInputException& e) {
        return e.Message();
    }
    return "nothing thrown";
}

TEST(KeyedReader, KeysAreFoundInsideTheTextBeforeTheEqualsSign) {
    std::istringstream in("\r\n\r\nstray Number of output values=2\r\nOutput value=yes\r\n=42");
    EXPECT_EQ(ReadKeyedInt(in, "Number of output values"), 2);
    EXPECT_EQ(ReadKeyedLine(in, "Output value"), "yes");
    EXPECT_EQ(ReadKeyedInt(in, nullptr), 42);  // no key to check
    EXPECT_EQ(ThrownBy([&] { ReadKeyedInt(in, "x"); }), "Ran out of input.");
}

TEST(KeyedReader, FailuresNameTheKey) {
    const std::string error = "Parse error looking for 'Output value' header";
    struct Case {
        const char* text;
        bool line;  // ReadKeyedLine, else ReadKeyedInt
    };
    for (const Case& c : {Case{"Output valu=1\n", false}, Case{"Output value=x\n", false},
                          Case{"Output value=-1\n", false}, Case{"Output value", true},
                          Case{"Output valu=yes\n", true}}) {
        std::istringstream in(c.text);
        EXPECT_EQ(ThrownBy([&] {
                      if (c.line) {
                          ReadKeyedLine(in, "Output value");
                      } else {
                          ReadKeyedInt(in, "Output value", true);
                      }
                  }),
                  error)
            << c.text;
    }
    // The line reader's limits: 199 characters of key text and of value.
    std::istringstream longKey(std::string(200, ' ') + "Output value=yes\n");
    EXPECT_EQ(ThrownBy([&] { ReadKeyedLine(longKey, "Output value"); }), error);
    std::istringstream longValue("Output value=" + std::string(200, 'y') + "\n");
    EXPECT_EQ(ThrownBy([&] { ReadKeyedLine(longValue, "Output value"); }), error);
    std::istringstream fits("Output value=" + std::string(199, 'y') + "\r\n");
    EXPECT_EQ(ReadKeyedLine(fits, "Output value"), std::string(199, 'y'));
}

TEST(KeyedReader, CountsMustFitInTheRestOfTheInput) {
    for (const char* text : {"-1", "x", "11 0123456", "2147483648"}) {
        std::istringstream in(text);
        int n = 0;
        EXPECT_FALSE(ReadCount(in, n)) << text;
    }
    std::istringstream in("10 123456789");
    int n = 0;
    EXPECT_TRUE(ReadCount(in, n));
    EXPECT_EQ(n, 10);
}

}  // namespace
}  // namespace ruvola
