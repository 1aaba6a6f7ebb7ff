// The parsers of koch-render's numbers and the view engine's exact
// decimals (centres and zooms): the first byte chooses the parser, the
// rest is the text. Each must return a value within its
// bounds or throw a usage failure, and nothing else. (A message may
// quote control characters; main() prints them escaped.)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "curve/limits.h"
#include "render/failure.h"
#include "render/numbers.h"
#include "zoom/decimal.h"

namespace {

// An accepted decimal reads as strtod reads it: the grammar checked by
// hand is a subset of what strtod takes, with the same value.
void decimal(const std::string& text)
{
    const double value = parse_decimal(text, "x");
    if (!std::isfinite(value) || value != std::strtod(text.c_str(), nullptr))
        std::abort();
}

void whole(const std::string& text)
{
    const int value = parse_whole(text, -7, 29, "x");
    if (value < -7 || value > 29 || value != std::strtol(text.c_str(), nullptr, 10))
        std::abort();
}

void pixel(const std::string& text)
{
    const auto [x, y] = parse_pixel(text, "x");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || x != std::strtol(text.c_str(), nullptr, 10) ||
        y != std::strtol(text.c_str() + comma + 1, nullptr, 10))
        std::abort();
}

void size(const std::string& text)
{
    const auto [w, h] = parse_size(text);
    const std::size_t x = text.find('x');
    if (x == std::string::npos || w < 1 || w > poster_size_max || h < 1 || h > poster_size_max ||
        w != std::strtol(text.c_str(), nullptr, 10) || h != std::strtol(text.c_str() + x + 1, nullptr, 10))
        std::abort();
}

// The engine's reading keeps every digit: accepted text is a decimal
// strtod reads whole, and the digits kept have no leading or trailing
// zeros. A refusal is one line.
void exact_decimal(const std::string& text)
{
    zoom::decimal d;
    const std::string why = zoom::read_decimal(text, d);
    if (!why.empty()) {
        if (why.find('\n') != std::string::npos)
            std::abort();
        return;
    }
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() ||
        (!d.digits.empty() && (d.digits.front() == '0' || d.digits.back() == '0')))
        std::abort();
}

void generator(const std::string& text)
{
    const auto points = parse_generator(text);
    if (points.size() < 2 || points.size() > points_max)
        std::abort();
    for (const auto& [x, y] : points)
        if (!std::isfinite(x) || !std::isfinite(y))
            std::abort();
}

// The centre is split at its comma by main(), each half read as an exact
// decimal.
void (*const parsers[])(const std::string&) = {decimal, whole, pixel, generator, size, exact_decimal};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        parsers[data[0] % std::size(parsers)](text);
    } catch (const failure& f) {
        if (f.status != status_usage || f.message.empty())
            std::abort();
    }
    return 0;
}
