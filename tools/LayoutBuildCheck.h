// The toolkit's own layout builder run on a document, where the toolkit is
// at hand (the Windows build of the tools).
#pragma once

class CMarkup;

// Whether the builder makes a root control of the document.
bool LayoutBuilds(const CMarkup& document);
