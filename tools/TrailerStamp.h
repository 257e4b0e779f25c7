// The stamping rules of the address trailer, shared by the tools that write
// it: which files may take it, and the stamp itself (which addresses may
// stand in it is tools/AddressRules). Pure byte work; the callers read and write the files.
#pragma once

#include <string>
#include <vector>

#include "app/TrailerText.h"
#include "tools/PeImage.h"

constexpr char kTrailerSeparator = '|';

// Empty when the file may take a trailer, else why not: a signed file, an
// unstripped one, one whose last section is not the last data, or one with
// other data than an earlier trailer behind its last section.
std::string CheckStampable(const std::vector<unsigned char>& bytes, const PeImageInfo& info);

// Cuts the file behind its last section and puts the text and its zero
// byte there. The caller has checked both the text and the file.
void StampTrailer(std::vector<unsigned char>& bytes, const PeImageInfo& info, const std::string& login,
                  const std::string& service);

// The trailer behind the last section of a file, read as the program reads
// it: one field, missing bytes counting as zero.
TrailerReading ReadFileTrailer(const std::vector<unsigned char>& bytes, const PeImageInfo& info);

// What the program takes from a trailer, as one line for an operator
// ("the program takes the login address ... and the service address ..."),
// the addresses escaped.
std::string ProgramTakesLine(const TrailerReading& reading);

// For a trailer in the tool's form: each piece that breaks the address
// rules, and which rule, one sentence each; empty when it keeps them.
std::vector<std::string> TrailerRuleFaults(const TrailerReading& reading);
