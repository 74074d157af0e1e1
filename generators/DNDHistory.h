#pragma once
// A short random background story for the character being built: birth,
// region, upbringing, childhood, adulthood and friends. Words in square
// brackets stay in the text for the player to fill in by hand.
#include <string>

class THistory {
public:
  // The pronoun words as they stand in the text: "he"/"his"/"him",
  // "she"/"her"/"her" or "it" for all three.
  THistory(const std::string& name, const std::string& subjectPronoun,
           const std::string& possessivePronoun, const std::string& objectPronoun);
  // For a gender of the character: 0 male, 1 female, anything else neuter.
  static THistory ForGender(const std::string& name, int gender);

  // The six steps in order, each separated by one blank (an empty step
  // keeps its blank).
  std::string Generate();

  std::string BirthSentence();
  std::string RegionSentence();
  std::string UpbringingSentence();
  std::string ChildhoodSentence();
  std::string AdulthoodSentence();
  std::string FriendsSentence();

  // Fresh for every use.
  std::string RandomCreatureName();
  // A uniform pick among all races or skills of the loaded world;
  // "[Race]" or "[Skill]" when the world has none.
  std::string RandomRaceName();
  std::string RandomSkillName();
  std::string RandomMentor();
  std::string RandomAttitude();

  std::string Name;
  std::string NamePossessive;
  std::string SubjectPronoun;
  std::string PossessivePronoun;
  std::string ObjectPronoun;
  // The birth step may lose one parent; the upbringing names who is left.
  bool MotherAlive = true;
  bool FatherAlive = true;

private:
  std::string FamilySentence();
  std::string Apprenticeship();
  std::string Adventure();
  std::string Guild();
};
