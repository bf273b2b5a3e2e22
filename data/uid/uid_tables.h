#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What is known about the standard's UIDs. The texts returned live as long as the process.

namespace zolpren {

/// The readable name of a standard UID; null for any other.
const char* uidNameOf(std::string_view uid);

/// The UID with that name; null when there is none.
const char* uidOfName(std::string_view name);

/// The abbreviation ("CT", "HG") that starts the file names of a storage class; null for any other.
const char* modalityOfSOPClass(std::string_view uid);

/// The bytes that an object of a storage class typically takes; 1 MiB for any other class.
uint32_t averageSizeOfSOPClass(std::string_view uid);

bool isStorageSOPClass(std::string_view uid);

/// The UIDs of all storage classes.
std::span<const std::string_view> storageSOPClasses();

}  // namespace zolpren
