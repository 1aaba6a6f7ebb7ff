// Copies that run backwards or mirrored, initiators and the named
// curves, at the level of the stage walk: against stages worked out by
// hand, against the tests' own expansion, and against published facts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <complex>
#include <random>
#include <set>
#include <utility>

#include "curve/copies.h"
#include "curve/named.h"
#include "curve/stage.h"
#include "zoom_support.h"

namespace {

// The figure's first point and every leaf end of a stage, in order.
std::vector<point> stage_points(const curve& c, int depth)
{
    std::vector<point> pts{figure_of(c).front()};
    walk_stage(c, depth, [&pts](double x, double y) { pts.push_back({x, y}); });
    return pts;
}

curve own(std::vector<point> g, std::string flags = "", std::vector<point> initiator = {})
{
    curve c;
    c.points = std::move(g);
    c.flags = std::move(flags);
    c.initiator = std::move(initiator);
    return c;
}

const curve& named(const char* name)
{
    const named_curve* n = find_named_curve(name);
    EXPECT_NE(n, nullptr) << name;
    return n->c;
}

std::string where(const point& p)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", p.x, p.y);
    return text;
}

// Stage 1 copies the generator; in stage 2 the second copy runs
// backwards: its own children come last first, the first of them
// (reversed twice) forwards from (1/2, 1/2) down to (1/2, 0).
TEST(Flags, DragonStagesOneAndTwoByHand)
{
    const curve c = own({{0, 0}, {0.5, 0.5}, {1, 0}}, "pr");
    const std::vector<std::vector<point>> want = {
        {{0, 0}, {0.5, 0.5}, {1, 0}},
        {{0, 0}, {0, 0.5}, {0.5, 0.5}, {0.5, 0}, {1, 0}},
    };
    for (int depth = 1; depth <= 2; ++depth) {
        const std::vector<point> got = stage_points(c, depth);
        ASSERT_EQ(got.size(), want[depth - 1].size()) << "stage " << depth;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, want[depth - 1][i].x) << "stage " << depth << " point " << i;
            EXPECT_EQ(got[i].y, want[depth - 1][i].y) << "stage " << depth << " point " << i;
        }
    }
    // The named dragon is the same curve.
    EXPECT_EQ(stage_points(named("dragon"), 2).size(), 5u);
    EXPECT_EQ(stage_points(named("dragon"), 2)[3].y, 0.0);
}

// Mirrored: the copy on (0,0) -> (1/2, 1/2) bends to the right of its
// segment, to (1/2, 0), where a plain one bends left to (0, 1/2).
TEST(Flags, MirroredCopyBendsToTheOtherSide)
{
    const std::vector<point> got = stage_points(own({{0, 0}, {0.5, 0.5}, {1, 0}}, "mp"), 2);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(where(got[1]), where({0.5, 0}));
    EXPECT_EQ(where(got[3]), where({1, 0.5}));
}

// Random generators with random flags, with and without an initiator:
// the walk's leaf ends are the expansion's, and each leaf starts where
// the one before ended.
TEST(Flags, StagesMatchTheSimilarityExpansion)
{
    std::mt19937 pick(20261216);
    std::uniform_real_distribution<double> coord(-0.4, 0.4);
    for (int round = 0; round < 24; ++round) {
        const int n = 2 + round % 4;
        curve c;
        c.points.push_back({0, 0});
        for (int i = 1; i < n; ++i)
            c.points.push_back({static_cast<double>(i) / n + coord(pick) / n, coord(pick)});
        c.points.push_back({round % 3 == 0 ? 1.0 : 0.8, round % 3 == 0 ? 0.0 : 0.3});  // some off the unit base
        for (int i = 0; i < n; ++i)
            c.flags += "prmb"[pick() % 4];
        if (round % 2)
            c.initiator = {{0, 0}, {1, 0}, {0.4, -0.7}, {0, 0}};
        ASSERT_EQ(check_shape(c), "");
        const int depth = 1 + round % 5;
        SCOPED_TRACE(std::to_string(n) + " segments, flags " + c.flags + ", stage " + std::to_string(depth) +
                     (c.initiator.empty() ? "" : ", on a triangle"));
        const std::vector<point> got = stage_points(c, depth);
        const std::vector<std::complex<long double>> want = zoom_test::stage_ends(c, depth);
        ASSERT_EQ(2 * (got.size() - 1), want.size());
        for (std::size_t i = 0; i + 1 < got.size(); ++i) {
            const auto start = want[2 * i], end = want[2 * i + 1];
            EXPECT_NEAR(got[i].x, static_cast<double>(start.real()), 1e-12) << "leaf " << i;
            EXPECT_NEAR(got[i].y, static_cast<double>(start.imag()), 1e-12) << "leaf " << i;
            EXPECT_NEAR(got[i + 1].x, static_cast<double>(end.real()), 1e-12) << "leaf " << i;
            EXPECT_NEAR(got[i + 1].y, static_cast<double>(end.imag()), 1e-12) << "leaf " << i;
        }
    }
}

TEST(Flags, ShapesThatCannotBeDrawnAreNamed)
{
    const std::vector<point> g = {{0, 0}, {0.5, 0.5}, {1, 0}};
    const struct {
        std::string flags;
        std::vector<point> initiator;
        const char* why;  // "" for a shape that is fine
    } cases[] = {
        {"", {}, ""},
        {"pr", {}, ""},
        {"bm", {{0, 0}, {1, 0}, {0, 0}}, ""},
        {"prm", {}, "flags: 3 letters for 2 generator segments"},
        {"p", {}, "flags: 1 letters for 2"},
        {"px", {}, "flags: 'x' is not a flag"},
        {"P", {}, "flags: 'P' is not a flag"},
        {"", {{0, 0}}, "initiator: needs at least 2 points; got 1"},
        {"", {{0, 0}, {1, 0}, {1, 0}}, "initiator: segment 2 has no length"},
        {"", {{0, 0}, {NAN, 0}}, "initiator: its points must be finite"},
    };
    for (const auto& t : cases) {
        const std::string why = check_shape(own(g, t.flags, t.initiator));
        if (*t.why == '\0')
            EXPECT_EQ(why, "") << t.flags;
        else
            EXPECT_EQ(why.rfind(t.why, 0), 0u) << "got: " << why;
    }
}

// Edges as pairs of ends rounded to 1e-9, without their direction.
using edge_key = std::pair<std::pair<long long, long long>, std::pair<long long, long long>>;

std::set<edge_key> edges_of(const std::vector<point>& pts)
{
    const auto key = [](const point& p) { return std::make_pair(std::llround(p.x * 1e9), std::llround(p.y * 1e9)); };
    std::set<edge_key> edges;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        edges.insert(std::minmax(key(pts[i]), key(pts[i + 1])));
    return edges;
}

TEST(NamedCurves, VisitNoEdgeTwice)
{
    const struct {
        const char* name;
        int depth;
        std::size_t edges;  // segments^depth
    } cases[] = {
        {"dragon", 12, 4096}, {"terdragon", 7, 2187}, {"gosper", 4, 2401}, {"peano", 4, 6561}, {"arrowhead", 7, 2187},
    };
    for (const auto& t : cases) {
        const std::vector<point> pts = stage_points(named(t.name), t.depth);
        EXPECT_EQ(pts.size() - 1, t.edges) << t.name;
        EXPECT_EQ(edges_of(pts).size(), t.edges) << t.name;
    }
}

// Fold a strip of paper in half n times and open it: crease k (from 1)
// turns one way when k / 2^v, the odd part of k, is 1 mod 4, the other
// way when it is 3. The dragon at stage n draws that strip.
TEST(NamedCurves, DragonTurnsAreTheRegularPaperfoldingSequence)
{
    const std::vector<point> pts = stage_points(named("dragon"), 10);
    ASSERT_EQ(pts.size(), 1025u);
    for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
        const double ax = pts[k].x - pts[k - 1].x, ay = pts[k].y - pts[k - 1].y;
        const double bx = pts[k + 1].x - pts[k].x, by = pts[k + 1].y - pts[k].y;
        const double cross = ax * by - ay * bx;
        std::size_t odd = k;
        while (odd % 2 == 0)
            odd /= 2;
        ASSERT_NE(cross, 0) << "turn " << k;
        EXPECT_EQ(cross < 0, odd % 4 == 1) << "turn " << k;  // right turns where the odd part is 1 mod 4
    }
}

// Whether p lies in the triangle abc (either way round), give or take eps.
bool in_triangle(point p, point a, point b, point c, double eps = 1e-12)
{
    const auto side = [](point p, point a, point b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const double s1 = side(p, a, b), s2 = side(p, b, c), s3 = side(p, c, a);
    return (s1 >= -eps && s2 >= -eps && s3 >= -eps) || (s1 <= eps && s2 <= eps && s3 <= eps);
}

TEST(NamedCurves, StayInTheirRegions)
{
    const double s3 = std::sqrt(3.0);
    for (const point& p : stage_points(named("hilbert"), 6)) {
        EXPECT_TRUE(p.x >= -1e-12 && p.x <= 1 + 1e-12 && p.y >= -1e-12 && p.y <= 1 + 1e-12) << where(p);
    }
    for (const point& p : stage_points(named("arrowhead"), 6))
        EXPECT_TRUE(in_triangle(p, {0, 0}, {1, 0}, {0.5, s3 / 2})) << where(p);
    for (const point& p : stage_points(named("polya"), 10))
        EXPECT_TRUE(in_triangle(p, {0, 0}, {1, 0}, {0.5, 0.5})) << where(p);
}

TEST(NamedCurves, TwindragonAndSnowflakeAreClosedAndTheSnowflakeBulgesOutward)
{
    for (const char* name : {"twindragon", "snowflake"}) {
        const std::vector<point> pts = stage_points(named(name), 6);
        EXPECT_NEAR(pts.front().x, pts.back().x, 1e-12) << name;
        EXPECT_NEAR(pts.front().y, pts.back().y, 1e-12) << name;
    }
    // Stage 1 of the snowflake: the tip of each side's bump lies outside
    // the triangle, at the height of sqrt(3)/6 of a side beyond it.
    const double s3 = std::sqrt(3.0);
    const std::vector<point> pts = stage_points(named("snowflake"), 1);
    ASSERT_EQ(pts.size(), 13u);
    for (std::size_t tip : {2u, 6u, 10u})
        EXPECT_FALSE(in_triangle(pts[tip], {0, 0}, {1, 0}, {0.5, -s3 / 2}, -1e-3)) << where(pts[tip]);
    EXPECT_NEAR(pts[2].y, s3 / 6, 1e-15);  // above the top side
}

TEST(NamedCurves, Dimensions)
{
    const double koch = std::log(4.0) / std::log(3.0), arrowhead = std::log(3.0) / std::log(2.0);
    EXPECT_NEAR(koch, 1.2619, 5e-5);
    const struct {
        const char* name;
        double dimension;
    } cases[] = {
        {"koch", koch},   {"snowflake", koch}, {"arrowhead", arrowhead}, {"dragon", 2},  {"twindragon", 2}, {"levy", 2},
        {"terdragon", 2}, {"gosper", 2},       {"hilbert", 2},           {"peano", 2},   {"polya", 2},
    };
    for (const auto& t : cases)
        EXPECT_NEAR(similarity_dimension(named(t.name)), t.dimension, 1e-9) << t.name;
    EXPECT_TRUE(std::isnan(similarity_dimension(own({{0, 0}, {0.5, 0.9}, {1, 0}}))));  // sides of 1.03
}

// The letters of the flags, in the editor's turn, and their bits, as
// the copies take them: m mirrors, r reverses, b does both.
TEST(Flags, LettersAndTheirBits)
{
    std::string letters;
    for (const flag_letter& f : flag_letters) {
        letters += f.letter;
        EXPECT_EQ(flag_bits(f.letter), f.bits) << f.letter;
    }
    EXPECT_EQ(letters, "prmb");
    EXPECT_EQ(flag_bits('p'), 0);
    EXPECT_EQ(flag_bits('m'), orientation_mirrored);
    EXPECT_EQ(flag_bits('r'), orientation_reversed);
    EXPECT_EQ(flag_bits('b'), orientation_mirrored | orientation_reversed);
    EXPECT_EQ(flag_bits('x'), 0);
}

// koch-render places every curve by a fit but a preset drawn as the
// viewer draws it.
TEST(Flags, EveryCurveButAPlainPresetIsFitted)
{
    curve c = preset_curve(1);
    EXPECT_FALSE(placed_by_fit(c, true));
    c.flags = "pppp";
    EXPECT_FALSE(placed_by_fit(c, true));
    c.flags = "pmpp";
    EXPECT_TRUE(placed_by_fit(c, true));
    c.flags = "";
    c.initiator = {{0, 0}, {1, 0}};
    EXPECT_TRUE(placed_by_fit(c, true));
    EXPECT_TRUE(placed_by_fit(preset_curve(1), false));  // the same points as an own generator
    EXPECT_TRUE(placed_by_fit(named("koch"), false));
}

TEST(NamedCurves, EveryOneHasFlagsForEachSegmentAndAUniqueName)
{
    std::set<std::string> names;
    for (const named_curve& n : named_curves()) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name;
        EXPECT_EQ(check_shape(n.c), "") << n.name;
        EXPECT_EQ(n.c.flags.size() + 1, n.c.points.size()) << n.name;
        EXPECT_FALSE(n.about.empty()) << n.name;
    }
    EXPECT_EQ(find_named_curve("Dragon"), nullptr);
    EXPECT_EQ(find_named_curve(""), nullptr);
}

}  // namespace
