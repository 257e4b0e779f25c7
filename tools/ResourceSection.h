// The resource section of a 32-bit PE file: its directory read into a tree
// (types, entries, languages, each with its data), and a file written anew
// with a rebuilt section. Every read is checked against the file's bytes,
// so any bytes give either a tree or a sentence saying what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A type or entry name: a number, or a UTF-16 text.
struct ResourceName {
    bool isText = false;
    std::uint16_t id = 0;
    std::u16string text;

    bool Is(std::uint16_t number) const { return !isText && id == number; }
    // ASCII letters compared without case, as the system looks up type names.
    bool Is(const char* name) const;
    std::string Describe() const;
};

struct ResourceLanguage {
    std::uint16_t language = 0;
    std::uint32_t codePage = 0;
    Bytes data;
};

struct ResourceEntry {
    ResourceName name;
    std::vector<ResourceLanguage> languages;
};

struct ResourceType {
    ResourceName type;
    std::vector<ResourceEntry> entries;
};

struct ResourceTree {
    std::vector<ResourceType> types;

    ResourceEntry* Find(const ResourceName& type, std::uint16_t id);
    const ResourceEntry* Find(const ResourceName& type, std::uint16_t id) const;
};

// Puts data at that type, id and language, in the place the directory's
// order calls for (named before numbered, names in upper case order,
// numbers ascending), replacing what was there.
void PutResource(ResourceTree& tree, const ResourceName& type, std::uint16_t id, std::uint16_t language,
                 const Bytes& data);
// Removes the entry in every language; a type left empty goes too.
void RemoveResource(ResourceTree& tree, const ResourceName& type, std::uint16_t id);

ResourceName NumberedType(std::uint16_t id);
ResourceName NamedType(const char* asciiName);

// Reads the resource directory that the file's data directory names: three
// levels, as the system requires, and each datum inside the section.
bool ReadResourceTree(const Bytes& file, ResourceTree& tree, std::string& problem);

// The section's bytes for the tree, placed at that relative virtual address:
// directories, data descriptions, names, then the data, 8-byte aligned.
Bytes BuildResourceSection(const ResourceTree& tree, std::uint32_t sectionAddress);

// A copy of the file whose resource section holds the tree. Only the tail of
// the file is rewritten, so the resource section must be the last section or
// be followed only by the base relocations, which move behind it (nothing
// refers to their place but their data directory). Anything behind the last
// section is dropped. False with problem saying why for any other layout.
bool ReplaceResourceSection(const Bytes& file, const ResourceTree& tree, Bytes& out, std::string& problem);

