// Finding a resource in the bytes of an executable file, so a test can change
// a copy of the client where it matters and nowhere else. Only what the
// client's own resources need: a type given by name, an entry by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct FileRange {
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct NamedTypeResource {
    // The UTF-16 characters of the type's name in the root directory.
    FileRange typeNameCharacters;
    // The data of the first language of the entry.
    FileRange data;
};

// Looks up type typeName (ASCII letters compared without case, as the system
// does) and entry id. False if the file has no resource directory, the
// directory is damaged, or there is no such resource.
bool FindNamedTypeResource(const std::vector<unsigned char>& file, const std::string& typeName,
                           std::uint16_t id, NamedTypeResource& found);

}  // namespace e2e
