#pragma once
// Symbolic element names with their parameter names, one entry per element in
// element order. parameterNames holds the names separated by single blanks;
// "a..b" stands for the consecutively numbered names from a to b.

struct ElementNameEntry {
    const char* elementName;
    const char* parameterNames;
};

extern const ElementNameEntry gElementNames[416];
