#include "facts.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "bridge.h"
#include "curve/copies.h"
#include "curve/fit.h"
#include "curve/limits.h"
#include "curve/named.h"
#include "curve/palette.h"
#include "curve/presets.h"
#include "zoom/bound.h"
#include "zoom/view.h"

namespace {

// JSON text of a few kinds of value.

std::string string_of(const std::string& s)
{
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            q += escape;
        } else {
            q += c;
        }
    }
    return q + "\"";
}

// Every digit that reads back as the same double; null when not finite.
std::string number_of(double v)
{
    if (!std::isfinite(v))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string bool_of(bool b)
{
    return b ? "true" : "false";
}

using field = std::pair<const char*, std::string>;

std::string object_of(const std::vector<field>& fields)
{
    std::string text = "{";
    for (const auto& [name, value] : fields)
        text += (text.size() > 1 ? "," : "") + string_of(name) + ":" + value;
    return text + "}";
}

std::string array_of(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (const std::string& item : items)
        text += (text.size() > 1 ? "," : "") + item;
    return text + "]";
}

std::string strings_of(const std::vector<std::string>& items)
{
    std::vector<std::string> quoted;
    for (const std::string& item : items)
        quoted.push_back(string_of(item));
    return array_of(quoted);
}

std::string curve_numbers(const curve& c, int preset)
{
    std::vector<double> numbers;
    append_curve(numbers, c, preset);
    std::vector<std::string> items;
    for (const double v : numbers)
        items.push_back(number_of(v));
    return array_of(items);
}

// Each limit under its own name.
#define KOCH_LIMIT(name) field{#name, number_of(static_cast<double>(name))}

std::string limits()
{
    return object_of({KOCH_LIMIT(points_min), KOCH_LIMIT(points_max), KOCH_LIMIT(initiator_points_max),
                      KOCH_LIMIT(depth_max), KOCH_LIMIT(leaves_max), KOCH_LIMIT(leaves_default),
                      KOCH_LIMIT(svg_segments_max), KOCH_LIMIT(picture_width), KOCH_LIMIT(picture_height),
                      KOCH_LIMIT(size_max), KOCH_LIMIT(zoom_min), KOCH_LIMIT(zoom_max),
                      KOCH_LIMIT(decimal_text_max), KOCH_LIMIT(view_parts_max), KOCH_LIMIT(palette_stops_max)});
}

#undef KOCH_LIMIT

std::string flags()
{
    std::vector<std::string> items;
    for (const flag_letter& f : flag_letters)
        items.push_back(object_of({{"letter", string_of(std::string(1, f.letter))},
                                   {"bits", number_of(f.bits)},
                                   {"meaning", string_of(f.meaning)},
                                   {"reversed", bool_of(f.bits & orientation_reversed)},
                                   {"mirrored", bool_of(f.bits & orientation_mirrored)}}));
    return array_of(items);
}

std::string preset_list()
{
    std::vector<std::string> items;
    for (int k = 1; is_preset(k); ++k)
        items.push_back(object_of({{"name", string_of(presets[k - 1].name)},
                                   {"animation_stages", number_of(presets[k - 1].nmax)},
                                   {"curve", curve_numbers(preset_curve(k), k)}}));
    return array_of(items);
}

std::string named_list()
{
    std::vector<std::string> items;
    for (const named_curve& n : named_curves())
        items.push_back(object_of({{"name", string_of(n.name)}, {"about", string_of(n.about)},
                                   {"curve", curve_numbers(n.c, 0)}}));
    return array_of(items);
}

std::string stages(const curve& c)
{
    std::vector<std::string> items;
    for (int depth = 0; depth <= depth_max; ++depth)
        items.push_back(object_of({{"leaves", number_of(curve_leaves(c, depth))},
                                   {"why", string_of(check_stage(c, depth))}}));
    return array_of(items);
}

// The facts of how the curve contracts, as the view engine bounds it.
std::vector<field> contraction(const curve& c)
{
    const point a = c.points.front(), b = c.points.back();
    if (a.x == b.x && a.y == b.y)  // no base to contract towards
        return {{"longest_step", "null"}, {"barely_contracts", "false"}, {"parts_to_pixel", "null"}};
    const zoom::disk_bound bound = zoom::bound_of(copies_of(c), 0);
    const double levels = zoom::levels_to_pixel(bound, std::hypot(picture_width, picture_height));
    const double parts = std::pow(static_cast<double>(c.points.size() - 1), levels);
    return {{"longest_step", number_of(bound.ratio)},
            {"barely_contracts", bool_of(zoom::barely_contracts(bound))},
            {"parts_to_pixel", number_of(std::fmin(parts, static_cast<double>(view_parts_max)))}};
}

}  // namespace

std::string engine_facts()
{
    return object_of({{"limits", limits()},
                      {"depth_pixel", number_of(zoom::depth_pixel)},
                      {"flags", flags()},
                      {"presets", preset_list()},
                      {"curves", named_list()},
                      {"colours", strings_of(colour_names())},
                      {"palettes", strings_of(palette_names())}});
}

std::string curve_facts(const curve& c, int preset)
{
    std::vector<field> fields = {
        {"segments", number_of(static_cast<double>(c.points.size() - 1))},
        {"fitted", bool_of(placed_by_fit(c, preset != 0))},
        {"plain_copies", bool_of(c.flags.find_first_not_of(flag_letters[0].letter) == std::string::npos)},
        {"stages", stages(c)},
        {"deepest_stage", number_of(deepest_stage(c))},
        {"dimension", number_of(similarity_dimension(c))},
    };
    for (field& f : contraction(c))
        fields.push_back(std::move(f));
    return object_of(fields);
}
