#include "app/player_bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

using namespace engine;

namespace {

// Routes, headings and arrival distances are measured on the ground plane, so a target on a roof
// counts as reached from below it.
Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// The nearest point to p on segment ab.
Vec3 onSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    // t is how far along the segment p lies, held to 0..1 so that the result never leaves the
    // segment. From (0,0,0) to (10,0,0), a point at (4,0,3) gives 40/100 = 0.4 and so (4,0,0); one
    // at x = 15 gives the end b. The small floor avoids dividing by zero when a and b coincide.
    Vec3 ab = b - a;
    float t = glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f);
    return a + ab * std::clamp(t, 0.0f, 1.0f);
}

// Signed degrees from the heading `forward` to `to`, positive to the right.
float bearing(const Vec3& forward, const Vec3& to) {
    // Angles are measured from +z towards +x. The difference can pass half a turn and is wrapped
    // to the short way round: from 170 to -170 degrees is -340, which becomes 20 to the right.
    float a = std::atan2(forward.x, forward.z), b = std::atan2(to.x, to.z);
    float d = glm::degrees(b - a);
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

// An inactive object hides everything below it. The search goes on beneath a road, so nested roads
// are found too.
void collectRoads(const GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.compareTag("Road")) out.push_back(const_cast<GameObject*>(&o));
    for (auto& c : o.children()) collectRoads(*c, out);
}

}  // namespace

std::vector<PlayerBot::Road> PlayerBot::roads() const {
    std::vector<GameObject*> found;
    for (auto& root : engine_.roots()) collectRoads(*root, found);
    std::vector<Road> out;
    for (GameObject* r : found) {
        // A road is a flat box along x or z: its centre line runs along the longer side.
        Vec3 c = flat(r->transform().position());
        Vec3 s = r->transform().lossyScale();
        Vec3 half = s.x > s.z ? Vec3(s.x / 2, 0, 0) : Vec3(0, 0, s.z / 2);
        out.push_back({r->path(), c - half, c + half});
    }
    return out;
}

void PlayerBot::place(GameObject& truck, const Vec3& position, const Quat& rotation) {
    steer(0, 0, 0);
    truck.transform().setPosition(position);
    truck.transform().setRotation(rotation);
    if (auto* body = truck.getComponent<Rigidbody>()) {
        body->setVelocity(Vec3(0));
        body->setAngularVelocity(Vec3(0));
    }
    for (int settle = 0; settle < 30; ++settle) runFrame_();
}

// Finds the shortest way over the road network as points to drive through in order. The starting
// position is left out and the last point is the target itself, so the result is never empty; seek
// relies on that when it updates path.back().
std::vector<Vec3> PlayerBot::route(const Vec3& fromWorld, const Vec3& toWorld) const {
    Vec3 from = flat(fromWorld), to = flat(toWorld);
    std::vector<Road> rs = roads();
    if (rs.empty()) return {to};
    // Points on each road: its ends, its crossings with the others, and where the trip joins or leaves it.
    std::vector<Vec3> nodes;
    // For each road, the numbers of the nodes on it. Roads are joined by having the same number in
    // their lists.
    std::vector<std::vector<int>> onRoad(rs.size());
    // Returns the number of the node at p, treating points closer than 0.5 m as one. It looks on
    // this road first, then among all nodes, and makes a new one last. The second search turns a
    // crossing into a junction: the node that one road made is also entered on the other, where
    // two separate nodes would leave the roads unconnected.
    auto add = [&](size_t road, const Vec3& p) {
        for (int i : onRoad[road])
            if (glm::length(nodes[i] - p) < 0.5f) return i;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (glm::length(nodes[i] - p) < 0.5f) {
                onRoad[road].push_back(static_cast<int>(i));
                return static_cast<int>(i);
            }
        nodes.push_back(p);
        onRoad[road].push_back(static_cast<int>(nodes.size() - 1));
        return static_cast<int>(nodes.size() - 1);
    };
    for (size_t i = 0; i < rs.size(); ++i) {
        add(i, rs[i].a);
        add(i, rs[i].b);
        for (size_t j = 0; j < rs.size(); ++j) {
            if (i == j) continue;
            // Projects this road's start onto the other road and the result back onto this one.
            // For a road along x from (-50, 0) to (50, 0) and one along z at x = 10, the start
            // projects to (10, 0) and stays there, so the gap is 0 and they cross. Parallel roads
            // 5 m apart keep a gap of 5 and do not.
            Vec3 p = onSegment(rs[i].a, rs[i].b, onSegment(rs[j].a, rs[j].b, rs[i].a));
            Vec3 q = onSegment(rs[j].a, rs[j].b, p);
            if (glm::length(p - q) < 0.5f) add(i, p);
        }
    }
    // Gives the closest road's index and, through `at`, the point on it. There must be at least
    // one road, which the early return above ensures; on a tie the first one wins.
    auto nearestRoad = [&](const Vec3& p, Vec3& at) {
        size_t best = 0;
        float bestD = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < rs.size(); ++i) {
            Vec3 q = onSegment(rs[i].a, rs[i].b, p);
            if (float d = glm::length(q - p); d < bestD) {
                bestD = d;
                best = i;
                at = q;
            }
        }
        return best;
    };
    // A road that stops short of another (a side street at a main road's kerb, a street at a bridge's
    // deck, a gap across a square) joins it at the nearest point of its centre line.
    std::vector<std::pair<int, int>> links;
    for (size_t i = 0; i < rs.size(); ++i)
        for (const Vec3& end : {rs[i].a, rs[i].b})
            for (size_t j = 0; j < rs.size(); ++j) {
                if (i == j) continue;
                Vec3 q = onSegment(rs[j].a, rs[j].b, end);
                // Below half a metre the ends already share a node through `add`, so only wider
                // gaps need a link of their own.
                if (float gap = glm::length(q - end); gap >= 0.5f && gap <= kJoinGap)
                    links.push_back({add(i, end), add(j, q)});
            }
    Vec3 entry, exit;
    size_t entryRoad = nearestRoad(from, entry), exitRoad = nearestRoad(to, exit);
    // The joining points become nodes like the others, so a trip can begin and end in the middle
    // of a road. These are the last nodes added: the arrays below are sized by the node count.
    int start = add(entryRoad, entry), goal = add(exitRoad, exit);
    // Neighbours along each road, in order.
    std::vector<std::vector<int>> next(nodes.size());
    for (size_t r = 0; r < rs.size(); ++r) {
        Vec3 dir = rs[r].b - rs[r].a;
        auto& ids = onRoad[r];
        // Sorts by distance along the road; dir need not be unit length, since only the order
        // matters. Linking just consecutive nodes is enough: nodes at 0, 100 and 40 m become 0-40
        // and 40-100.
        std::sort(ids.begin(), ids.end(), [&](int x, int y) {
            return glm::dot(nodes[x] - rs[r].a, dir) < glm::dot(nodes[y] - rs[r].a, dir);
        });
        for (size_t k = 1; k < ids.size(); ++k) {
            next[ids[k - 1]].push_back(ids[k]);
            next[ids[k]].push_back(ids[k - 1]);
        }
    }
    for (auto [a, b] : links) {
        next[a].push_back(b);
        next[b].push_back(a);
    }
    std::vector<float> cost(nodes.size(), std::numeric_limits<float>::infinity());
    std::vector<int> came(nodes.size(), -1);
    using Item = std::pair<float, int>;
    // Dijkstra's search: std::greater makes the queue give the cheapest node first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [c, n] = open.top();
        open.pop();
        // A node is queued again whenever a cheaper way to it is found, and its older entries stay
        // in the queue. They cost more than the recorded value and are skipped here.
        if (c > cost[n]) continue;
        for (int m : next[n]) {
            float d = c + glm::length(nodes[m] - nodes[n]);
            if (d < cost[m]) {
                cost[m] = d;
                came[m] = n;
                open.push({d, m});
            }
        }
    }
    // Built from the target backwards, then reversed. The goal node is not added by the loop
    // because `exit` stands for it, and `exit` is dropped when it is within a metre of the target.
    // If the goal was not reached, came[goal] is -1 and the path is just the exit and the target.
    std::vector<Vec3> path{to};
    if (glm::length(exit - to) > 1) path.push_back(exit);
    for (int n = came[goal]; n != -1 && n != start; n = came[n]) path.push_back(nodes[n]);
    std::reverse(path.begin(), path.end());
    return path;
}

// Positive `vertical` drives forward; negative brakes, and then reverses.
void PlayerBot::steer(float horizontal, float vertical, float handbrake) {
    axis_(axes::kHorizontal, horizontal);
    axis_(axes::kVertical, vertical);
    axis_(axes::kFire1, handbrake);
}

void PlayerBot::stick(float horizontal, float vertical) {
    axis_(axes::kHorizontalForMan, horizontal);
    axis_(axes::kVerticalForMan, vertical);
}

void PlayerBot::look(float x, float y) {
    axis_(axes::kMouseX, x);
    axis_(axes::kMouseY, y);
}

std::string PlayerBot::walk(GameObject& man, GameObject& target, float radius) {
    Ref<GameObject> goal(&target), self(&man);
    const double frames = kTimeLimit / dt_;
    Vec3 lastAt = flat(man.transform().position());
    float sinceCheck = 0, dodgeFor = 0, dodgeSide = 1;
    for (double f = 0; f < frames; ++f) {
        // The references are tested first, because man and target are plain references that may no
        // longer be used once their objects are gone.
        if (!self || !goal || !man.activeInHierarchy()) {
            stick(0, 0);
            return "the robot or the target left the scene";
        }
        Vec3 at = flat(man.transform().position());
        Vec3 to = flat(target.transform().position()) - at;
        if (glm::length(to) <= radius) {
            stick(0, 0);
            // Ten frames with the stick centred let the robot come to rest before the next
            // command.
            for (int settle = 0; settle < 10; ++settle) runFrame_();
            return {};
        }
        // Every second: walked less than half a metre means something is in the way, so step aside.
        sinceCheck += static_cast<float>(dt_);
        if (sinceCheck >= 1) {
            // A sidestep lasts 1.2 s, so the check one second into it finds dodgeFor still above
            // zero and does not start another. The side changes each time, beginning with the
            // left, so a wall that blocks one way is tried the other way next.
            if (dodgeFor <= 0 && glm::length(at - lastAt) < 0.5f) {
                dodgeFor = 1.2f;
                dodgeSide = -dodgeSide;
            }
            lastAt = at;
            sinceCheck = 0;
        }
        // The distance is above `radius` here, so the vector has a length to divide by as long as
        // the radius is not negative.
        Vec3 dir = glm::normalize(to);
        if (dodgeFor > 0) {
            dodgeFor -= static_cast<float>(dt_);
            dir = Vec3(dir.z, 0, -dir.x) * dodgeSide;
        }
        // The stick is read against the view: up is where the camera looks.
        Camera* view = Camera::main();
        Vec3 forward = view ? flat(view->transform().forward()) : kForward;
        // A camera looking straight down has no direction on the ground, and normalizing it would
        // give NaN; the world's forward stands in.
        if (glm::length(forward) < 1e-3f) forward = kForward;
        forward = glm::normalize(forward);
        Vec3 right(forward.z, 0, -forward.x);
        stick(glm::dot(dir, right), glm::dot(dir, forward));
        runFrame_();
    }
    stick(0, 0);
    Vec3 at = man.transform().position();
    return fmt::format(
        "the robot did not reach '{}' within {:.0f} s: it is at ({:.1f}, {:.1f}), {:.1f} m away",
        target.name(), kTimeLimit, at.x, at.z, glm::length(flat(target.transform().position()) - flat(at)));
}

// Returns an empty string when the line of sight is clear, which includes hitting nothing within
// kAimRange. Climbing the parents makes a hit on a part of the target count as the target.
std::string PlayerBot::inTheWay(const Transform& eye, GameObject& target) const {
    RaycastHit hit;
    if (!Physics::raycast(eye.position(), eye.forward(), hit, kAimRange) || !hit.gameObject()) return {};
    for (const GameObject* o = hit.gameObject(); o; o = o->parent())
        if (o == &target) return {};
    // Nothing of the target was hit before the other object: the jet would land on that instead.
    if (hit.distance + 0.5f >= glm::length(target.transform().position() - eye.position())) return {};
    return fmt::format("the crosshair is on '{}', but '{}' is in the way", target.name(),
                       hit.gameObject()->name());
}

std::string PlayerBot::aim(GameObject& target) {
    Ref<GameObject> goal(&target);
    const double frames = kAimTimeLimit / dt_;
    int steady = 0;
    // Kept outside the loop so that the message after a timeout can give the last errors.
    float yawOff = 0, pitchOff = 0;
    for (double f = 0; f < frames; ++f) {
        Camera* view = Camera::main();
        if (!goal || !view) {
            look(0, 0);
            return "the target or the view left the scene";
        }
        const Transform& eye = view->transform();
        Vec3 to = target.transform().position() - eye.position();
        Vec3 forward = eye.forward();
        float distance = glm::length(to);
        yawOff = bearing(flat(forward), flat(to));
        auto elevation = [](const Vec3& v) { return glm::degrees(std::atan2(v.y, glm::length(flat(v)))); };
        // Positive when the target is above the crosshair. A unit of pitch error weighs three
        // times as much as one of yaw, and both stop at 3 units: yaw from 7.5 degrees off, pitch
        // from 2.5.
        pitchOff = elevation(to) - elevation(forward);
        // On target once the centre is within half a metre of the target's middle, for a few frames.
        float tolerance = glm::degrees(std::atan2(0.5f, std::max(distance, 1.0f)));
        if (std::abs(yawOff) < tolerance && std::abs(pitchOff) < tolerance) {
            look(0, 0);
            // The look axes are already centred while these frames are counted, so the view must
            // hold still on the target for three in a row; one miss starts the count again.
            if (++steady >= 3) return inTheWay(eye, target);
        } else {
            steady = 0;
            // A share of the way each frame: the look axes turn the view by a few degrees a unit, and
            // "Mouse Y" up tilts the view down, as the robot's stick does.
            look(std::clamp(yawOff * 0.4f, -3.0f, 3.0f), std::clamp(-pitchOff * 1.2f, -3.0f, 3.0f));
        }
        runFrame_();
    }
    look(0, 0);
    return fmt::format(
        "the crosshair did not come onto '{}' within {:.0f} s: it is {:.1f} degrees to the side "
        "and {:.1f} degrees up or down from it",
        target.name(), kAimTimeLimit, yawOff, pitchOff);
}

std::string PlayerBot::seek(GameObject& truck, GameObject& target, float radius) {
    Ref<GameObject> aim(&target);
    return drive(truck, [&]() -> std::optional<Vec3> {
        if (!aim) return std::nullopt;
        return target.transform().position();
    }, target.name(), radius);
}

std::string PlayerBot::drive(GameObject& truck, const std::function<std::optional<Vec3>()>& where,
                             const std::string& name, float radius) {
    auto* body = truck.getComponent<Rigidbody>();
    if (!body) return fmt::format("'{}' has no body to drive", truck.name());
    Ref<GameObject> self(&truck);
    std::optional<Vec3> goal = where();
    if (!goal) return "the target left the scene";
    std::vector<Vec3> path = route(truck.transform().position(), *goal);
    size_t leg = 0;
    const double frames = kTimeLimit / dt_;
    const float dt = static_cast<float>(dt_);
    // Turning round where the road is too narrow for one sweep: back up with the wheels the other way,
    // then forward with them towards the way on, until the truck faces it.
    enum class Mode { Follow, Back, Swing } mode = Mode::Follow;
    float modeFor = 0, stuckFor = 0;
    Vec3 modeFrom = flat(truck.transform().position());
    auto enter = [&](Mode m, const Vec3& at) {
        mode = m;
        modeFor = 0;
        stuckFor = 0;
        modeFrom = at;
    };
    for (double f = 0; f < frames; ++f) {
        goal = where();
        if (!self || !goal) {
            steer(0, 0, 0);
            return "the truck or the target left the scene";
        }
        Vec3 at = flat(truck.transform().position());
        Vec3 forward = flat(truck.transform().forward());
        path.back() = flat(*goal);
        float speed = glm::dot(body->velocity(), truck.transform().forward());
        float left = glm::length(path.back() - at);
        if (left <= radius) {
            if (std::abs(speed) < 0.3f) {
                steer(0, 0, 0);
                runFrame_();  // the stop shows as stopped before the next command
                return {};
            }
            steer(0, speed > 0 ? -1.0f : 1.0f, 1);
            runFrame_();
            continue;
        }
        // On to the next point once near this one, or once past it along the way on.
        while (leg + 1 < path.size()) {
            Vec3 along = path[leg + 1] - path[leg];
            bool past = glm::dot(at - path[leg], along) > 0 &&
                        glm::length(at - onSegment(path[leg], path[leg + 1], at)) < 6;
            if (glm::length(path[leg] - at) >= 7 && !past) break;
            ++leg;
        }
        Vec3 to = path[leg] - at;
        float turn = bearing(forward, to);
        float side = turn < 0 ? -1.0f : 1.0f;
        modeFor += dt;
        float moved = glm::length(at - modeFrom);
        stuckFor = std::abs(speed) < 0.4f ? stuckFor + dt : 0;
        if (mode == Mode::Back) {
            // Backing with the wheels turned away from the way on swings the nose towards it.
            if (std::abs(turn) < 50 || moved > 7 || modeFor > 5 || stuckFor > 0.8f) enter(Mode::Swing, at);
            else {
                steer(-side, speed < -3.5f ? 0.0f : -1.0f, 0);
                runFrame_();
                continue;
            }
        }
        if (mode == Mode::Swing) {
            if (std::abs(turn) < 35) enter(Mode::Follow, at);
            else if (stuckFor > 0.8f || (moved > 9 && std::abs(turn) > 90)) enter(Mode::Back, at);
            else {
                steer(side, speed > 4 ? -1.0f : speed < 0 ? 1.0f : 0.8f, 0);
                runFrame_();
                continue;
            }
        }
        // The way on is behind: slow down, then turn round.
        if (std::abs(turn) > 110 && std::abs(speed) < 3) {
            enter(Mode::Back, at);
            steer(-side, -1, 0);
            runFrame_();
            continue;
        }
        // Slow for the corner ahead and for the stop at the end.
        float toCorner = glm::length(to);
        float wanted = 15;
        if (leg + 1 < path.size()) {
            float corner = std::abs(bearing(to, path[leg + 1] - path[leg]));
            if (corner > 30) wanted = std::min(wanted, 5.5f + 0.25f * std::max(toCorner - 8, 0.0f));
        } else {
            wanted = std::min(wanted, std::sqrt(2 * 2.5f * std::max(left - radius * 0.5f, 0.0f)) + 0.8f);
        }
        if (std::abs(turn) > 60) wanted = std::min(wanted, 4.0f);
        float horizontal = std::clamp(turn / 25, -1.0f, 1.0f);
        float vertical = speed < wanted - 0.5f ? std::clamp((wanted - speed) / 3, 0.3f, 1.0f)
                         : speed > wanted + 1  ? -1.0f
                                               : 0.0f;
        // Pressing on without moving: something is in the way, so back off and come round it.
        if (vertical > 0 && stuckFor > 1.5f) {
            enter(Mode::Back, at);
            continue;
        }
        steer(horizontal, vertical, 0);
        runFrame_();
    }
    steer(0, 0, 0);
    Vec3 at = truck.transform().position();
    return fmt::format("the truck did not reach '{}' within {:.0f} s: it is at ({:.1f}, {:.1f}), {:.1f} m away", name,
                       kTimeLimit, at.x, at.z, glm::length(flat(*goal) - flat(at)));
}
