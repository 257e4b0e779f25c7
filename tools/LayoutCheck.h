// What the windows need of their layout documents, checked without any
// window: the control tree that the layout builder would make (the first
// control element under the root and, inside containers, the control
// elements below it; unknown elements are skipped with everything in them),
// and in it the controls each window looks up by name. Both builds of the
// branding tool run these checks, so that they give the same verdict.
#pragma once

#include <string>
#include <vector>

class CMarkup;
class ZipArchive;

// Faults of one of the layout documents (by its file name), each a
// line starting with where: no control at all, or a control the window
// needs missing or of another kind.
std::vector<std::string> CheckLayoutControls(const CMarkup& document, const std::string& layout,
                                             const std::string& where);

// Warnings about the login window's background: a picture that covers the
// whole login window (a background of the controls that fill it, not drawn
// as a nine-grid) but is smaller than the window leaves part of it bare.
std::vector<std::string> CheckLoginBackground(const ZipArchive& package, int frameWidth, int frameHeight,
                                              const std::string& where);
