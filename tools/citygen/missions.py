"""The thirteen mission templates. Fire missions are burning structures whose loose pieces sit at
exactly the child paths the game lets fall when each fire goes out (RELEASES, by mission number and
fire); rescue missions are a passenger, a pick-up ring and a drop-off ring a few blocks apart."""
import sites
from common import PALETTE, comp, obj, part, ref
from tutorial import child, go_on_hint, highlight
from ui import CANVAS, TITLE, button, call, dim, image, label, node, rect, text

FIRE, RESCUE = "fire", "rescue"
PIECE_LAYER = 8

# Pieces released when fire 1..4 goes out, by mission number (the game's release table); the group
# roots ("0" of "0/0", "0/1") follow their sub-parts after a delay.
RELEASES = {
    1: [["1"], ["2"], ["0/0", "0/1"], ["3", "4", "5"]],
    3: [["0", "1", "2"], ["3/0", "3/1"], ["4", "5"]],
    5: [["0", "7"], ["0", "1/0", "1/1", "2"], ["3", "4"], ["5", "6"]],
    6: [["0", "1", "2", "3", "4", "5", "6"], ["7", "8", "9"], ["10", "11/0", "11/1", "11"]],
    8: [["0/0", "0/1", "0", "1", "2", "3", "4", "5", "6"], ["9/0", "9/1", "9", "7", "12", "8", "11", "10"],
        ["13", "14", "15", "16"]],
    9: [["0", "1", "2", "3", "4", "5", "6"], ["7/0", "7/1", "7", "8", "9", "10", "11"]],
    11: [["3/0", "3/1", "3", "0", "1", "2"], ["8/0", "8/1", "8", "4", "5", "6", "7"], ["10/0", "10/1", "10", "9"]],
    12: [["0/0", "0/1", "0", "1", "2", "3", "4", "5", "6"],
         ["7/0", "7/1", "7", "8", "9", "10", "11", "12", "13", "14", "15"]],
}
DELAYED = {1: ["0"], 3: ["3"], 5: ["1"]}

# Mission number: kind, site (x, z) and heading, offer text. The fire sites stand on open ground
# at the city's edges, the rescues run along its roads, so every mission sends the player across town.
MISSIONS = {
    1: (FIRE, (-162, 100), 90, "A warehouse is burning west of the avenues. Put out all four fires!"),
    2: (RESCUE, ((-72, 110), (72, 250)), 0, "A nurse needs a lift to the hospital across town. Pick her up!"),
    3: (FIRE, (172, 120), -90, "Flames at the riverside workshop! Three fires to put out."),
    4: (RESCUE, ((36, 144), (-108, 288)), 0, "A tourist is stuck at the market. Drive them to the north gate."),
    5: (FIRE, (-40, 420), 180, "The old water tower by the north field is on fire. Four fires!"),
    6: (FIRE, (172, 300), -90, "Scaffolding is burning at the river flats. Three fires to put out."),
    7: (RESCUE, ((144, 60), (-144, 180)), 0, "A worker missed the bus. Take him to the west side."),
    8: (FIRE, (-162, 250), 90, "Apartment fire on the west edge! Three fires to put out."),
    9: (FIRE, (60, -100), 0, "The hangar by the south field is burning. Two fires!"),
    10: (RESCUE, ((-36, 360), (108, 72)), 0, "A student is late for school. Drive her south-east."),
    11: (FIRE, (172, 200), -90, "The boat house by the river is on fire. Three fires!"),
    12: (FIRE, (70, 440), 180, "A barn at the north field is burning. Two big fires!"),
    13: (RESCUE, ((-144, 324), (144, 216)), 0, "A firefighter's family needs a ride home. Pick them up!"),
}

FIRE_GOALS = {1: 4, 3: 3, 5: 4, 6: 3, 8: 3, 9: 2, 11: 3, 12: 2}



def description(number):
    return MISSIONS[number][3]


def fire_structure(number):
    """The burning pieces at their release paths, then the fires, then what each fire leaves (its
    steam and its debris), the site's dust, and the parts that stay standing."""
    root = f"Mission{number}"
    pieces, fires, standing = sites.FIRE_SITES[number]()
    children = [pieces[i] for i in range(len(pieces))]
    for piece in children:
        _rubble(piece, root)
    names = [s["name"] for s in standing]
    assert len(set(names)) == len(names), f"{root}: two standing parts share a name"
    after = []
    for slot, at in enumerate(fires):
        near = [s["name"] for s in standing if abs(s["position"][0] - at[0]) < 6]
        debris = [f"Debris{slot + 1}_{k}" for k in range(3)]
        look = dict(steam=ref(f"{root}/Steam{slot + 1}"),
                    charred=[ref(f"{root}/Standing/{n}") for n in near],
                    debris=[ref(f"{root}/{d}") for d in debris])
        children.append(fire(root, f"Fire{slot + 1}", slot, at, look))
        after.append(steam(f"Steam{slot + 1}", at))
        after += [debris_chunk(d, at, k) for k, d in enumerate(debris)]
    dust = obj("Dust", components=[
        comp("ParticleSystem", playOnAwake=False, rateOverTime=0, startLifetime=2.2, startSpeed=1.6, startSize=2.4,
             startColor="#B9A88FA0", coneAngle=70, coneRadius=1.0, maxParticles=120, gravityModifier=-0.02),
        comp("AudioSource", volume=0.7)])
    return children + after + [dust, obj("Standing", children=standing)]


def _rubble(piece, root):
    """Every part that falls raises dust and thumps where it lands."""
    if any(c["type"] == "FallingObjects" for c in piece.get("components", [])):
        piece["components"].append(comp("Rubble", dust=ref(f"{root}/Dust"), sound=ref(f"{root}/Dust")))
    for child in piece.get("children", []):
        _rubble(child, root)


def steam(name, at):
    """A few seconds of white steam and a hiss where a fire was put out."""
    return obj(name, at, rotation=(-90, 0, 0), active=False, components=[
        comp("ParticleSystem", rateOverTime=16, startLifetime=2.5, startSpeed=2.4, startSize=2.6,
             startColor="#F4F7FAB0", coneAngle=20, coneRadius=1.2, maxParticles=60, gravityModifier=-0.05),
        comp("AudioSource", clip="steam", playOnAwake=True, volume=0.6),
        comp("AutoDeactivate", seconds=4)])


def debris_chunk(name, at, k):
    """A charred chunk that bursts out of a fire as it goes out, tumbles down and settles."""
    x, y, z = at
    size = (0.7 - 0.15 * k, 0.35 + 0.1 * k, 0.5)
    return obj(name, (x + (k - 1) * 1.1, y + 1.2 + 0.5 * k, z - 0.6), rotation=(15 * k, 30 * k, 10), scale=size,
               layer=PIECE_LAYER, active=False, components=[comp("MeshRenderer", Mesh="Box", Color="#3A302A"), comp("BoxCollider"),
                                              comp("Rigidbody", mass=20, isKinematic=True, drag=0.1, angularDrag=0.4)])


def fire(root, name, slot, position, aftermath):
    """Flames and smoke over a box the water jet hits; the flame rate follows the fire's level."""
    flames = comp("ParticleSystem", rateOverTime=10, startLifetime=1.4, startSpeed=2.2, startSize=2.2,
                  startColor="#FF7B00", coneAngle=18, coneRadius=1.3, additive=True, maxParticles=60,
                  gravityModifier=-0.15)
    here = f"{root}/{name}"
    look = comp("FireLook", core=ref(f"{here}/Core"), smoke=ref(f"{here}/Smoke"))
    return obj(name, position, rotation=(-90, 0, 0), tag=f"fire_{slot + 1}", layer=PIECE_LAYER,
               components=[comp("BoxCollider", size=[3.2, 3.2, 3.2]), flames, look,
                           comp("FireAftermath", **aftermath)], children=[
                   obj("Core", (0, 0, 0), components=[comp("ParticleSystem", rateOverTime=14, startLifetime=0.7,
                                                           startSpeed=1.5, startSize=1.3, startColor="#FFF3B0",
                                                           coneAngle=12, coneRadius=0.8, additive=True,
                                                           maxParticles=30)]),
                   obj("Smoke", (0, 0, 3), components=[comp("ParticleSystem", rateOverTime=6, startLifetime=6,
                                                            startSpeed=3, startSize=4.5, startColor="#5A5A5AB0",
                                                            coneAngle=10, coneRadius=1.5, maxParticles=50)]),
               ])


def fire_mission(number):
    _, (x, z), yaw, _ = MISSIONS[number]
    return obj(f"Mission{number}", (x, 0, z), rotation=(0, yaw, 0), children=fire_structure(number))


def passenger_animator():
    """"Walk" swings the legs, "Sit" folds them, "Dead" lays the figure down; waiting, it waves."""
    def swing(path, sign):
        return dict(path=path, property="rotation", keys=[
            dict(time=0, value=[30 * sign, 0, 0]), dict(time=0.35, value=[-30 * sign, 0, 0]),
            dict(time=0.7, value=[30 * sign, 0, 0])])
    clips = [
        dict(name="Wave", length=1.0, loop=True, tracks=[dict(path="Figure/ArmR", property="rotation", keys=[
            dict(time=0, value=[0, 0, 150]), dict(time=0.5, value=[0, 0, 110]), dict(time=1.0, value=[0, 0, 150])])]),
        dict(name="Walk", length=0.7, loop=True, tracks=[swing("Figure/LegL", 1), swing("Figure/LegR", -1),
                                                         swing("Figure/ArmL", -1), swing("Figure/ArmR", 1)]),
        dict(name="Sit", length=0.5, loop=False, tracks=[
            dict(path="Figure/LegL", property="rotation", keys=[dict(time=0, value=[-90, 0, 0])]),
            dict(path="Figure/LegR", property="rotation", keys=[dict(time=0, value=[-90, 0, 0])])]),
        dict(name="Dead", length=0.6, loop=False, tracks=[dict(path="Figure", property="rotation", keys=[
            dict(time=0, value=[0, 0, 0]), dict(time=0.6, value=[-90, 0, 0])])]),
    ]

    def to(state, parameter, on=True):
        return dict(to=state, hasExitTime=False, conditions=[dict(parameter=parameter, mode=0 if on else 1)])
    states = [
        dict(name="Wait", clip="Wave", loop=True, transitions=[to("Walk", "Walk"), to("Dead", "Dead")]),
        dict(name="Walk", clip="Walk", loop=True, transitions=[to("Dead", "Dead"), to("Sit", "Sit"),
                                                              to("Wait", "Walk", False)]),
        dict(name="Sit", clip="Sit", transitions=[to("Walk", "Walk")]),
        dict(name="Dead", clip="Dead"),
    ]
    params = [dict(name=n, type=2, value=0) for n in ("Walk", "Sit", "Dead")]
    return comp("Animator", parameters=params, clips=clips, states=states, applyRootMotion=False)


def passenger_figure(shirt):
    skin, trousers = "#F1C27D", "#2E4057"

    def limb(name, at, length, color, width=0.16):
        return obj(name, at, children=[part("Segment", "Box", color, (0, -length / 2, 0), (width, length, width))])
    # The body (kinematic, no collider) lets the chase camera follow the passenger's walk.
    return obj("Passenger", components=[passenger_animator(), comp("Rigidbody", isKinematic=True, useGravity=False)],
               children=[obj("Figure", children=[
        part("Torso", "Box", shirt, (0, 1.15, 0), (0.5, 0.65, 0.3)),
        part("Head", "Sphere", skin, (0, 1.68, 0), (0.36, 0.38, 0.36)),
        part("Hair", "Sphere", "#3B2A1A", (0, 1.8, -0.03), (0.38, 0.2, 0.36)),
        limb("LegL", (-0.13, 0.82, 0), 0.8, trousers),
        limb("LegR", (0.13, 0.82, 0), 0.8, trousers),
        limb("ArmL", (-0.33, 1.45, 0), 0.6, shirt, 0.13),
        limb("ArmR", (0.33, 1.45, 0), 0.6, shirt, 0.13),
    ])])


def ring(name, color, radius=4.5, segments=16):
    """A glowing ring of short bars on the road and a light beam that shows above the roofs."""
    import math
    bars = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        bars.append(part(f"Bar{i}", "Box", color, (radius * math.sin(a), 0.08, radius * math.cos(a)),
                         (1.9, 0.08, 0.45), rotation=(0, math.degrees(a) + 90, 0), surface="Unlit"))
    bars.append(part("Glow", "Cylinder", color + "40", (0, 0.06, 0), (2 * radius, 0.02, 2 * radius), surface="Unlit"))
    bars.append(part("Beam", "Cylinder", color + "55", (0, 30, 0), (1.6, 30, 1.6), surface="Unlit"))
    return obj(name, children=bars)


def finish_flag(side):
    """A chequered flag on a pole at the drop-off ring's pavement edge, its cloth across the road so it
    faces the truck coming: the drop-off reads apart from the pick-up by shape, not only by colour."""
    along = (1, 0) if side[0] else (0, 1)  # the way to the pavement, in x and z
    cells = []
    for column in range(3):
        for row in range(2):
            out = 0.55 + 0.9 * column
            cells.append(part(f"Cell{column}{row}", "Box", "#22252A" if (column + row) % 2 else "#F1F1F1",
                              (out * along[0], 5.9 - 0.8 * row, out * along[1]),
                              (0.9 if along[0] else 0.08, 0.8, 0.08 if along[0] else 0.9)))
    pole = part("Pole", "Cylinder", PALETTE["chrome"], (0, 3.2, 0), (0.2, 3.2, 0.2))
    return obj("FinishFlag", (5.4 * along[0], 0, 5.4 * along[1]), children=[pole] + cells)


def zone(root, name, position, end, wait_at, counter_at, color):
    """A rescue zone: the trigger box over the road, its ring, and its two marks (see ActivateTrigger);
    the drop-off also has its flag."""
    flag = [finish_flag(counter_at)] if end else []
    return obj(name, position, components=[
        comp("BoxCollider", isTrigger=True, size=[9, 4, 9], center=[0, 2, 0]),
        comp("ActivateTrigger", EndPoint=end, PickPoint=not end, PickPos=ref(f"{root}/{name}/PickPos"),
             DropPos=ref(f"{root}/{name}/DropPos"))], children=[
        ring("Ring", color),
        obj("PickPos", wait_at),
        obj("DropPos", counter_at),
    ] + flag)


def rescue_mission(number, seat):
    _, ((px, pz), (dx, dz)), _, _ = MISSIONS[number]
    root = f"Mission{number}"
    # The waiting spot and the destination are on the pavement beside the ring; which side depends
    # on whether the road runs north-south (an avenue: x is a multiple of 72) or east-west.
    def beside(x, z):
        return (8.5, 0, 0) if x % 72 == 0 else (0, 0, 8.5)
    pick_side, drop_side = beside(px, pz), beside(dx, dz)
    pick = zone(root, "PickZone", (0, 0, 0), False, pick_side, (0, 0, 0), PALETTE["fuel_full"])
    drop = zone(root, "DropZone", (dx - px, 0, dz - pz), True, (0, 0, 0), drop_side, "#4CC9F0")
    shirt = ["#FF7A00", "#8E44AD", "#2A9D8F"][seat]
    figure = passenger_figure(shirt)
    display = obj("DisplayCam", (pick_side[0] + 10, 9, pick_side[2] - 12), active=False, components=[
        comp("Camera", FieldOfView=50, NearClipPlane=0.2, FarClipPlane=900, Depth=5)])
    display["rotation"] = [28, -40, 0]
    # The place that says who the passenger is, behind the waiting spot and facing the road.
    def place(name, ring_at, side, build):
        facing = 90 if side[0] else 0
        at = [r + v * 0.9 for r, v in zip(ring_at, side)]
        return obj(name, at, rotation=(0, facing, 0), children=build())
    pick_place = place("Place", (0, 0, 0), pick_side, sites.RESCUE_SITES[number])
    # And the one at the destination that says where they are going.
    drop_place = place("DropPlace", (dx - px, 0, dz - pz), drop_side, sites.DROP_SITES[number])
    return obj(root, (px, 0, pz), components=[
        comp("MissionHandler", MissionNo=seat, Passenger=ref(f"{root}/Passenger"), DisplayCam=ref(f"{root}/DisplayCam"),
             PickPoint=ref(f"{root}/PickZone"), DropPoint=ref(f"{root}/DropZone"),
             DropMessage="Passenger aboard! Drive to the blue ring")], children=[figure, display, pick, drop, pick_place, drop_place])


def templates():
    out = []
    seat = 0
    for number in sorted(MISSIONS):
        if MISSIONS[number][0] == FIRE:
            out.append(fire_mission(number))
        else:
            out.append(rescue_mission(number, seat % 3))
            seat += 1
    return {"templates": out}


# Every part of the driving display the mission pointer can meet at the screen's edges (the pedals and
# sticks lie beyond its margins); the sound captions add theirs.
POINTER_AVOIDS = ("MiniMap", "CoinBadge", "mobile_controls/Dashboard", "HealthBar", "FuelPanel1", "FuelPanel2",
                  "fireBar", "DistCounter", "Prompts/Box", "PauseButton", "fire_man/GarageButton",
                  "fire_man/ResetCarButton", "fire_man/CameraButton", "in_out/ResetBootButton",
                  "mobile_controls/robotButton", "mobile_controls/FlyButton", "mobile_controls/BoosterBtn",
                  "mobile_controls/TakeOffHint")


def mission_hud():
    """What a running mission adds to the driving display: the fire bar in the fuel gauge's place,
    the distance counter under it, and the arrow at the screen's edge towards the target."""
    gp = f"{CANVAS}/GamePlay"
    return [
        node("fireBar", rect((0.5, 1), (-40, -22), (330, 46), pivot=(0.5, 1)), image("#14213DB3", 23, raycast=False),
             children=[
                 label("Label", "FIRE", rect((0, 0.5), (14, 0), (70, 40), pivot=(0, 0.5)), 22, True, "#FF7B00", align=0),
                 node("Gauge", rect((0, 0.5), (86, 0), (228, 18), pivot=(0, 0.5)), image("#FFFFFF26", 9, raycast=False),
                      children=[node("fire_bar_image", rect(stretch=((0, 0), (1, 1))),
                                     image("#FF7B00", 9, fill=1, amount=1, raycast=False))]),
             ], active=False),
        # A rescue's line, in the fire bar's place: how far the next ring is.
        node("DistCounter", rect((0.5, 1), (-40, -22), (330, 46), pivot=(0.5, 1)), image("#14213DB3", 23, raycast=False),
             children=[label("Label", "RESCUE", rect((0, 0.5), (14, 0), (120, 40), pivot=(0, 0.5)), 22, True, "#7CFC9A",
                             align=0),
                       label("DistcounterText", "0", rect((1, 0.5), (-60, 0), (140, 40), pivot=(1, 0.5)), 26, True,
                             align=2),
                       label("Unit", "m", rect((1, 0.5), (-14, 0), (40, 40), pivot=(1, 0.5)), 22, align=0)],
             active=False),
        node("TargetArrow", rect((0, 0), (0, 0), (96, 96)),
             comp("TargetArrow", arrows=[ref(f"{gp}/TargetArrow/{d}") for d in ("Left", "Right", "Up", "Down")],
                  distance=ref(f"{gp}/TargetArrow/Distance"),
                  avoid=[ref(f"{gp}/{name}") for name in POINTER_AVOIDS] + [ref(f"{CANVAS}/InstructionText")],
                  kindBadge=ref(f"{gp}/TargetArrow/Kind"), kindIcon=ref(f"{gp}/TargetArrow/Kind/Icon")),
             children=[node(d, rect((0.5, 0.5), (0, 10), (64, 64)), image("#14213DB3", 32, raycast=False),
                            children=[node("Icon", rect(stretch=((0.1, 0.1), (0.9, 0.9))),
                                           comp("UiIcon", icon=d.lower(), color=PALETTE["coin"]))], active=False)
                       for d in ("Left", "Right", "Up", "Down")] + [
                 label("Distance", "", rect((0.5, 0.5), (0, -40), (150, 30)), 22, True),
                 # On the pointer's rim: what the target is, by its icon as well as its colour.
                 kind_badge("Kind", rect((0.5, 0.5), (26, 30), (36, 36)), 24)]),
    ]


def kind_badge(name, r, icon_size, active=False):
    """A disc with a white rim and the target kind's icon; the game sets its colour and icon."""
    return node(name, r, image(PALETTE["fire_kind"], r["fields"]["sizeDelta"][0] / 2, raycast=False), children=[
        node("Icon", rect((0.5, 0.5), (0, 0), (icon_size, icon_size)),
             comp("UiIcon", icon="flame", color=PALETTE["text"]))], active=active)


def map_target():
    """The target's dot over the mini-map's picture (which fills the same span of the map's frame)."""
    here = f"{CANVAS}/GamePlay/MiniMap/MapTarget"
    return node("MapTarget", rect(stretch=((0.03, 0.03), (0.97, 0.97))),
                comp("MapTargetMarker", map=ref(f"{CANVAS}/GamePlay/MiniMap/MapView"), dot=ref(f"{here}/Dot"),
                     core=ref(f"{here}/Dot/Core"), icon=ref(f"{here}/Dot/Core/Icon")),
                children=[node("Dot", rect((0.5, 0.5), (0, 0), (38, 38)), image("#FFFFFF", 19, raycast=False),
                               children=[kind_badge("Core", rect((0.5, 0.5), (0, 0), (32, 32)), 22, True)],
                               active=False)])


def mission_screens():
    offer = node("mission_Assign_panel", rect(stretch=((0, 0), (1, 1))), children=[
        node("Dim", rect(stretch=((0, 0), (1, 1))), image("#0A0F1E55", raycast=False)),
        node("Card", rect((0.5, 0.5), (0, 40), (640, 380)), image(PALETTE["card"], 18), children=[
            label("Title", "NEW MISSION", rect((0.5, 1), (0, -20), (600, 64), pivot=(0.5, 1)), TITLE * 0.75, True,
                  PALETTE["primary"]),
            node("Mission_des_text", rect((0.5, 0.5), (0, 40), (560, 100)), text("", 28), comp("AnimatedLabel")),
            label("Reward", "Reward: 30 coins", rect((0.5, 0.5), (0, -35), (400, 36)), 22, False, PALETTE["coin"]),
            button("GO", "GO!", rect((0.5, 0), (120, 26), (220, 84), pivot=(0.5, 0)), "GO", size=38),
            button("Abort", "NO THANKS", rect((0.5, 0), (-130, 26), (220, 84), pivot=(0.5, 0)), "Abort",
                   PALETTE["secondary"], size=24),
        ]),
    ], active=False)
    # Narrow enough to stay between the mini-map and the right-hand column on a 4:3 screen.
    # Its button takes taps only while messages wait for the player, who goes on with a tap on the box.
    instruction = node("InstructionText", rect((0.5, 1), (0, -134), (520, 70), pivot=(0.5, 1)),
                       image(PALETTE["panel"], 18, raycast=False),
                       comp("Button", enabled=False, onClick=call("InstructionGoOn")), children=[
                           # Clear of the badge, however large the text.
                           node("Message", rect(stretch=((0.14, 0), (0.98, 1))), text("", 26, True),
                                comp("AnimatedLabel")),
                           node("Badge", rect((0, 0.5), (14, 0), (48, 48), pivot=(0, 0.5)),
                                image(PALETTE["primary"], 24, raycast=False),
                                children=[label("Mark", "!", rect(stretch=((0, 0), (1, 1))), 30, True)]),
                           go_on_hint(0.14, 0.98),  # clear of the badge
                       ], active=False)
    display = node("DisplayImage", rect((0.5, 0), (0, 230), (700, 60), pivot=(0.5, 0)),
                   image("#14213DCC", 30, raycast=False), children=[
                       label("Caption", "Your passenger is waiting at the green ring", rect(stretch=((0, 0), (1, 1))),
                             26, True)], active=False)
    # Across the card's width under the note, so a long caption keeps the size of its neighbours.
    stat = lambda name, caption, value, y, color="#FFFFFF": [
        label(f"{name}Caption", caption, rect((0.5, 0.5), (-140, y), (300, 44)), 26, False, "#BFC3C7", align=0),
        label(name, value, rect((0.5, 0.5), (180, y), (220, 44)), 32, True, color, align=2)]
    window = f"{CANVAS}/MissionEndWindow"
    card = f"{window}/Card"
    rewards = comp("EndWindowRewards", Title=ref(f"{card}/MissionEndStatus"), Note=ref(f"{card}/Note"),
                   ResultBadge=ref(f"{card}/Medal/ResultBadge"), ResultIcon=ref(f"{card}/Medal/ResultBadge/Icon"),
                   Reward=ref(f"{card}/RewardText"), Balance=ref(f"{card}/CoinsMC"),
                   DoubleButton=ref(f"{card}/DoubleCoins"), BonusButton=ref(f"{card}/GetCoins"),
                   Confetti=ref(f"{window}/Confetti"), Covers=[ref(f"{CANVAS}/loading_advert_panel")],
                   Source=ref(f"{CANVAS}/Source"))
    end = node("MissionEndWindow", rect(stretch=((0, 0), (1, 1))), rewards, children=[
        dim(),
        node("Card", rect((0.5, 0.5), (0, 0), (620, 520)), image(PALETTE["card"], 18), children=[
            # A medal over the card's top edge: a star for a win, a cross for a loss.
            node("Medal", rect((0.5, 1), (0, 20), (108, 108), pivot=(0.5, 0.5)), image(PALETTE["card"], 54, raycast=False),
                 children=[node("ResultBadge", rect((0.5, 0.5), (0, 0), (90, 90)), image("#7CFC9A", 45, raycast=False),
                                children=[node("Icon", rect((0.5, 0.5), (0, 0), (58, 58)),
                                               comp("UiIcon", icon="star", color=PALETTE["card"]))])]),
            label("MissionEndStatus", "Mission Complete", rect((0.5, 1), (0, -18), (580, 72), pivot=(0.5, 1)), TITLE,
                  True, "#00FF00"),
            label("Note", "", rect((0.5, 1), (0, -90), (580, 36), pivot=(0.5, 1)), 22, False, "#D8DCE0"),
        ] + stat("DriveTimeText", "TIME", "0:00", 100) + stat("RewardText", "REWARD", "30", 44, PALETTE["coin"])
          + stat("CoinsMC", "COINS", "0", -12) + [
            button("Continue", "CONTINUE", rect((0.5, 0), (0, 130), (360, 92), pivot=(0.5, 0)), "Continue", size=36),
            button("DoubleCoins", "2× COINS", rect((0.5, 0), (-130, 26), (230, 70), pivot=(0.5, 0)), "DoubleCoins",
                   PALETTE["secondary"], size=24),
            button("GetCoins", "GET COINS", rect((0.5, 0), (130, 26), (230, 70), pivot=(0.5, 0)), "GetCoins",
                   PALETTE["secondary"], size=24),
        ]),
        # Over the card, taking no presses: where a win's confetti falls.
        node("Confetti", rect(stretch=((0, 0), (1, 1)))),
    ], active=False)
    return [display, instruction, offer, end]


# Prompt highlights: MissionPrompts field -> the control, as a path inside the driving display.
PROMPT_HIGHLIGHTS = {
    "RobotHighlight": "mobile_controls/robotButton",
    "StopHighlight": "mobile_controls/RightControls/HandBrake",
    "AimHighlight": "joystick_controls/Aim",
    "FireHighlight": "joystick_controls/Fire",
}


def prompts(gameplay):
    """The mission prompt: a line under the instruction box, and a highlight in the tutorial's style
    over each control a prompt names."""
    gp = f"{CANVAS}/GamePlay"
    fields = {}
    for field, path in PROMPT_HIGHLIGHTS.items():
        child(gameplay, path).setdefault("children", []).append(highlight(name="PromptHighlight"))
        fields[field] = ref(f"{gp}/{path}/PromptHighlight")
    box = node("Box", rect((0.5, 1), (0, -214), (520, 56), pivot=(0.5, 1)), image("#14213DE6", 28, raycast=False),
               children=[label("Text", "", rect(stretch=((0, 0), (1, 1))), 26, True, PALETTE["coin"])], active=False)
    return node("Prompts", rect(stretch=((0, 0), (1, 1))),
                comp("MissionPrompts", Box=ref(f"{gp}/Prompts/Box"), Text=ref(f"{gp}/Prompts/Box/Text"), **fields),
                children=[box])


def controller_fields():
    gp = f"{CANVAS}/GamePlay"
    end = f"{CANVAS}/MissionEndWindow/Card"
    return dict(
        mission_Templates=[{"template": f"Mission{n}"} for n in sorted(MISSIONS)],
        Mission_description_string=[description(n) for n in sorted(MISSIONS)],
        mission_Assign_panel=ref(f"{CANVAS}/mission_Assign_panel"),
        Mission_des_text=ref(f"{CANVAS}/mission_Assign_panel/Card/Mission_des_text"),
        MissionEndWindow=ref(f"{CANVAS}/MissionEndWindow"),
        MissionEndStatus=ref(f"{end}/MissionEndStatus"),
        DriveTimeText=ref(f"{end}/DriveTimeText"),
        RewardText=ref(f"{end}/RewardText"),
        CoinsMC=ref(f"{end}/CoinsMC"),
        InstructionText=ref(f"{CANVAS}/InstructionText"),
        InstructionHint=ref(f"{CANVAS}/InstructionText/Hint"),
        GarageBtn=ref(f"{gp}/fire_man/GarageButton"),
        fireBar=ref(f"{gp}/fireBar"),
        fire_bar_image=ref(f"{gp}/fireBar/Gauge/fire_bar_image"),
        DistCounter=ref(f"{gp}/DistCounter"),
        DistcounterText=ref(f"{gp}/DistCounter/DistcounterText"),
        DisplayImage=ref(f"{CANVAS}/DisplayImage"),
    )


def add_to(canvas):
    """Puts the mission gauges into the driving display and the mission screens just over it (under
    the loading, pause and quit cards), and returns the controller's mission fields."""
    kids = canvas["children"]
    gameplay = next(c for c in kids if c["name"] == "GamePlay")
    gameplay["children"] += mission_hud() + [prompts(gameplay)]
    minimap = next(c for c in gameplay["children"] if c["name"] == "MiniMap")
    minimap["children"].append(map_target())
    at = kids.index(gameplay) + 1
    kids[at:at] = mission_screens()
    return controller_fields()
