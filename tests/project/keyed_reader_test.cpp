/*
 * Checks the keyed readers on small in-memory streams, then checks the two number extractors
 * against the standard stream operator. The reader tests go through ThrownBy, which turns a
 * ParseInputException into its message so that a failure compares as a string. The extractor tests
 * pass each text to ExpectSameAsStream, which runs ExtractFrom once with the stream's own
 * extraction and once with the function under test. The two records must then agree in result,
 * value, stream state and unread text.
 */
#include "project/keyed_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

namespace ruvola {
namespace {

// A read that succeeds returns "nothing thrown", which matches no expected message, so a missing
// failure still fails the comparison. Exceptions of other types pass through to the test
// framework.
std::string ThrownBy(const std::function<void()>& read) {
    try {
        read();
    } catch (const ParseInputException& e) {
        return e.Message();
    }
    return "nothing thrown";
}

TEST(KeyedReader, KeysAreFoundInsideTheTextBeforeTheEqualsSign) {
    // The four reads share this stream and their order matters, since each starts where the one
    // before stopped. The blank lines and the word "stray" ahead of the first key must not prevent
    // a match.
    std::istringstream in("\r\n\r\nstray Number of output values=2\r\nOutput value=yes\r\n=42");
    EXPECT_EQ(ReadKeyedInt(in, "Number of output values"), 2);
    EXPECT_EQ(ReadKeyedLine(in, "Output value"), "yes");
    EXPECT_EQ(ReadKeyedInt(in, nullptr), 42);  // no key to check
    // The input is used up by now, so the message is about the end of input and does not name the
    // key.
    EXPECT_EQ(ThrownBy([&] { ReadKeyedInt(in, "x"); }), "Ran out of input.");
}

TEST(KeyedReader, FailuresNameTheKey) {
    const std::string error = "Parse error looking for 'Output value' header";
    struct Case {
        const char* text;
        bool line;  // ReadKeyedLine, else ReadKeyedInt
    };
    // In turn: a key one letter short, a value that is no number, a negative number read with the
    // third argument true, a key without an equals sign, and the short key again for the line
    // reader.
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
    // The key is present, but 200 spaces and its 12 letters put 212 characters before the equals
    // sign.
    EXPECT_EQ(ThrownBy([&] { ReadKeyedLine(longKey, "Output value"); }), error);
    std::istringstream longValue("Output value=" + std::string(200, 'y') + "\n");
    EXPECT_EQ(ThrownBy([&] { ReadKeyedLine(longValue, "Output value"); }), error);
    // Exactly 199 characters still pass, and the carriage return neither counts towards the limit
    // nor appears in the value.
    std::istringstream fits("Output value=" + std::string(199, 'y') + "\r\n");
    EXPECT_EQ(ReadKeyedLine(fits, "Output value"), std::string(199, 'y'));
}

TEST(KeyedReader, CountsMustFitInTheRestOfTheInput) {
    // The third text leaves 8 characters after its number, a space and seven digits, too few for
    // 11. The last number is one more than a 32-bit int can hold.
    for (const char* text : {"-1", "x", "11 0123456", "2147483648"}) {
        std::istringstream in(text);
        int n = 0;
        EXPECT_FALSE(ReadCount(in, n)) << text;
    }
    // After the number come a space and nine digits, so a count of 10 fits only because the space
    // counts too.
    std::istringstream in("10 123456789");
    int n = 0;
    EXPECT_TRUE(ReadCount(in, n));
    EXPECT_EQ(n, 10);
}

}  // namespace
}  // namespace ruvola

namespace ruvola {
namespace {

// What a formatted extraction left: the value, the stream state and the
// text still unread.
template <typename T>
struct Extraction {
    bool ok = false;
    T value{};
    // Includes the end-of-file bit, so a number that ends the text is told apart from one with
    // text after it.
    std::ios::iostate state{};
    std::string rest;
    bool operator==(const Extraction&) const = default;
};

template <typename T, typename Extract>
Extraction<T> ExtractFrom(const std::string& text, Extract extract) {
    std::istringstream in(text);
    Extraction<T> e;
    // On empty text the stream operator gives up before parsing and 77 stays, while on "abc" it
    // writes 0.
    e.value = static_cast<T>(77);  // shows whether a failure writes the value
    e.ok = extract(in, e.value);
    // The state has to be taken before clear() wipes it, and clear() has to come before getline,
    // which reads nothing from a failed stream.
    e.state = in.rdstate();
    in.clear();
    std::getline(in, e.rest, '\0');
    return e;
}

// ExtractInt and ExtractReal must do what "in >> value" does, character for
// character: the reader relies on where a number ends and on the stream's
// state after it.
void ExpectSameAsStream(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const auto streamInt =
        ExtractFrom<int>(text, [](std::istream& in, int& v) { return static_cast<bool>(in >> v); });
    const auto fastInt = ExtractFrom<int>(text, ExtractInt);
    // Fields are compared one by one so that a failure shows which of them differs.
    EXPECT_EQ(fastInt.ok, streamInt.ok);
    EXPECT_EQ(fastInt.value, streamInt.value);
    EXPECT_EQ(fastInt.state, streamInt.state);
    EXPECT_EQ(fastInt.rest, streamInt.rest);
    const auto streamReal = ExtractFrom<double>(
        text, [](std::istream& in, double& v) { return static_cast<bool>(in >> v); });
    const auto fastReal = ExtractFrom<double>(text, ExtractReal);
    EXPECT_EQ(fastReal.ok, streamReal.ok);
    // Exact equality, without tolerance: both ways must round to the same double.
    EXPECT_EQ(fastReal.value, streamReal.value);
    EXPECT_EQ(fastReal.state, streamReal.state);
    EXPECT_EQ(fastReal.rest, streamReal.rest);
}

TEST(KeyedReader, NumbersAreExtractedAsTheStreamExtractsThem) {
    // Each text is read as an int and as a double, so one entry can test two endings: "1.5" as an
    // int gives 1 and leaves ".5" unread. On overflow the stream stores the nearest limit and
    // fails, so the value must match there too.
    const char* const cases[] = {"12",
                                 " \t\r\n 12 rest",
                                 "-7 ",
                                 "+5",
                                 "007",
                                 "0x1F",
                                 "1.5",
                                 "1.",
                                 ".5",
                                 "-.5e1",
                                 "1e5",
                                 "1E+05",
                                 "1e-3x",
                                 "1e",
                                 "1e+",
                                 "1e5.5",
                                 "1.2.3",
                                 ".",
                                 "-",
                                 "+",
                                 "",
                                 "   ",
                                 "abc",
                                 "e5",
                                 ".e5",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483648",
                                 "-2147483649",
                                 "99999999999999999999",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "4.9406564584124654e-324",
                                 "123.45678901234567890123",
                                 "0.1 0.2",
                                 "3\r\n",
                                 "nan",
                                 "inf",
                                 "12-3",
                                 "1e5e5",
                                 "00000000000000000000000000000000000001.5"};
    for (const char* text : cases)
        ExpectSameAsStream(text);
}

TEST(KeyedReader, RandomNumberLikeTextIsExtractedAsTheStreamExtractsIt) {
    const std::string alphabet = " \t\n+-.eE0123456789x";
    // A fixed start value gives the same texts on each run, so a failure can be repeated.
    std::uint32_t state = 12345u;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Lengths cycle from 0 to 11, which makes 250 texts of each length, empty ones included.
        const int length = static_cast<int>(i % 12);
        for (int j = 0; j < length; ++j) {
            state = state * 1664525u + 1013904223u;
            // The upper half of the state picks the character because the low bits of a generator
            // that wraps at a power of two repeat after short cycles.
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        ExpectSameAsStream(text);
    }
}

}  // namespace
}  // namespace ruvola
