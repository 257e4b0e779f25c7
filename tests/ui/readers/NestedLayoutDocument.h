// A layout document nested a given number of element levels deep, the
// root Window being level 1: share layouts, each inside the one before,
// the innermost a Container named "deepest".
#pragma once

#include <string>

inline std::string NestedLayoutDocument(int depth) {
    std::string open = "<Window>";
    std::string close = "</Window>";
    for (int level = 2; level < depth; ++level) {
        const char* element = level % 2 == 0 ? "VerticalLayout" : "HorizontalLayout";
        open += std::string("<") + element + ">";
        close = std::string("</") + element + ">" + close;
    }
    if (depth >= 2) open += "<Container name=\"deepest\"/>";
    return open + close;
}

// A layout document of a given number of elements in all, the root Window
// and its one VerticalLayout included: the rest are controls side by side.
inline std::string WideLayoutDocument(int elements) {
    std::string document = "<Window><VerticalLayout>";
    for (int element = 2; element < elements; ++element) document += "<Control/>";
    return document + "</VerticalLayout></Window>";
}
