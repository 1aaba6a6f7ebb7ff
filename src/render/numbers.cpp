#include "render/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "curve/limits.h"
#include "render/failure.h"

namespace {

[[noreturn]] void refuse(const std::string& what, const std::string& text, const std::string& need)
{
    throw failure{status_usage, what + ": '" + text + "' is not " + need};
}

// Skips a run of digits from i; returns how many there were.
std::size_t digits(const std::string& s, std::size_t& i)
{
    const std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    return i - start;
}

// The grammar is checked by hand because from_chars also takes "inf",
// "nan" and hexadecimal-looking forms, and strtod takes even more.
bool is_decimal(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissa = digits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits(s, i);
    }
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits(s, i) == 0)
            return false;
    }
    return i == s.size();
}

// The finite value of decimal text into `value`, or false.
bool read_finite(const std::string& text, double& value)
{
    if (!is_decimal(text))
        return false;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);  // from_chars takes no '+'
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

double parse_decimal(const std::string& text, const std::string& what)
{
    if (!is_decimal(text))
        refuse(what, text, "a decimal number");
    double value = 0;
    if (!read_finite(text, value))
        refuse(what, text, "a finite decimal number");
    return value;
}

double parse_degrees(const std::string& text, const std::string& what)
{
    double value = 0;
    if (!read_finite(text, value))
        refuse(what, text, "a finite number of degrees");
    return value;
}

int parse_whole(const std::string& text, int lo, int hi, const std::string& what)
{
    const bool plus = text.size() > 1 && text[0] == '+' && std::isdigit(static_cast<unsigned char>(text[1]));
    const char* first = text.data() + (plus ? 1 : 0);
    int value = 0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
        refuse(what, text, "a whole number");
    if (error == std::errc::result_out_of_range || value < lo || value > hi)
        refuse(what, text, "within " + std::to_string(lo) + ".." + std::to_string(hi));
    return value;
}

std::pair<int, int> parse_pixel(const std::string& text, const std::string& what)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        refuse(what, text, "a pixel X,Y");
    const int lo = -2147483647 - 1, hi = 2147483647;
    return {parse_whole(text.substr(0, comma), lo, hi, what),
            parse_whole(text.substr(comma + 1), lo, hi, what)};
}

std::pair<int, int> parse_size(const std::string& text)
{
    const std::size_t x = text.find('x');
    const auto whole = [](const std::string& part, int& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && std::isdigit(static_cast<unsigned char>(part[0])) && error == std::errc() &&
               end == part.data() + part.size() && value >= 1 && value <= poster_size_max;
    };
    int w = 0, h = 0;
    if (x == std::string::npos || !whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h))
        refuse("size", text.substr(0, 40), "WxH with W and H within 1.." + std::to_string(poster_size_max));
    return {w, h};
}

static std::vector<curve_point> parse_points(const std::string& text, const std::string& name)
{
    std::vector<curve_point> points;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::string what = name + " point " + std::to_string(points.size() + 1);
        const std::size_t comma = word.find(',');
        if (comma == std::string::npos)
            refuse(what, word, "a point x,y");
        points.emplace_back(parse_decimal(word.substr(0, comma), what),
                            parse_decimal(word.substr(comma + 1), what));
        if (points.size() > 1000)  // far beyond what any figure takes; the count is refused below
            break;
    }
    return points;
}

std::vector<curve_point> parse_initiator(const std::string& text)
{
    const std::vector<curve_point> points = parse_points(text, "initiator");
    if (points.size() < 2 || points.size() > initiator_points_max)
        throw failure{status_usage, "an initiator needs 2 to " + std::to_string(initiator_points_max) +
                                        " points x,y; got " + std::to_string(points.size())};
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i] == points[i + 1])
            throw failure{status_usage, "initiator segment " + std::to_string(i + 1) +
                                            " has no length: its two points are the same"};
    return points;
}

std::vector<curve_point> parse_generator(const std::string& text)
{
    std::vector<curve_point> points;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::string what = "generator point " + std::to_string(points.size() + 1);
        const std::size_t comma = word.find(',');
        if (comma == std::string::npos)
            refuse(what, word, "a point x,y");
        points.emplace_back(parse_decimal(word.substr(0, comma), what),
                            parse_decimal(word.substr(comma + 1), what));
    }
    if (const auto n = static_cast<int>(points.size()); n < points_min || n > points_max)
        throw failure{status_usage, "a generator needs " + std::to_string(points_min) + " to " +
                                        std::to_string(points_max) + " points x,y; got " + std::to_string(n)};
    // Every copy of the generator would shrink to a dot.
    if (points.front() == points.back())
        throw failure{status_usage, "the base segment has no length: the generator's first and last "
                                    "points are the same"};
    return points;
}

std::string parse_flags(const std::string& text)
{
    if (text.empty())
        throw failure{status_usage, "flags: '' has no letters; give one of p, r, m, b per generator segment"};
    if (const std::size_t bad = text.find_first_not_of("prmb"); bad != std::string::npos)
        refuse("flags", text.substr(0, 40), "made of p (plain), r (reversed), m (mirrored) and b (both)");
    return text;
}
