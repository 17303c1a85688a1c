// The one reader of outside numbers and fields: each text, read as each type, gives one answer or
// one refusal that names its path, whichever reader of the game asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/OutsideValue.h"

namespace {

using eng::Json;

// The member "v" of {"v": TEXT} read as T: its value as JSON, or the refusal's line.
template <class T>
std::string readAs(const std::string& text) {
    // The text goes in as raw JSON, so 7 arrives as a number and "7" with its quotes as a string.
    // That difference is what many of the cases turn on.
    const Json object = Json::parse("{\"v\": " + text + "}");
    T out{};
    std::string error;
    // The word in front keeps a refusal apart from any value. The reader itself adds the member's
    // name to the path it is given, making /record/v.
    if (!eng::readMember(object, "v", out, error, "/record")) return "refused " + error;
    // Written back as JSON, the value shows its type: a double 7 prints as 7.0 and a text keeps
    // its quotes.
    return Json(out).dump();
}

TEST(OutsideValue, EachTextGivesOneAnswerForEachType) {
    struct Case {
        const char* text;
        // The expected line for each type, in the order the loop at the end asks for them.
        std::string asInt, asInt64, asDouble, asBool, asText;
    };
    // The rule is not symmetric. A text of plain digits is taken as a whole number, but not as a
    // double or a bool, and a number is never taken as a text. Whole numbers out of range are
    // refused, not wrapped or clamped: 2147483648 fails as int and passes as int64. 1e39 has no
    // fraction, yet it is refused as a whole number, and the message shows it as 1e+39, the parsed
    // value and not the text as typed.
    const Case cases[] = {
        {"7", "7", "7", "7.0", "refused /record/v: 7 is not true or false", "refused /record/v: 7 is not a text"},
        {R"("7")", "7", "7", "refused /record/v: \"7\" is not a number", "refused /record/v: \"7\" is not true or false",
         R"("7")"},
        {"-5", "-5", "-5", "-5.0", "refused /record/v: -5 is not true or false", "refused /record/v: -5 is not a text"},
        {R"("-5")", "-5", "-5", "refused /record/v: \"-5\" is not a number", "refused /record/v: \"-5\" is not true or false",
         R"("-5")"},
        {"18446744073709551615",
         "refused /record/v: 18446744073709551615 does not fit a whole number from -2147483648 to 2147483647",
         "refused /record/v: 18446744073709551615 does not fit a whole number from -9223372036854775808 to "
         "9223372036854775807",
         "1.8446744073709552e+19", "refused /record/v: 18446744073709551615 is not true or false",
         "refused /record/v: 18446744073709551615 is not a text"},
        {R"("18446744073709551615")",
         "refused /record/v: \"18446744073709551615\" does not fit a whole number from -2147483648 to 2147483647",
         "refused /record/v: \"18446744073709551615\" does not fit a whole number from -9223372036854775808 to "
         "9223372036854775807",
         "refused /record/v: \"18446744073709551615\" is not a number",
         "refused /record/v: \"18446744073709551615\" is not true or false", R"("18446744073709551615")"},
        {"2147483648", "refused /record/v: 2147483648 does not fit a whole number from -2147483648 to 2147483647", "2147483648",
         "2147483648.0", "refused /record/v: 2147483648 is not true or false", "refused /record/v: 2147483648 is not a text"},
        {"-2147483648", "-2147483648", "-2147483648", "-2147483648.0", "refused /record/v: -2147483648 is not true or false",
         "refused /record/v: -2147483648 is not a text"},
        {"2.5", "refused /record/v: 2.5 is not a whole number", "refused /record/v: 2.5 is not a whole number", "2.5",
         "refused /record/v: 2.5 is not true or false", "refused /record/v: 2.5 is not a text"},
        {"1e39", "refused /record/v: 1e+39 is not a whole number", "refused /record/v: 1e+39 is not a whole number", "1e+39",
         "refused /record/v: 1e+39 is not true or false", "refused /record/v: 1e+39 is not a text"},
        {R"("+7")", "refused /record/v: \"+7\" is not a whole number", "refused /record/v: \"+7\" is not a whole number",
         "refused /record/v: \"+7\" is not a number", "refused /record/v: \"+7\" is not true or false", R"("+7")"},
        {R"(" 7")", "refused /record/v: \" 7\" is not a whole number", "refused /record/v: \" 7\" is not a whole number",
         "refused /record/v: \" 7\" is not a number", "refused /record/v: \" 7\" is not true or false", R"(" 7")"},
        {R"("0x10")", "refused /record/v: \"0x10\" is not a whole number", "refused /record/v: \"0x10\" is not a whole number",
         "refused /record/v: \"0x10\" is not a number", "refused /record/v: \"0x10\" is not true or false", R"("0x10")"},
        {"true", "refused /record/v: true is not a whole number", "refused /record/v: true is not a whole number",
         "refused /record/v: true is not a number", "true", "refused /record/v: true is not a text"},
        {"null", "refused /record/v: null is not a whole number", "refused /record/v: null is not a whole number",
         "refused /record/v: null is not a number", "refused /record/v: null is not true or false",
         "refused /record/v: null is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes through all five types, so a change to one reader that alters
        // another's answer shows up here.
        EXPECT_EQ(readAs<int>(c.text), c.asInt);
        EXPECT_EQ(readAs<int64_t>(c.text), c.asInt64);
        EXPECT_EQ(readAs<double>(c.text), c.asDouble);
        EXPECT_EQ(readAs<bool>(c.text), c.asBool);
        EXPECT_EQ(readAs<std::string>(c.text), c.asText);
    }
}

// Where a list is refused, the path gets the element's index, counted from 0. The long text near
// the middle has 100 characters, of which the message may spend only 40 on quoting it.
TEST(OutsideValue, ListsNameTheElementAndPlainTextsReadAlike) {
    EXPECT_EQ(readAs<float>("1e39"), "refused /record/v: 1e+39 is out of range");  // past a float, not a double
    EXPECT_EQ(readAs<float>("0.5"), "0.5");
    // Elements follow the same rule as single members, so the text "2" counts as a whole number
    // inside a list too.
    EXPECT_EQ(readAs<std::vector<int>>(R"([1, "2", -3])"), "[1,2,-3]");
    // 4294967296 is 2 to the 32nd and would turn into 0 if it were simply cut to 32 bits; one such
    // element refuses the whole list.
    EXPECT_EQ(readAs<std::vector<int>>(R"([1, 2, 4294967296])"),
              "refused /record/v/2: 4294967296 does not fit a whole number from -2147483648 to 2147483647");
    EXPECT_EQ(readAs<std::vector<int>>("{}"), "refused /record/v: not a list");
    // The first element is fine, so the path has to point at index 1.
    EXPECT_EQ(readAs<std::vector<std::string>>(R"(["a", 1])"), "refused /record/v/1: 1 is not a text");
    // A refused text is cut short in the line.
    EXPECT_EQ(readAs<int>("\"" + std::string(100, 'x') + "\"").size(),
              std::string("refused /record/v: ").size() + 40 + std::string(" is not a whole number").size());
    // Absent: nothing read and nothing said.
    int kept = 3;
    std::string error;
    // An absent member also returns false. Only the error, left empty here, tells it from a
    // refusal, so callers have to look at both.
    EXPECT_FALSE(eng::readMember(Json::parse(R"({"w": 1})"), "v", kept, error));
    // The target keeps what it held, so a caller can put a default there before reading.
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(error, "");

    // Texts from headers, the SDK and the command line take the same rule.
    struct Text {
        const char* text;
        // Empty when the text must be refused.
        std::optional<int> value;
    };
    // The whole text has to be a number: a space after it, a plus sign or a lone minus refuses it.
    // Leading zeros are allowed and do not mean octal, so 007 is 7.
    const Text texts[] = {{"7", 7},
                          {"-5", -5},
                          {"18446744073709551615", std::nullopt},
                          {"2147483647", 2147483647},
                          {"2147483648", std::nullopt},
                          {"", std::nullopt},
                          {"-", std::nullopt},
                          {"+7", std::nullopt},
                          {"7 ", std::nullopt},
                          {"0x7", std::nullopt},
                          {"007", 7}};
    // Comparing the optionals covers both outcomes, a wrong value and a text taken or refused by
    // mistake.
    for (const Text& t : texts) EXPECT_EQ(eng::parseInt(t.text), t.value) << t.text;
    EXPECT_EQ(eng::parseInt("-5", 0), std::nullopt);  // below the caller's range
    // The 64-bit reader has its own limit: this is 2 to the 64th less one, which would come out as
    // -1 if it wrapped.
    EXPECT_EQ(eng::parseWhole("18446744073709551615"), std::nullopt);
    // The lowest value has no positive counterpart, so a parser that read the digits first and
    // negated them afterwards would overflow on it.
    EXPECT_EQ(eng::parseWhole("-9223372036854775808"), INT64_MIN);
}

}  // namespace
