/*
 * Brings process-wide state back to a known start around each window test: init() resets it before
 * the test's own Init(), and cleanup() runs Cleanup() first, while the script and world still
 * stand.
 */
#include "support/GuiTest.h"

#include <QSettings>

#include "model/DNDRandom.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

void ResetGuiTestState(std::uint64_t seed) {
  Dialogs::ResetTestState();
  Dialogs::SetTestMode(true);
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.clear();
  settings.sync();
  ClearRandomScript();
  SeedRandom(seed);
}

TGuiTest::TGuiTest(std::uint64_t seed, TWorldReset world) : Seed(seed), WorldReset(world) {}

void TGuiTest::init() {
  ResetGuiTestState(Seed);
  if (WorldReset == TWorldReset::Emptied) World().Clear();
  Init();
}

void TGuiTest::cleanup() {
  Cleanup();
  ClearRandomScript();
  if (WorldReset == TWorldReset::Emptied) World().Clear();
}
