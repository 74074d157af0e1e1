#pragma once
// The one strict JSON reader and writer of worlds and characters: parsing
// that refuses duplicate keys, a reader of one object that refuses keys
// nobody asked for, the texts of numbers that JSON cannot hold, and the
// two-space layout both text forms are written in.
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using TJson = nlohmann::ordered_json;

// Input that cannot become a world or a character: the file, the place in it
// (a JSON pointer such as "/Feats/3/Points/ToHit/0", or empty) and what is wrong.
class EWorldJsonError : public std::runtime_error {
public:
  EWorldJsonError(const std::string& file, const std::string& place, const std::string& what);
  // The same error with the place written as `shownPlace` in the message
  // (a catalogue entry's index with its name: `/Classes/17 ("Witch")/HitDie`);
  // Place stays the JSON pointer.
  EWorldJsonError(const EWorldJsonError& error, const std::string& shownPlace);
  const std::string File;
  const std::string Place;
  const std::string What;
};

// Parses one JSON text: duplicate keys, numbers too large for a double and
// nesting deeper than any world or character needs are errors. The work
// grows in step with the text.
TJson ParseJsonText(const std::string& text, const std::string& fileName);

// Two-space indentation, an array of plain values on one line, a final newline.
std::string JsonToText(const TJson& document);

// A number as JSON: NaN and the infinities, which JSON lacks, as the texts
// "NaN", "Infinity" and "-Infinity"; a NaN other than the usual one as
// "NaN:" and its sixteen hex digits, so that a round trip keeps every bit.
TJson JsonNumber(double value);

// "a string", "an integer", ... for messages.
const char* JsonTypeName(const TJson& value);

// A key as it stands in a JSON pointer.
std::string JsonPointerKey(const std::string& key);

// Names of an enumeration by value, or of flag bits, lowest first.
using TJsonNames = std::vector<std::string>;
// `"A", "B", "C"`, for the message of a name that is none of them.
std::string JsonNameList(const TJsonNames& names);

// One JSON object being read. Every key asked for is remembered, and Done()
// refuses the rest, naming the closest known key.
class TJsonReader {
public:
  TJsonReader(const TJson& object, const std::string& file, std::string place);

  [[noreturn]] void FailAt(const std::string& place, const std::string& what) const;
  // At the place of `key` (of the object itself when empty).
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const;
  std::string At(const std::string& key) const;
  const std::string& FileName() const { return File; }
  const std::string& Place() const { return Where; }
  const TJson& Json() const { return J; }

  // The value of `key`, or nullptr; either way the key counts as known.
  const TJson* Find(const std::string& key);

  std::int32_t Int(const std::string& key, std::int32_t def = 0);
  double Real(const std::string& key, double def = 0.0);
  bool Bool(const std::string& key, bool def = false);
  std::string Text(const std::string& key, const std::string& def = std::string());
  std::string RequiredText(const std::string& key);
  // A name, or the number of one: a number no name stands for is refused.
  std::int32_t Enum(const std::string& key, const TJsonNames& names, std::int32_t def = 0);
  // An array of flag names and numbers; a number may hold named bits only.
  std::int32_t Flags(const std::string& key, const TJsonNames& names);
  // The array of `key`, or nullptr when absent.
  const TJson* Array(const std::string& key);
  // The same, an empty array when absent.
  const TJson& ArrayOrEmpty(const std::string& key);
  // An array of at most `most` entries.
  const TJson& Table(const std::string& key, std::size_t most);
  std::vector<std::string> Texts(const std::string& key);

  std::int32_t IntOf(const TJson& v, const std::string& place) const;
  double RealOf(const TJson& v, const std::string& place) const;
  std::string TextOf(const TJson& v, const std::string& place) const;
  std::int32_t EnumOf(const TJson& v, const std::string& place, const TJsonNames& names) const;

  void Done() const;

private:
  const TJson& J;
  std::string File;
  std::string Where;
  std::set<std::string> Used;
};

// Up to three names of `names` closest to `name` (letter case ignored), in
// their order; none when nothing is close.
std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& names);
