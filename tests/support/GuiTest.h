#pragma once
// The base of the window tests. Before each test function the dialogs are
// answered by the test again with nothing queued, the settings are empty,
// the random numbers start again from the test's seed without a script and,
// when the test asks for it, the world is empty; after each the script goes
// and such a world is emptied again. A test puts its own set-up in Init and
// Cleanup (not in init() and cleanup(), which would hide these).
#include <QObject>
#include <cstdint>

class TGuiTest : public QObject {
  Q_OBJECT
public:
  enum class TWorldReset {
    Kept,     // the world stays as the tests leave it (a window loads its own)
    Emptied,  // cleared before and after each test function
  };

protected:
  explicit TGuiTest(std::uint64_t seed = 1, TWorldReset world = TWorldReset::Kept);

  virtual void Init() {}
  virtual void Cleanup() {}

private slots:
  void init();
  void cleanup();

private:
  std::uint64_t Seed;
  TWorldReset WorldReset;
};

// The reset TGuiTest makes before each test function, for the few tests that
// need it in between.
void ResetGuiTestState(std::uint64_t seed);
