#pragma once
// Small helpers shared by the model tests.
#include <string>

#include "model/DNDClasses.h"
#include "model/DNDObjects.h"
#include "model/DNDStream.h"
#include "world/DNDWorld.h"

// Stands in for the character: the model sees a character only through
// these three answers.
class FakeCharacter : public TAffected {
public:
  ~FakeCharacter() override {
    Learned.FreeAll();
    Classes.FreeAll();
  }
  bool IsCharacter() const override { return true; }
  const TFeatList* CharacterLearnedFeats() const override { return &Learned; }
  const TClassList* CharacterClasses() const override { return &Classes; }

  TFeatList Learned;
  TClassList Classes;
};

// Writes an object's record and reads it back into `target` through a
// stream bound to `world`.
template <class Source, class Target>
void RoundTrip(const Source& source, Target& target, TWorld& world) {
  TDNDStream out;
  source.SaveToStream(out);
  TDNDStream in(out.Data(), "roundtrip");
  in.SetLookup(world);
  target.LoadFromStream(in);
  EXPECT_TRUE(in.AtEnd()) << "record not read to its end";
}

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}
