#pragma once

#include <array>

constexpr int IssuerLineCount = 5;      // party lines 5..9
constexpr double IssuerFullWidth = 51.065;
constexpr double IssuerHalfWidth = 25.5325;

// The issuer lines of one window, in millimetres: their common left and each line's top and height.
struct IssuerLines
{
    double left = 0;
    std::array<double, IssuerLineCount> top{};
    std::array<double, IssuerLineCount> height{};
};

// Where the seal box goes and how wide each issuer line becomes.
struct SealPlacement
{
    bool shown = false;
    double left = 0;
    double top = 0;
    std::array<double, IssuerLineCount> lineWidth{IssuerFullWidth, IssuerFullWidth, IssuerFullWidth,
                                                  IssuerFullWidth, IssuerFullWidth};
};

// Places a seal of sealWidth x sealHeight mm (0 x 0 = no seal) beside the issuer lines: its right edge on
// the lines' right edge (a seal wider than the lines starts half-way along them instead), its bottom on the
// bottom of the last line. Lines reaching below the seal's top are narrowed so the seal does not cover them.
SealPlacement PlaceSeal(const IssuerLines &lines, double sealWidth, double sealHeight);
