// The archer heroine: a hooded figure in green with a longbow, facing right.
// Poses are built from joint targets; knees and elbows follow by two-bone IK.
#include <cmath>

#include "Resgen_Art.h"

namespace Resgen {

namespace {

// The dark variants colour the limbs on the far side of the body, which separates them from the
// near ones.
const Color kTunic = Rgb(46, 125, 50);
const Color kTunicDark = Rgb(30, 88, 36);
const Color kLeggings = Rgb(92, 64, 40);
const Color kLeggingsDark = Rgb(66, 45, 28);
const Color kBoots = Rgb(58, 38, 24);
const Color kSkin = Rgb(241, 200, 160);
const Color kSkinDark = Rgb(214, 168, 128);
const Color kHair = Rgb(150, 62, 28);
const Color kBowWood = Rgb(126, 78, 34);
const Color kString = Rgb(235, 235, 220);
const Color kShaft = Rgb(196, 160, 108);
const Color kFletch = Rgb(200, 40, 40);
const Color kQuiver = Rgb(120, 72, 40);
const Color kOutline = Rgb(28, 24, 20);

// Bone lengths in cell pixels: a leg reaches at most 34 from the hip, an arm 27 from the shoulder.
constexpr float kThigh = 17, kShin = 17, kUpperArm = 14, kForearm = 13;

// The defaults are the standing pose, with the feet on the ground line at y = -51. Hip and feet
// are in cell coordinates, unlike the hands.
struct Pose {
    float lean = 0;                     // degrees, positive leans forward
    Point hip{-3, -18};
    Point backFoot{-8, -51}, frontFoot{4, -51};
    Point bowHand{12, -8}, drawHand{-10, -6};  // relative to the shoulder
    float bowTilt = 0;                  // degrees, positive tilts the top forward
    bool drawn = false;                 // string pulled back with an arrow nocked
    bool hurt = false;
};

// Finds the middle joint of a two-bone limb with the law of cosines: the angle at the root is
// computed, then the first bone is turned by it off the line to the target. A bend of 1 turns
// counterclockwise, -1 clockwise. For the standing back leg, hip {-3, -18} and foot {-8, -51} are
// 33.4 apart, the angle is about 11 degrees and the knee lands near {-2.3, -35}.
Point Joint(Point root, Point target, float l1, float l2, float bend)
{
    float dx = target.x - root.x, dy = target.y - root.y;
    float d = std::sqrt(dx * dx + dy * dy);
    const float maxReach = l1 + l2 - 0.01f;
    // An unreachable target is pulled in for this calculation only. The callers still draw to the
    // real target, so in the walk pose the foot stays planted and the shin is drawn slightly
    // longer than 17.
    if (d > maxReach) {
        dx *= maxReach / d;
        dy *= maxReach / d;
        d = maxReach;
    }
    // Root and target coincide, so there is no direction to divide by; the bone hangs straight
    // down.
    if (d < 0.01f)
        return {root.x, root.y - l1};
    // The clamp keeps acos in its domain. An arm target 0.5 from the shoulder would give about
    // 1.95, since bones of 14 and 13 cannot fold that close.
    const float cosA = std::fmax(-1.0f, std::fmin(1.0f, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)));
    const float a = std::acos(cosA) * bend;
    const float ux = dx / d, uy = dy / d;
    return {root.x + l1 * (ux * std::cos(a) - uy * std::sin(a)), root.y + l1 * (ux * std::sin(a) + uy * std::cos(a))};
}

// Both outline strokes come before both fills, otherwise the second outline would cut a dark line
// across the joint. The extra width of 2 shows as 1 pixel on each side.
void Limb(Canvas& c, Point a, Point b, Point e, float w1, float w2, Color col)
{
    c.Line(a.x, a.y, b.x, b.y, w1 + 2, kOutline);
    c.Line(b.x, b.y, e.x, e.y, w2 + 2, kOutline);
    c.Line(a.x, a.y, b.x, b.y, w1, col);
    c.Line(b.x, b.y, e.x, e.y, w2, col);
}

void Leg(Canvas& c, Point hip, Point foot, Color col)
{
    const Point knee = Joint(hip, foot, kThigh, kShin, 1.0f);  // knees bend forward
    Limb(c, hip, knee, foot, 8, 7, col);
    // The boot reaches further ahead of the ankle than behind it, which makes the foot point
    // right.
    c.FillRoundRect(foot.x - 4, foot.y - 3, foot.x + 8, foot.y + 4, 3, kOutline);
    c.FillRoundRect(foot.x - 3, foot.y - 2, foot.x + 7, foot.y + 3, 2, kBoots);
}

// Layered like Limb, but with a sleeve on the upper arm and a bare forearm. The caller picks the
// bend sign to suit the side the hand is on.
void Arm(Canvas& c, Point shoulder, Point hand, Color sleeve, float bend)
{
    const Point elbow = Joint(shoulder, hand, kUpperArm, kForearm, bend);
    c.Line(shoulder.x, shoulder.y, elbow.x, elbow.y, 8, kOutline);
    c.Line(elbow.x, elbow.y, hand.x, hand.y, 7, kOutline);
    c.Line(shoulder.x, shoulder.y, elbow.x, elbow.y, 6, sleeve);
    c.Line(elbow.x, elbow.y, hand.x, hand.y, 5, kSkin);
    c.FillCircle(hand.x, hand.y, 3.2f, kSkinDark);
}

// The longbow held at its grip; the stave bows out towards +x of its frame.
void Bow(Canvas& c, Point grip, float tilt, bool drawn, Point drawHand)
{
    constexpr float half = 32;
    std::vector<Point> stave;
    const float bulge = drawn ? 13.0f : 9.0f;
    for (int i = 0; i <= 16; ++i) {
        const float t = -1.0f + i / 8.0f;
        // A parabola through 17 points, bottom to top. Shifting it by 0.55 of the bulge puts the
        // grip between stave and string: undrawn, the middle sits at x = 4.05 and the tips at
        // -4.95.
        const Point local{bulge * (1 - t * t) - bulge * 0.55f, t * half};
        stave.push_back(Add(grip, Rotate(local, -tilt)));
    }
    const Point top = stave.back(), bottom = stave.front();
    if (drawn) {
        c.Line(top.x, top.y, drawHand.x, drawHand.y, 1.4f, kString);
        c.Line(bottom.x, bottom.y, drawHand.x, drawHand.y, 1.4f, kString);
        // The nocked arrow runs from the string through the grip.
        const float dx = grip.x - drawHand.x, dy = grip.y - drawHand.y;
        // Divides the arrow's direction below, so grip and drawing hand must not coincide. The
        // shooting pose keeps them about 24 apart.
        const float len = std::sqrt(dx * dx + dy * dy);
        const Point tip{grip.x + dx / len * 16, grip.y + dy / len * 16};
        c.Line(drawHand.x, drawHand.y, tip.x, tip.y, 2.2f, kShaft);
        // Unit normal to the arrow, used to give the head and the fletching their width.
        const Point n{-dy / len, dx / len};
        c.FillPolygon({{tip.x + dx / len * 6, tip.y + dy / len * 6}, {tip.x + n.x * 3, tip.y + n.y * 3},
                       {tip.x - n.x * 3, tip.y - n.y * 3}},
                      Rgb(170, 170, 180));
        c.FillPolygon({drawHand, {drawHand.x - dx / len * 7 + n.x * 4, drawHand.y - dy / len * 7 + n.y * 4},
                       {drawHand.x - dx / len * 7 - n.x * 4, drawHand.y - dy / len * 7 - n.y * 4}},
                      kFletch);
    } else {
        c.Line(top.x, top.y, bottom.x, bottom.y, 1.2f, kString);
    }
    // The stave goes over the string and arrow, so it hides them where they cross.
    c.Polyline(stave, 5.0f, kOutline);
    c.Polyline(stave, 3.2f, kBowWood);
    c.FillCircle(grip.x, grip.y, 2.5f, Rgb(80, 50, 20));
}

void Quiver(Canvas& c, Point shoulder, float lean)
{
    const Point base = Add(shoulder, Rotate({-9, -20}, -lean));
    const Point top = Add(shoulder, Rotate({-13, 6}, -lean));
    // The arrows are drawn before the quiver so that its body covers their lower ends. The extra
    // 20 degrees fan them forward.
    for (int i = 0; i < 3; ++i) {
        const Point f = Add(top, Rotate({-2.0f + i * 3.0f, 6.0f + i}, -lean - 20));
        c.Line(top.x, top.y, f.x, f.y, 2, kShaft);
        c.FillCircle(f.x, f.y, 2.4f, kFletch);
    }
    c.Line(base.x, base.y, top.x, top.y, 9, kOutline);
    c.Line(base.x, base.y, top.x, top.y, 7, kQuiver);
}

void Head(Canvas& c, Point neck, float lean, bool hurt)
{
    // The lean moves the head's centre only; the features below use unrotated offsets, so the face
    // stays upright.
    const Point h = Add(neck, Rotate({1, 11}, -lean));
    // Ponytail streaming back.
    c.Polyline({Add(h, {-7, 4}), Add(h, {-15, 1}), Add(h, {-19, -6})}, 6, kOutline);
    c.Polyline({Add(h, {-7, 4}), Add(h, {-15, 1}), Add(h, {-19, -6})}, 4, kHair);
    // Drawn after the ponytail, whose root at {-7, 4} lies inside this circle and is hidden by it.
    c.FillCircle(h.x, h.y, 11, kOutline);
    c.FillCircle(h.x, h.y, 10, kSkin);
    // Hair cap over the back and top of the head, a green band across it.
    c.FillPolygon({Add(h, {-10, -3}), Add(h, {-10, 5}), Add(h, {-5, 10}), Add(h, {3, 10}), Add(h, {9, 5}),
                   Add(h, {2, 4}), Add(h, {-2, 0}), Add(h, {-3, -6})},
                  kHair);
    c.Line(h.x - 9, h.y + 4, h.x + 8, h.y + 6, 2, kTunicDark);
    if (hurt) {
        c.Line(h.x + 3, h.y + 2, h.x + 7, h.y - 2, 1.5f, kOutline);
        c.Line(h.x + 3, h.y - 2, h.x + 7, h.y + 2, 1.5f, kOutline);
        c.FillEllipse(h.x + 6, h.y - 6, 2.5f, 2, Rgb(120, 40, 40));
    } else {
        c.FillCircle(h.x + 5, h.y + 1, 1.6f, kOutline);
        c.Line(h.x + 4, h.y - 5, h.x + 7, h.y - 5, 1.2f, Rgb(160, 90, 80));
    }
}

void Torso(Canvas& c, Point hip, Point shoulder)
{
    // Tunic: a tapered body with a short skirt flaring over the hips.
    const float dx = shoulder.x - hip.x, dy = shoulder.y - hip.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // u runs up the spine and n points to the archer's back, so positive across values lie behind
    // her. Hip and shoulder must differ, or len would be zero.
    const Point u{dx / len, dy / len}, n{-u.y, u.x};
    auto at = [&](float along, float across) { return Point{hip.x + u.x * along + n.x * across, hip.y + u.y * along + n.y * across}; };
    const std::vector<Point> body{at(-9, 10), at(0, 6), at(len - 2, 8), at(len + 2, 4), at(len + 2, -5),
                                  at(len - 2, -8), at(0, -6), at(-9, -11)};
    std::vector<Point> outline;
    for (Point p : body)
        outline.push_back(p);
    c.FillPolygon(outline, kOutline);
    std::vector<Point> inner;
    for (size_t i = 0; i < body.size(); ++i) {
        const Point p = body[i];
        const Point center = at(len / 2 - 4, 0);
        // Each corner moves a tenth of the way to the centre, leaving the outline polygon visible
        // as a rim. With len 28 the centre is 10 along, so at(-9, 10) becomes at(-7.1, 9).
        inner.push_back({p.x + (center.x - p.x) * 0.1f, p.y + (center.y - p.y) * 0.1f});
    }
    c.FillPolygon(inner, kTunic);
    // Belt.
    const Point b0 = at(1, 7), b1 = at(1, -7);
    c.Line(b0.x, b0.y, b1.x, b1.y, 3, Rgb(110, 70, 30));
    c.FillCircle((b0.x + b1.x) / 2, (b0.y + b1.y) / 2, 1.8f, Rgb(230, 190, 60));
}

// The blocks apply in order and later ones overwrite earlier ones. A kind that matches none keeps
// the standing pose, and only the walking kinds depend on the frame.
Pose PoseFor(std::string_view kind, int frame)
{
    Pose p;
    const bool walkA = frame % 2 == 0;
    if (kind == "walk" || kind == "shootwalk") {
        p.lean = 6;
        // The hip bobs by 2 between the wide stride of even frames and the passing step of odd
        // ones, where the back foot lifts to -44.
        p.hip = {-2, walkA ? -19.0f : -17.0f};
        p.backFoot = walkA ? Point{-16, -51} : Point{-7, -44};
        p.frontFoot = walkA ? Point{13, -51} : Point{4, -51};
        p.bowHand = walkA ? Point{11, -18} : Point{6, -20};
        p.drawHand = walkA ? Point{-10, -20} : Point{-5, -22};
        p.bowTilt = walkA ? 12 : 4;
    }
    if (kind == "jump") {
        p.lean = 8;
        p.hip = {-3, -12};
        p.backFoot = {-14, -34};
        p.frontFoot = {10, -36};
        p.bowHand = {16, 12};
        p.drawHand = {-14, 10};
        p.bowTilt = 30;
    }
    if (kind == "hit") {
        p.lean = -16;
        p.hip = {0, -19};
        p.backFoot = {-14, -51};
        p.frontFoot = {12, -49};
        p.bowHand = {14, 12};
        p.drawHand = {-15, 8};
        p.bowTilt = -25;
        p.hurt = true;
    }
    // Must follow the walk block: "shootwalk" keeps the legs and lean of 6 set there and replaces
    // just the arms and bow.
    if (kind == "shoot" || kind == "shootwalk") {
        p.bowHand = {25, 1};
        p.drawHand = {1, 3};
        p.bowTilt = 0;
        p.drawn = true;
        if (kind == "shoot")
            p.lean = 2;
    }
    return p;
}

}  // namespace

// The caption selects the pose, and the figure is then painted from back to front, so the order of
// the calls is its depth order.
void PaintArcher(Canvas& c, const ArtContext& ctx)
{
    const Pose p = PoseFor(ctx.caption, ctx.frame);
    // The shoulder sits 28 up the leaning spine. In an even walk frame, hip {-2, -19} and lean 6
    // give about {0.9, 8.9}.
    const Point shoulder = Add(p.hip, Rotate({0, 28}, -p.lean));
    const Point bowHand = Add(shoulder, p.bowHand), drawHand = Add(shoulder, p.drawHand);

    // Comes first so that the red glow stays behind the figure.
    if (p.hurt)
        c.Glow(0, -5, 60, Rgb(255, 40, 40, 0.55f), 1.5f);
    Leg(c, p.hip, p.backFoot, kLeggingsDark);
    Quiver(c, shoulder, p.lean);
    // The arm that draws the string lies behind the body unless it is drawing.
    if (!p.drawn)
        Arm(c, shoulder, drawHand, kTunicDark, 1.0f);
    Torso(c, p.hip, shoulder);
    // After the torso, so the near thigh overlaps the skirt while the far leg stays under it.
    Leg(c, p.hip, p.frontFoot, kLeggings);
    Head(c, shoulder, p.lean, p.hurt);
    Bow(c, bowHand, p.bowTilt, p.drawn, drawHand);
    // After the bow, so the hand closes over the grip.
    Arm(c, shoulder, bowHand, kTunic, -1.0f);
    // Last of all, which puts the drawing hand on top of the string and the arrow's end.
    if (p.drawn)
        Arm(c, shoulder, drawHand, kTunicDark, -1.0f);
}

void PaintArrow(Canvas& c, const ArtContext&)
{
    // Points right; the tip sits on the arrow's collision circle at (14, 2).
    c.Line(-34, 2, 10, 2, 4.5f, kOutline);
    c.Line(-34, 2, 10, 2, 2.8f, kShaft);
    c.FillPolygon({{17, 2}, {8, 7}, {8, -3}}, kOutline);
    c.FillPolygon({{15.5f, 2}, {9, 5.8f}, {9, -1.8f}}, Rgb(190, 195, 205));
    c.FillPolygon({{-26, 2}, {-36, 9}, {-40, 9}, {-32, 2}}, kFletch);
    // The upper vane mirrored about the shaft at y = 2, so 9 becomes -5, in a darker red.
    c.FillPolygon({{-26, 2}, {-36, -5}, {-40, -5}, {-32, 2}}, Scale(kFletch, 0.75f));
}

}  // namespace Resgen
