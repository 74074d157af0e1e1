// The one JSON reader of worlds and characters: parsing, the reading of one
// object, the numbers JSON lacks, and the text layout.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "world/JsonReader.h"

namespace {

// The message of reading `key` of `json` with `read`, or "" when accepted.
template <class F>
std::string Refusal(const char* json, F read) {
  // Parsing stands outside the try, so a text that ParseJsonText itself refuses leaves this helper
  // as an exception instead of coming back as a message. The JSON passed in has to parse; what is
  // tested here is the reading.
  const TJson document = ParseJsonText(json, "in.json");
  try {
    TJsonReader r(document, "in.json", "/At");
    read(r);
    // Done settles what a single read cannot know: which keys of the object were left unread. The
    // row with "Nmae" asks for "Name", gets past that read and is refused here. Without this call
    // a misspelt key would count as accepted.
    r.Done();
  } catch (const EWorldJsonError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonReader, RefusalsNameThePlaceAndWhatWasFound) {
  // A name's place in the list is its number: as an enumeration, Small is 0 and Medium-size is 1,
  // so 2 and -1 are refused. As flags the place is a bit, worth 1 and 2, so the known bits add up
  // to 3. From 6 that leaves 4, and from -1, taken as 32 unsigned bits, 4294967295 - 3 =
  // 4294967292.
  const TJsonNames sizes = {"Small", "Medium-size"};
  struct Case {
    const char* json;
    // A lambda converts to a plain function pointer only when it captures nothing, so the names
    // come in as a parameter.
    std::string (*read)(const char*, const TJsonNames&);
    const char* error;
  };
  using R = TJsonReader;
  // A place is the reader's starting place "/At" followed by the key or the array index, counted
  // from 0. As in a JSON Pointer, "~" within a key is written "~0" and "/" is written "~1": "a/b~"
  // becomes "a~1b~0" in the place, while the quoted key keeps its own spelling.
  const Case cases[] = {
      {R"({"K": "two"})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Int("K"); }); },
       "in.json: /At/K: expected a whole number, found a string"},
      {R"({"K": 1.5})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Int("K"); }); },
       "in.json: /At/K: expected a whole number, found a decimal number"},
      {R"({"K": 2147483648})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Int("K"); }); },
       "in.json: /At/K: number outside the 32-bit range"},
      {R"({"K": -2147483649})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Int("K"); }); },
       "in.json: /At/K: number outside the 32-bit range"},
      {R"({"K": 3})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Text("K"); }); },
       "in.json: /At/K: expected a string, found an integer"},
      {R"({"K": "\u4e2d"})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Text("K"); }); },
       "in.json: /At/K: a character Windows-1252 cannot hold"},
      {R"({"K": "NaN:zz"})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Real("K"); }); },
       "in.json: /At/K: expected a number, found a string"},
      {R"({"K": 1})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Bool("K"); }); },
       "in.json: /At/K: expected true or false, found an integer"},
      {R"({"K": "Huge"})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Enum("K", n); }); },
       "in.json: /At/K: unknown name \"Huge\" (expected \"Small\", \"Medium-size\")"},
      // A number no name stands for would be shown as another value.
      {R"({"K": 2})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Enum("K", n); }); },
       "in.json: /At/K: unknown value 2 (expected \"Small\", \"Medium-size\")"},
      {R"({"K": -1})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Enum("K", n); }); },
       "in.json: /At/K: unknown value -1 (expected \"Small\", \"Medium-size\")"},
      {R"({"K": ["Small", 6]})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Flags("K", n); }); },
       "in.json: /At/K/1: unknown flag bits 4 (expected \"Small\", \"Medium-size\")"},
      {R"({"K": [-1]})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Flags("K", n); }); },
       "in.json: /At/K/0: unknown flag bits 4294967292 (expected \"Small\", \"Medium-size\")"},
      {R"({"K": ["Small", true]})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Flags("K", n); }); },
       "in.json: /At/K/1: expected a flag name, found a boolean"},
      {R"({"K": {}})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Array("K"); }); },
       "in.json: /At/K: expected an array, found an object"},
      {R"({"K": [1, 2, 3]})",
       [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Table("K", 2); }); },
       "in.json: /At/K: more than 2 entries"},
      {R"({})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.RequiredText("Name"); }); },
       "in.json: /At: missing \"Name\""},
      {R"({"Nmae": "x"})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Text("Name"); }); },
       "in.json: /At/Nmae: unknown key \"Nmae\"; did you mean \"Name\"?"},
      {R"({"a/b~": 1})", [](const char* j, const TJsonNames&) { return Refusal(j, [](R&) {}); },
       "in.json: /At/a~1b~0: unknown key \"a/b~\""},
      // Accepted: the edges of the range, names and numbers for enumerations.
      {R"({"K": -2147483648, "L": 2147483647})",
       [](const char* j, const TJsonNames&) { return Refusal(j, [](R& r) { r.Int("K"), r.Int("L"); }); }, ""},
      {R"({"K": "Medium-size", "L": 0, "M": 1})",
       [](const char* j, const TJsonNames& n) {
         // The comma operator runs the three reads from left to right. All three keys must be
         // read, or Done would refuse the one left over.
         return Refusal(j, [&](R& r) { r.Enum("K", n), r.Enum("L", n), r.Enum("M", n); });
       },
       ""},
      {R"({"K": ["Small", 2, 3]})",
       [](const char* j, const TJsonNames& n) { return Refusal(j, [&](R& r) { r.Flags("K", n); }); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.json, sizes), c.error) << c.json;

  // The constructor itself refuses a value that is not an object, before any read, so the failure
  // below is reached only when it does not throw.
  const TJson notAnObject = TJson::array();
  try {
    TJsonReader r(notAnObject, "in.json", "/Feats/0");
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    EXPECT_STREQ(e.what(), "in.json: /Feats/0: expected an object, found an array");
  }
}

TEST(JsonReader, EveryDoubleSurvivesTheTextForm) {
  // These are the edges of the type: the sign of zero, the smallest denormal, and the infinities
  // and NaNs that JSON has no number for. The last two are NaNs built from their bits, because
  // sign and payload have to survive as well.
  const double values[] = {0.0,
                           -0.0,
                           0.1,
                           -1e300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::bit_cast<double>(0xffffffff00000000ull),
                           std::bit_cast<double>(0x7ff0000000000001ull)};
  for (double value : values) {
    TJson holder = TJson::object();
    holder["V"] = JsonNumber(value);
    const TJson read = ParseJsonText(JsonToText(holder), "in.json");
    TJsonReader r(read, "in.json", "");
    // The bits are compared because == would call -0.0 equal to 0.0 and a NaN unequal to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.Real("V")), std::bit_cast<std::uint64_t>(value)) << holder.dump();
  }
  // The usual quiet NaN is written as the bare word. One with other bits adds them as 16 hex
  // digits, from which the same NaN can be built again.
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(JsonNumber(std::bit_cast<double>(0xffffffff00000000ull)), "NaN:ffffffff00000000");
}

TEST(JsonReader, ParsingRefusesDuplicatesOverflowAndDepth) {
  struct Case {
    std::string json;
    const char* error;
  };
  // This is 101 arrays inside one another, one more than the limit of 100.
  const std::string deep = std::string(101, '[') + std::string(101, ']');
  const Case cases[] = {
      {R"({"A": [{"B": 1, "B": 2}]})", "in.json: /A/0/B: duplicate key \"B\""},
      {R"({"A": 1e999})", "in.json: number overflow parsing '1e999'"},
      {deep, "nested more than 100 levels deep"},
  };
  for (const Case& c : cases) {
    try {
      ParseJsonText(c.json, "in.json");
      ADD_FAILURE() << c.json << ": accepted";
    } catch (const EWorldJsonError& e) {
      // A part of the message is enough here: the row for depth, for one, leaves out the file
      // name.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  // A duplicate among many keys is found as well as among few.
  std::string wide = "{";
  // Keys k0 to k39 each leave a comma behind them, so the closing "k7" completes a well-formed
  // object of 41 members whose last key repeats the eighth.
  for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\": 0, ";
  wide += "\"k7\": 1}";
  EXPECT_THROW(ParseJsonText(wide, "in.json"), EWorldJsonError);
}

TEST(JsonReader, TheTextLayout) {
  const TJson document = ParseJsonText(R"({"A": [1, "x"], "B": {"C": [{"D": {}}], "E": []}})", "in.json");
  // An array of plain values stays on one line, while one that holds an object is opened with an
  // element to a line. Each level indents by two spaces, empty objects and arrays stay closed, and
  // the text ends with a newline.
  EXPECT_EQ(JsonToText(document),
            "{\n"
            "  \"A\": [1, \"x\"],\n"
            "  \"B\": {\n"
            "    \"C\": [\n"
            "      {\n"
            "        \"D\": {}\n"
            "      }\n"
            "    ],\n"
            "    \"E\": []\n"
            "  }\n"
            "}\n");
}

}  // namespace
