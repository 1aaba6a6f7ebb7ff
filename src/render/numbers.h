// Reading the numbers of the command line: decimals, whole numbers,
// "x,y" pairs and generator point lists. Each throws a usage failure
// naming `what` when the text is not what it should be.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "curve/limits.h"

using curve_point = std::pair<double, double>;  // curve units, y up

// A finite decimal number: optional sign, digits with an optional
// fraction, an optional exponent ("-0.25", "1e-3").
double parse_decimal(const std::string& text, const std::string& what);

// An angle in degrees: a finite decimal number, of any size.
double parse_degrees(const std::string& text, const std::string& what);

// A whole number from lo to hi.
int parse_whole(const std::string& text, int lo, int hi, const std::string& what);

// Two whole numbers "X,Y".
std::pair<int, int> parse_pixel(const std::string& text, const std::string& what);

// A picture size "WxH", each 1 .. poster_size_max (the largest of any
// format's: format.h checks the format's own).
std::pair<int, int> parse_size(const std::string& text);

// Points "x,y x,y ...", separated by blanks: points_min to points_max
// of them, the first and the last apart.
std::vector<curve_point> parse_generator(const std::string& text);

// An initiator's points, the same way: 2 to initiator_points_max of
// them, no two neighbours the same; the last may be the first (closed).
std::vector<curve_point> parse_initiator(const std::string& text);

// The flags of a generator's segments: one of p, r, m, b each.
std::string parse_flags(const std::string& text);

