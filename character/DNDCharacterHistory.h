#pragma once
// Undo and redo of a character. Each state is the character's file bytes, so
// an undo gives back exactly what a save would have written then. A step
// keeps only the bytes that differ from its neighbour (one changed stretch
// between a common start and a common end), which keeps a step small even
// for a large character.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class TCharacterHistory {
public:
  // At least this many steps are kept while they fit in MaxBytes.
  static constexpr std::size_t MaxSteps = 500;
  static constexpr std::size_t MaxBytes = 64u * 1024u * 1024u;

  // Starts a fresh history at `bytes`; that state counts as saved when
  // `saved` is set (an opened file), else as unsaved (a new character).
  void Reset(std::string bytes, bool saved);

  // Moves to `bytes` as one step named `name`; the redo steps are dropped.
  // A step whose `mergeKey` is not empty and equals the previous step's
  // (and that could still be undone separately) is folded into it, so a run
  // of typing is one step. Returns false when nothing changed.
  bool Record(std::string bytes, const std::string& name, const std::string& mergeKey = {});
  // Ends a run of merging: the next Record starts a step of its own.
  void BreakMerge() { LastMergeKey.clear(); }

  bool CanUndo() const { return Position > 0; }
  bool CanRedo() const { return Position < Steps.size(); }
  // Names of the step that Undo or Redo would take back or bring back.
  const std::string& UndoName() const;
  const std::string& RedoName() const;
  // Goes one step back or forward; returns the bytes of the state reached.
  const std::string& Undo();
  const std::string& Redo();

  const std::string& Current() const { return State; }
  // The current state is the one last saved (or opened).
  void MarkSaved();
  bool AtSaved() const { return SavedAt == Serial; }

  std::size_t StepCount() const { return Steps.size(); }
  // Bytes held by the steps (their changed stretches and names).
  std::size_t StepBytes() const { return HeldBytes; }

private:
  struct TStep {
    std::string Name;
    std::size_t Offset = 0;  // where the changed stretch starts
    std::string Before;      // the stretch before the step
    std::string After;       // and after it
    std::uint64_t SerialBefore = 0;
    std::uint64_t SerialAfter = 0;
    std::size_t Cost() const { return Name.size() + Before.size() + After.size() + sizeof(TStep); }
  };
  static void Apply(std::string& state, std::size_t offset, const std::string& from,
                    const std::string& to);
  void DropOldest();

  std::string State;
  std::deque<TStep> Steps;
  std::size_t Position = 0;  // steps before it are done, from it on undone
  std::size_t HeldBytes = 0;
  std::uint64_t Serial = 0;      // names the current state
  std::uint64_t NextSerial = 1;
  std::uint64_t SavedAt = 0;     // the state last saved; never reached when 0 is gone
  std::string LastMergeKey;
};
