#pragma once
// A fixture for rules tests on the compiled core rules world: the world
// loaded afresh for each test, and a character built from a race, classes
// with their levels and six base scores.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

inline constexpr const char* kCoreRulesWorld = TEST_BIN_DIR "/campaigns/corerules.tw3";

struct ClassLevels {
  const char* name;
  int level;
};

// Abilities in the order STR, DEX, CON, INT, WIS, CHA.
using Scores = std::array<int, 6>;
inline constexpr Scores kTens{10, 10, 10, 10, 10, 10};

class CoreRulesCharacterTest : public ::testing::Test {
protected:
  explicit CoreRulesCharacterTest(std::uint64_t seed) : Seed(seed) {}

  void SetUp() override {
    SeedRandom(Seed);
    World().Clear();
    ASSERT_TRUE(World().LoadFromFile(kCoreRulesWorld)) << kCoreRulesWorld;
  }
  void TearDown() override { World().Clear(); }

  // Builds the character: race, classes in order with their levels, base scores.
  void Build(const std::string& race, const std::vector<ClassLevels>& classes,
             const Scores& scores = kTens) {
    hero.Reset();
    TBaseRace* r = World().FindRace(race);
    ASSERT_NE(r, nullptr) << race;
    hero.SetRace(r);
    TAbilities& a = hero.BaseEffects.Abilities;
    a.Strength = scores[0];
    a.Dexterity = scores[1];
    a.Constitution = scores[2];
    a.Intelligence = scores[3];
    a.Wisdom = scores[4];
    a.Charisma = scores[5];
    for (const ClassLevels& c : classes) {
      TBaseClass* cls = World().FindClass(c.name);
      ASSERT_NE(cls, nullptr) << c.name;
      hero.AddClass(cls)->SetLevel(c.level);
    }
    hero.Recalculate();
  }

  TTrainedClass* Trained(const std::string& name) { return hero.FindClass(World().FindClass(name)); }

  RecordingUserInterface ui;
  TCharacter hero;

private:
  std::uint64_t Seed;
};
