#pragma once

// Unit conversions of the printed forms: millimetres, points and twips.
constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;
constexpr double TwipsPerMm = 1440.0 / MmPerInch;

constexpr double PointsToMm(double pt) { return pt * MmPerInch / PointsPerInch; }
constexpr double MmToPoints(double mm) { return mm * PointsPerInch / MmPerInch; }
constexpr double TwipsToMm(double twips) { return twips / TwipsPerMm; }
constexpr double MmToTwips(double mm) { return mm * TwipsPerMm; }
