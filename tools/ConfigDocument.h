// The configuration document as the operator's tools see it: checked
// before branding (every value the program would misread or that would not
// work is a fault, what is merely unusual a warning), and read back as the
// values the program takes, for inspecting a client and for writing its
// brand folder out again.
#pragma once

#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct ConfigCheck {
    std::vector<std::string> faults;
    std::vector<std::string> warnings;
    // The login window's size, when loginFrameSize is usable; 0 otherwise.
    int frameWidth = 0;
    int frameHeight = 0;
    // The program's name (windowTitle) as UTF-8, empty when not given.
    std::string windowTitle;
};

// Every child of the root must be a setting, given once, with its value as
// first attribute; the six settings are required; rectangles and the size
// are exactly their whole numbers, the rectangles inside the login window,
// the window within what a picture may hold; the keyword is not empty; the
// texts are within kConfigTextBound; singleInstance is "true" or "false";
// newWindows is "browser" or "inside"; gameWindowSize, when given, is a
// size the game window takes.
// Each fault and warning is one line starting with fileName.
ConfigCheck CheckConfigDocument(const Bytes& document, const std::string& fileName);

// The values the program takes from a document, as UTF-8 name and value:
// the six settings where given (a later element replaces an
// earlier one), then every text as the program shows it (the shipped text
// where the document gives none it can show; windowTitle only when given),
// then singleInstance, newWindows and gameWindowSize as the program reads
// them. False when the document does not load.
struct ConfigValues {
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::pair<std::string, std::string>> texts;
    bool hasWindowTitle = false;
    bool singleInstance = false;
    // gameWindowSize as the program takes it ("1286,768" where the document
    // gives none it can take).
    std::string gameWindowSize;
    // loginURL, which the program does not read: kept apart from the
    // values it takes, so that extract writes it only as a comment.
    bool hasUnusedLoginUrl = false;
    std::string unusedLoginUrl;
    std::string newWindows = "browser";
};
bool ReadConfigValues(const Bytes& document, ConfigValues& values);

// A configuration document that gives those values, every optional element
// written out (an absent windowTitle as a comment, and loginURL only as a
// comment saying that nothing reads it), so that the file also lists what
// can be set. UTF-8 with byte-order mark, CR LF line ends.
Bytes WriteConfigDocument(const ConfigValues& values);
