#pragma once
// The world as JSON (docs/world-format.md) and back, and the plain record
// reader the world tools use. Texts are UTF-8 in JSON and Windows-1252 in
// the world.
#include <string>
#include <vector>

#include "world/DNDWorld.h"
#include "world/JsonReader.h"

// The whole world; keys at their defaults are left out, catalogues in
// master-list order.
TJson WorldToJson(const TWorld& world);
// The same as text: two-space indentation and a final newline.
std::string WorldToJsonText(const TWorld& world);

// True when the entry's JSON form holds nothing but its name.
bool HoldsOnlyName(const TBaseSkill& skill);
bool HoldsOnlyName(const TBaseFeat& feat);

// One parsed JSON input file.
struct TWorldJsonSource {
  std::string FileName;
  TJson Document;
};

// Parses one JSON text; duplicate keys are errors.
TWorldJsonSource ParseWorldJson(const std::string& text, const std::string& fileName);
// A JSON file, or every *.json file directly in a folder in file-name order.
std::vector<TWorldJsonSource> ReadWorldJsonSources(const std::string& path);

// Fills an empty `world` from the sources, merged in their order: catalogue
// arrays are concatenated, campaign strings and groups come from whichever
// source has them (different values in two sources are an error). Every
// entry becomes its own master-list member, in order; a reference resolves
// to the first entry of that name, or, when the catalogue has none, to an
// object of that name outside the master lists (loading the saved world
// then gives it an empty entry, as for any world file).
void JsonToWorld(const std::vector<TWorldJsonSource>& sources, TWorld& world);

// The records of a world file exactly as stored: each section's entries
// become master-list members of `world` in file order, duplicates
// included, and nothing else is added. References inside the records
// resolve against a scratch world (only their names matter here). Raises
// EDNDFileError, EDNDReadError, or EWorldJsonError for a wrong magic string.
void ReadWorldFileRecords(const std::string& path, TWorld& world);
// The same for the sections after magic and version.
void ReadWorldRecords(TDNDStream& stream, TWorld& world);

// True when the file starts with the world file's magic string.
bool IsWorldFile(const std::string& path);

// The world of a tool's input: a world file (by its magic) read with
// ReadWorldFileRecords, else JSON (a file or a folder) built with JsonToWorld.
void ReadWorldInput(const std::string& path, TWorld& world);
