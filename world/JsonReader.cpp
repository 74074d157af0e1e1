/*
 * Parses JSON text into a document, reads its objects with checked types and ranges, and writes
 * documents back as text. ParseJsonText feeds the library's parser events to a builder that keeps
 * a stack of open containers and refuses duplicate keys and deep nesting. A TJsonReader then
 * covers one object: its getters note each key they are asked for, and Done refuses any key nobody
 * asked for, so it must come after the last getter. Failures are thrown as EWorldJsonError with
 * the file and, where known, the path inside the document.
 */
#include "world/JsonReader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>

#include "model/DNDText.h"

// An empty place drops out of the message with its colon: "a.json: /x/0: bad" becomes "a.json:
// bad".
EWorldJsonError::EWorldJsonError(const std::string& file, const std::string& place,
                                 const std::string& what)
    : std::runtime_error(file + (place.empty() ? std::string() : ": " + place) + ": " + what),
      File(file),
      Place(place),
      What(what) {}

// Only the message shows the new place; Place keeps the path of the first error.
EWorldJsonError::EWorldJsonError(const EWorldJsonError& error, const std::string& shownPlace)
    : std::runtime_error(error.File + (shownPlace.empty() ? std::string() : ": " + shownPlace) + ": " +
                         error.What),
      File(error.File),
      Place(error.Place),
      What(error.What) {}

// The words carry their article because they end messages such as "expected a string, found an
// array".
const char* JsonTypeName(const TJson& j) {
  switch (j.type()) {
    case TJson::value_t::null: return "null";
    case TJson::value_t::object: return "an object";
    case TJson::value_t::array: return "an array";
    case TJson::value_t::string: return "a string";
    case TJson::value_t::boolean: return "a boolean";
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned: return "an integer";
    case TJson::value_t::number_float: return "a decimal number";
    default: return "something else";
  }
}

// Escapes a key for use in a path, where "/" separates the steps. Working letter by letter keeps
// an escape from being escaped again: "a/b~c" becomes "a~1b~0c".
std::string JsonPointerKey(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string JsonNameList(const TJsonNames& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += '"' + names[i] + '"';
  }
  return out;
}

// JSON has no number for NaN or the infinities, so they become strings that RealOf turns back into
// the same values.
TJson JsonNumber(double value) {
  if (std::isnan(value)) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // The usual quiet NaN gets the short form; any other keeps its sign and payload as 16 hex
    // digits.
    if (bits == 0x7ff8000000000000ull) return "NaN";
    // "NaN:", 16 digits and the end mark need 21 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "NaN:%016llx", static_cast<unsigned long long>(bits));
    return text;
  }
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

// ---- parsing ---------------------------------------------------------------------------

namespace {

// Builds the document from the parser's events, refusing duplicate keys
// (the library would keep only one of them silently) and depths no world or
// character needs. Each value is put in place once, so the work grows in
// step with the text.
class TCheckedJsonBuilder {
public:
  // Both arguments are kept by reference and must outlive the builder.
  explicit TCheckedJsonBuilder(const std::string& file, TJson& root) : File(file), Root(root) {}

  bool null() { return Put(TJson(nullptr)); }
  bool boolean(bool v) { return Put(TJson(v)); }
  bool number_integer(TJson::number_integer_t v) { return Put(TJson(v)); }
  bool number_unsigned(TJson::number_unsigned_t v) { return Put(TJson(v)); }
  bool number_float(TJson::number_float_t v, const TJson::string_t& text) {
    // Refused here because an infinity could not be written back as a JSON number.
    if (!std::isfinite(v)) throw EWorldJsonError(File, Here(), "number overflow parsing '" + text + "'");
    return Put(TJson(v));
  }
  bool string(TJson::string_t& v) { return Put(TJson(std::move(v))); }
  bool binary(TJson::binary_t& v) { return Put(TJson::binary(v)); }
  bool start_object(std::size_t) { return Open(TJson::object(), false); }
  // A key arrives before its value. It is checked now, while its path can be named, and waits in
  // the frame until Place uses it.
  bool key(TJson::string_t& key) {
    TFrame& top = Frames.back();
    if (HasKey(top, key))
      throw EWorldJsonError(File, PathOfTop() + "/" + JsonPointerKey(key),
                            "duplicate key \"" + key + "\"");
    top.Key = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(TJson::array(), true); }
  bool end_array() { return Close(); }
  template <class E>
  bool parse_error(std::size_t, const std::string&, const E& error) {
    // Thrown with its own type, so that ParseJsonText catches it as a library exception.
    throw error;
  }

private:
  static constexpr std::size_t kMaxDepth = 100;
  // One open container. Value points into the parent's storage and stays valid because a parent
  // gains no member while a child is open; appending to a parent earlier would leave it dangling.
  struct TFrame {
    bool IsArray;
    TJson* Value;
    std::string Key;
    // The keys of a wide object, for a lookup that stays cheap.
    std::unique_ptr<std::unordered_set<std::string>> Keys;
  };
  using TMembers = std::vector<std::pair<const std::string, TJson>>;
  // The ordered map is a vector of pairs underneath. The cast reaches that vector, so that a
  // member can be appended without a search.
  static TMembers& Members(TJson& object) {
    return static_cast<TMembers&>(object.get_ref<TJson::object_t&>());
  }
  static bool HasKey(TFrame& frame, const std::string& key) {
    const TMembers& members = Members(*frame.Value);
    // Up to 15 members are searched one by one. From 16 on a set is filled from the members once,
    // and Place keeps it in step.
    if (!frame.Keys && members.size() < 16) {
      for (const auto& member : members)
        if (member.first == key) return true;
      return false;
    }
    if (!frame.Keys) {
      frame.Keys = std::make_unique<std::unordered_set<std::string>>();
      for (const auto& member : members) frame.Keys->insert(member.first);
    }
    return frame.Keys->count(key) != 0;
  }
  // The new value's place in its container, and the value in its place.
  TJson* Place(TJson&& value) {
    // With no container open, the value is the document itself.
    if (Frames.empty()) {
      Root = std::move(value);
      return &Root;
    }
    TFrame& top = Frames.back();
    if (top.IsArray) {
      top.Value->push_back(std::move(value));
      return &top.Value->back();
    }
    // Appended as it stands: the key was checked, and the ordered map's own
    // insert would search every key again.
    if (top.Keys) top.Keys->insert(top.Key);
    TMembers& members = Members(*top.Value);
    // Relies on key() having refused duplicates, as nothing is checked here.
    members.emplace_back(top.Key, std::move(value));
    return &members.back().second;
  }
  bool Put(TJson&& value) {
    Place(std::move(value));
    return true;
  }
  // A hundred containers may be open at once; the next one is refused.
  bool Open(TJson&& value, bool isArray) {
    // Copying and comparing JSON values recurses: refuse depths no world or character needs.
    if (Frames.size() >= kMaxDepth)
      throw EWorldJsonError(File, PathOfTop(), "nested more than " + std::to_string(kMaxDepth) +
                                                   " levels deep");
    // Placed first, since the frame must point at the value in its final place and not at the one
    // moved from.
    TJson* placed = Place(std::move(value));
    Frames.push_back({isArray, placed, {}, nullptr});
    return true;
  }
  bool Close() {
    // The container already sits in its parent, so only its frame goes.
    Frames.pop_back();
    return true;
  }
  // Where the value being read goes.
  std::string Here() const {
    // The value is not placed yet, so in an array its index is the present size. For a third
    // element in the first inner array of [[1, 2, ...]] this gives "/0/2".
    std::string path = PathOfTop();
    if (!Frames.empty())
      path += "/" + (Frames.back().IsArray ? std::to_string(Frames.back().Value->size())
                                           : JsonPointerKey(Frames.back().Key));
    return path;
  }
  // The place of the innermost open container.
  std::string PathOfTop() const {
    // The last frame is left out because its key or index names a child. An outer array has
    // already taken in the open container, hence the size less one. Writing i + 1 < size keeps an
    // empty stack from wrapping below zero.
    std::string path;
    for (std::size_t i = 0; i + 1 < Frames.size(); ++i)
      path += "/" + (Frames[i].IsArray ? std::to_string(Frames[i].Value->size() - 1)
                                       : JsonPointerKey(Frames[i].Key));
    return path;
  }
  const std::string& File;
  TJson& Root;
  std::vector<TFrame> Frames;
};

// Two-space indentation; an array of plain values stays on one line.
void PrettyPrint(const TJson& j, int indent, std::string& out) {
  // The padding of the closing bracket. The opening one follows whatever the caller has written on
  // the line, so it gets none.
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      // The key is dumped as a JSON string to get its quotes and escapes.
      out += pad + "  " + TJson(it.key()).dump() + ": ";
      PrettyPrint(*it, indent + 2, out);
    }
    out += "\n" + pad + "}";
  } else if (j.is_array()) {
    bool flat = true;
    // An empty array counts as flat and comes out as "[]".
    for (const TJson& e : j) flat = flat && !e.is_structured();
    if (flat) {
      out += "[";
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        out += j[i].dump();
      }
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ",\n";
      out += pad + "  ";
      PrettyPrint(j[i], indent + 2, out);
    }
    out += "\n" + pad + "]";
  } else {
    out += j.dump();
  }
}

}  // namespace

// The builder's own EWorldJsonError is no library exception, so it passes the catch below with its
// path intact.
TJson ParseJsonText(const std::string& text, const std::string& fileName) {
  TJson document;
  TCheckedJsonBuilder builder(fileName, document);
  try {
    TJson::sax_parse(text, &builder);
  } catch (const TJson::exception& e) {
    // Syntax errors and numbers too large for the parser alike.
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    const std::size_t cut = what.find("] ");
    // Skips the bracket and the blank; a message without them stays whole.
    if (cut != std::string::npos) what = what.substr(cut + 2);
    throw EWorldJsonError(fileName, "", what);
  }
  return document;
}

std::string JsonToText(const TJson& document) {
  std::string out;
  PrettyPrint(document, 0, out);
  out += "\n";
  return out;
}

// ---- reading one object -----------------------------------------------------------------

TJsonReader::TJsonReader(const TJson& object, const std::string& file, std::string place)
    : J(object), File(file), Where(std::move(place)) {
  // Checked once here, so the getters can look up keys without asking for the type again.
  if (!J.is_object()) FailAt(Where, std::string("expected an object, found ") + JsonTypeName(J));
}

// Throws on every call, which is why functions such as IntOf can end in it without returning a
// value.
void TJsonReader::FailAt(const std::string& place, const std::string& what) const {
  throw EWorldJsonError(File, place, what);
}

void TJsonReader::Fail(const std::string& key, const std::string& what) const { FailAt(At(key), what); }

// An empty key stands for the object itself.
std::string TJsonReader::At(const std::string& key) const {
  return key.empty() ? Where : Where + "/" + JsonPointerKey(key);
}

// The key is noted even when it is absent, so Done can offer it as a suggestion. A key holding
// null counts as present: the typed getters refuse it instead of taking their default.
const TJson* TJsonReader::Find(const std::string& key) {
  Used.insert(key);
  auto it = J.find(key);
  return it == J.end() ? nullptr : &*it;
}

std::int32_t TJsonReader::IntOf(const TJson& v, const std::string& place) const {
  // Must come before the signed test, which is also true for unsigned numbers. Read as signed,
  // 18446744073709551615 would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    const std::uint64_t x = v.get<std::uint64_t>();
    if (x <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      return static_cast<std::int32_t>(x);
  } else if (v.is_number_integer()) {
    const std::int64_t x = v.get<std::int64_t>();
    if (x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(x);
  } else {
    FailAt(place, std::string("expected a whole number, found ") + JsonTypeName(v));
  }
  // Reached by whole numbers that do not fit, such as 2147483648.
  FailAt(place, "number outside the 32-bit range");
}

double TJsonReader::RealOf(const TJson& v, const std::string& place) const {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::bit_cast<double>(0x7ff8000000000000ull);
    // Four letters and 16 digits make 20. With the digits checked, the conversion below can
    // neither fail nor overflow.
    if (s.size() == 20 && s.rfind("NaN:", 0) == 0 &&
        s.find_first_not_of("0123456789abcdef", 4) == std::string::npos) {
      const double x = std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(s.substr(4), nullptr, 16)));
      // Digits that spell an ordinary number are refused: "NaN:3ff0000000000000" is 1.0 and falls
      // through to the failure.
      if (std::isnan(x)) return x;
    }
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  FailAt(place, std::string("expected a number, found ") + JsonTypeName(v));
}

std::string TJsonReader::TextOf(const TJson& v, const std::string& place) const {
  if (!v.is_string()) FailAt(place, std::string("expected a string, found ") + JsonTypeName(v));
  bool lossy = false;
  std::string out = Utf8ToCp1252(v.get_ref<const std::string&>(), &lossy);
  // Refused rather than stored with a substitute, so no text changes unnoticed.
  if (lossy) FailAt(place, "a character Windows-1252 cannot hold");
  return out;
}

// A name's position in the list is its value, so the order of `names` must match the numbers in
// use. Letter case counts.
std::int32_t TJsonReader::EnumOf(const TJson& v, const std::string& place, const TJsonNames& names) const {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (s == names[i]) return static_cast<std::int32_t>(i);
    FailAt(place, "unknown name \"" + s + "\" (expected " + JsonNameList(names) + ")");
  }
  if (v.is_number_integer()) {
    // A number none of the names stands for would be written, and then
    // shown as another value or not at all.
    const std::int32_t n = IntOf(v, place);
    // With three names, 0 to 2 pass and 3 is refused. The sign is tested first because a negative
    // number cast to an unsigned size would be huge.
    if (n < 0 || static_cast<std::size_t>(n) >= names.size())
      FailAt(place, "unknown value " + std::to_string(n) + " (expected " + JsonNameList(names) + ")");
    return n;
  }
  FailAt(place, std::string("expected a name, found ") + JsonTypeName(v));
}

std::int32_t TJsonReader::Int(const std::string& key, std::int32_t def) {
  const TJson* v = Find(key);
  return v ? IntOf(*v, At(key)) : def;
}

double TJsonReader::Real(const std::string& key, double def) {
  const TJson* v = Find(key);
  return v ? RealOf(*v, At(key)) : def;
}

bool TJsonReader::Bool(const std::string& key, bool def) {
  const TJson* v = Find(key);
  if (!v) return def;
  if (!v->is_boolean()) Fail(key, std::string("expected true or false, found ") + JsonTypeName(*v));
  return v->get<bool>();
}

std::string TJsonReader::Text(const std::string& key, const std::string& def) {
  const TJson* v = Find(key);
  return v ? TextOf(*v, At(key)) : def;
}

std::string TJsonReader::RequiredText(const std::string& key) {
  const TJson* v = Find(key);
  // The path is that of the object, as there is no member to point at.
  if (!v) FailAt(Where, "missing \"" + key + "\"");
  return TextOf(*v, At(key));
}

std::int32_t TJsonReader::Enum(const std::string& key, const TJsonNames& names, std::int32_t def) {
  const TJson* v = Find(key);
  return v ? EnumOf(*v, At(key), names) : def;
}

// Name number i stands for bit i: of "A", "B" and "C", the array ["A", "C"] gives 1 | 4 = 5.
// Numbers may be mixed in with names, and repeats change nothing. An absent key gives 0.
std::int32_t TJsonReader::Flags(const std::string& key, const TJsonNames& names) {
  const TJson* a = Array(key);
  if (!a) return 0;
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < a->size(); ++i) {
    const TJson& v = (*a)[i];
    const std::string place = At(key) + "/" + std::to_string(i);
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      const auto found = std::find(names.begin(), names.end(), s);
      if (found == names.end())
        FailAt(place, "unknown flag \"" + s + "\" (expected " + JsonNameList(names) + ")");
      // Holds for lists of at most 32 names, the width of the result.
      bits |= 1u << static_cast<unsigned>(found - names.begin());
    } else if (v.is_number_integer()) {
      const std::uint32_t given = static_cast<std::uint32_t>(IntOf(v, place));
      // Shifting by 32 is undefined, so a full list gets its mask directly. Three names give the
      // mask 7; a given 9 then leaves 8, which the message reports.
      const std::uint32_t named = names.size() >= 32 ? ~0u : (1u << names.size()) - 1;
      if (given & ~named)
        FailAt(place, "unknown flag bits " + std::to_string(given & ~named) + " (expected " + JsonNameList(names) +
                          ")");
      bits |= given;
    } else {
      FailAt(place, std::string("expected a flag name, found ") + JsonTypeName(v));
    }
  }
  return static_cast<std::int32_t>(bits);
}

// Answers null only for an absent key; anything present that is not an array is refused.
const TJson* TJsonReader::Array(const std::string& key) {
  const TJson* v = Find(key);
  if (v && !v->is_array()) Fail(key, std::string("expected an array, found ") + JsonTypeName(*v));
  return v;
}

const TJson& TJsonReader::ArrayOrEmpty(const std::string& key) {
  // Static, so that the reference handed out stays valid after the call.
  static const TJson kEmpty = TJson::array();
  const TJson* v = Array(key);
  return v ? *v : kEmpty;
}

const TJson& TJsonReader::Table(const std::string& key, std::size_t most) {
  const TJson& a = ArrayOrEmpty(key);
  // Exactly `most` entries still pass.
  if (a.size() > most) Fail(key, "more than " + std::to_string(most) + " entries");
  return a;
}

std::vector<std::string> TJsonReader::Texts(const std::string& key) {
  std::vector<std::string> out;
  const TJson& a = ArrayOrEmpty(key);
  out.reserve(a.size());
  // The index goes into the path, so a bad entry is named and not just its array.
  for (std::size_t i = 0; i < a.size(); ++i) out.push_back(TextOf(a[i], At(key) + "/" + std::to_string(i)));
  return out;
}

// Must follow every getter, since a key not yet asked for would be reported as unknown. It stops
// at the first such key.
void TJsonReader::Done() const {
  for (auto it = J.begin(); it != J.end(); ++it) {
    if (Used.count(it.key())) continue;
    // Every key this object knows has been asked for by now.
    std::string text = "unknown key \"" + it.key() + "\"";
    const std::vector<std::string> close =
        ClosestNames(it.key(), std::vector<std::string>(Used.begin(), Used.end()));
    if (!close.empty()) text += "; did you mean \"" + close[0] + "\"?";
    FailAt(At(it.key()), text);
  }
}

// ---- names close to a name -------------------------------------------------------------

namespace {
std::string Lowered(std::string text) {
  // The cast matters because tolower is undefined for negative values, which letters beyond ASCII
  // can be where char is signed.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Edits (insert, delete, change, swap two neighbours) between two texts.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // Three rows of the distance table are enough: row i - 2 for swaps, row i - 1, and the row being
  // filled.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Turning an empty text into the first j letters of b takes j inserts.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      // The cheapest of deleting a letter of a, inserting one of b, or changing one into the
      // other, which is free when they match.
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
      // Two neighbours the wrong way round cost one edit, not two: "form" to "from" is 1. The test
      // i > 1 also keeps `before` from being read until it holds a row.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Moves the rows on by one; the oldest ends up in `current` and is overwritten next.
    before.swap(previous);
    previous.swap(current);
  }
  // The last rotation left the final row here. For an empty a it is still the first row, giving
  // b's length.
  return previous[b.size()];
}
}  // namespace

// Answers up to three names that share the smallest distance, or none when all are too far off.
// For "skils", both "Skill" and "Skills" are one edit away and come back in list order.
std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& names) {
  const std::string wanted = Lowered(name);
  // About one slip in four letters still reads as the same word.
  const std::size_t allowed = std::max<std::size_t>(2, wanted.size() / 4);
  // Nothing farther than that is named ("Orc" is no slip for "Elf").
  std::size_t best = allowed;
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& candidate : names) {
    const std::string lower = Lowered(candidate);
    // A long list of names is cheap to skip by length alone.
    const std::size_t gap = lower.size() > wanted.size() ? lower.size() - wanted.size() : wanted.size() - lower.size();
    // The distance is never less than the difference in length, so such a name cannot reach the
    // best so far.
    if (gap > best || candidate.empty()) continue;
    const std::size_t d = EditDistance(wanted, lower);
    // A closer name throws out the farther ones found before it.
    if (d < best) {
      best = d;
      out.clear();
      seen.clear();
    }
    // Repeats are told apart in their own spelling, so two names that differ only in case may both
    // be listed.
    if (d == best && out.size() < 3 && seen.insert(candidate).second) out.push_back(candidate);
  }
  return out;
}
