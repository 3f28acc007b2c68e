#pragma once

class PageSurface;
struct SlipDocument;
struct SlipPrintOptions;

// Prints the slip with its copies (控1..控3) onto the surface, each copy in its layout's place with its
// ruled frame, seal and texts. Draws into the open document and never ends it: the caller ends the document
// (after one slip, or after the last slip of a continuous run).
void PrintSlip(PageSurface &surface, const SlipDocument &slip, const SlipPrintOptions &options);
