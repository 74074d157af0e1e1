/*
 * Keeps one full copy of the current state and a line of steps that each replace one stretch of
 * it, so moving back or forward rewrites only that stretch. Record compares the new bytes with the
 * current ones, drops undone steps, then either widens the last step or adds one; Undo and Redo
 * swap the stretch and move Position. Serial numbers name the states, so telling whether the
 * current one is saved needs no byte comparison.
 */
#include "character/DNDCharacterHistory.h"

#include <algorithm>

namespace {
const std::string NoName;
}

void TCharacterHistory::Reset(std::string bytes, bool saved) {
  State = std::move(bytes);
  Steps.clear();
  Position = 0;
  HeldBytes = 0;
  Serial = NextSerial++;
  // NextSerial starts at 1 and only rises, so 0 matches no state started here.
  SavedAt = saved ? Serial : 0;
  LastMergeKey.clear();
}

// `from` only gives the length to cut out; the state must hold those bytes at `offset`, so steps
// have to be applied in sequence.
void TCharacterHistory::Apply(std::string& state, std::size_t offset, const std::string& from,
                              const std::string& to) {
  state.replace(offset, from.size(), to);
}

bool TCharacterHistory::Record(std::string bytes, const std::string& name,
                               const std::string& mergeKey) {
  if (bytes == State) return false;
  // The redo branch is gone once something new happens.
  while (Steps.size() > Position) {
    HeldBytes -= Steps.back().Cost();
    Steps.pop_back();
  }
  const std::size_t common = std::min(State.size(), bytes.size());
  std::size_t start = 0;
  while (start < common && State[start] == bytes[start]) ++start;
  // The common end may not reach into the common start. From "aa" to "aaa" start is 2 and end
  // stays 0, giving an empty Before and "a" as After; overlapping counts would make the lengths
  // below wrap.
  std::size_t end = 0;
  while (end < common - start && State[State.size() - 1 - end] == bytes[bytes.size() - 1 - end]) ++end;

  // A state just saved is not merged away, since no step would then lead back to it.
  const bool merge = !mergeKey.empty() && mergeKey == LastMergeKey && !Steps.empty() &&
                     Steps.back().SerialAfter == Serial && SavedAt != Serial;
  if (merge) {
    // Fold into the previous step: undo it on the new bytes' terms by
    // widening its stretch to cover both changes.
    TStep& last = Steps.back();
    HeldBytes -= last.Cost();
    std::string before = State;
    Apply(before, last.Offset, last.After, last.Before);  // the state before the run
    const std::size_t c = std::min(before.size(), bytes.size());
    std::size_t s = 0;
    while (s < c && before[s] == bytes[s]) ++s;
    std::size_t e = 0;
    while (e < c - s && before[before.size() - 1 - e] == bytes[bytes.size() - 1 - e]) ++e;
    last.Offset = s;
    last.Before = before.substr(s, before.size() - s - e);
    last.After = bytes.substr(s, bytes.size() - s - e);
    last.Name = name;
    last.SerialAfter = NextSerial++;
    HeldBytes += last.Cost();
    Serial = last.SerialAfter;
    State = std::move(bytes);
    return true;
  }

  TStep step;
  step.Name = name;
  step.Offset = start;
  step.Before = State.substr(start, State.size() - start - end);
  step.After = bytes.substr(start, bytes.size() - start - end);
  step.SerialBefore = Serial;
  step.SerialAfter = NextSerial++;
  HeldBytes += step.Cost();
  Serial = step.SerialAfter;
  Steps.push_back(std::move(step));
  Position = Steps.size();
  State = std::move(bytes);
  LastMergeKey = mergeKey;
  while (Steps.size() > 1 && (Steps.size() > MaxSteps || HeldBytes > MaxBytes)) DropOldest();
  return true;
}

void TCharacterHistory::DropOldest() {
  HeldBytes -= Steps.front().Cost();
  Steps.pop_front();
  // Position counts from the front, so it moves down with the removed step.
  --Position;
}

const std::string& TCharacterHistory::UndoName() const {
  return CanUndo() ? Steps[Position - 1].Name : NoName;
}

const std::string& TCharacterHistory::RedoName() const {
  return CanRedo() ? Steps[Position].Name : NoName;
}

const std::string& TCharacterHistory::Undo() {
  if (CanUndo()) {
    const TStep& step = Steps[--Position];
    Apply(State, step.Offset, step.After, step.Before);
    Serial = step.SerialBefore;
  }
  LastMergeKey.clear();
  return State;
}

const std::string& TCharacterHistory::Redo() {
  if (CanRedo()) {
    const TStep& step = Steps[Position++];
    Apply(State, step.Offset, step.Before, step.After);
    Serial = step.SerialAfter;
  }
  LastMergeKey.clear();
  return State;
}

void TCharacterHistory::MarkSaved() {
  SavedAt = Serial;
  LastMergeKey.clear();
}
