"""The driver on foot: a boxy fire-fighting robot in the truck's colours with a water cannon on its right
arm, its animator (standing, walking, running, in the air, aiming and spraying), the orbiting rig with
its two cameras and the water jet. The robot's root stands at its feet and faces +z."""
from common import PALETTE, comp, obj, part, ref

ROBOT = "Robot"
RIG = "freeCam"
IGNORE_RAYCAST_LAYER = 2  # the ground check and the crosshair look past the robot's own capsule
HIP = 0.95
WALK_SPEED = 3.2  # m/s of root motion at "Forward" 1
ARM = f"{ROBOT}/Body/ArmR"
MUZZLE = f"{ARM}/Cannon/Muzzle"
JET = f"{MUZZLE}/water_Object"

RED, CHROME, YELLOW, DARK = PALETTE["red"], PALETTE["chrome"], PALETTE["ladder"], "#2B2F36"

# Everything collides with the water but the robot itself.
JET_MASK = ~(1 << IGNORE_RAYCAST_LAYER)


def leg(side):
    x = side * 0.2
    return obj(f"Leg{'LR'[side > 0]}", (x, HIP, 0), children=[
        part("Thigh", "Box", CHROME, (0, -0.22, 0), (0.24, 0.44, 0.26)),
        part("Knee", "Sphere", DARK, (0, -0.46, 0), (0.2, 0.2, 0.2)),
        part("Shin", "Box", RED, (0, -0.68, 0), (0.26, 0.42, 0.3)),
        part("Foot", "Box", DARK, (0, -0.9, 0.06), (0.3, 0.1, 0.44)),
    ])


def arm_left():
    return obj("ArmL", (-0.5, HIP + 0.6, 0), children=[
        part("Shoulder", "Sphere", YELLOW, (0, 0, 0), (0.26, 0.26, 0.26)),
        part("Upper", "Box", CHROME, (0, -0.2, 0), (0.18, 0.36, 0.18)),
        part("Fore", "Box", RED, (0, -0.47, 0), (0.2, 0.3, 0.2)),
        part("Hand", "Sphere", DARK, (0, -0.66, 0), (0.18, 0.16, 0.18)),
    ])


def jet():
    """The water cannon's jet: a bright white-blue stream that falls a little under gravity and dies on
    whatever it hits, with a splash thrown out there; it hisses while it sprays."""
    splash = obj("Splash", components=[comp(
        "ParticleSystem", playOnAwake=False, rateOverTime=0, maxParticles=400, startLifetime=0.45, startSpeed=3.2,
        startSize=0.28, startColor="#EAF7FFD0", gravityModifier=1.2, coneAngle=65, coneRadius=0.15)])
    return obj("water_Object", components=[
        comp("ParticleSystem", emissionEnabled=False, rateOverTime=160, maxParticles=320, startLifetime=1.2,
             startSpeed=19, startSize=0.3, startColor="#D8F0FFF0", gravityModifier=0.45, coneAngle=2.5,
             coneRadius=0.05, collisionEnabled=True, collidesWith=JET_MASK, collisionKills=True),
        comp("WaterJet", splash=ref(f"{JET}/Splash"), splashSize=5, range=60, hiss=ref(JET)),
        # Counts the jet's hits on the fires of a running fire mission.
        comp("collision"),
        comp("AudioSource", clip="water_jet", loop=True, volume=0.55),
    ], children=[splash])


def arm_right():
    """The cannon arm: the forearm is the cannon's barrel, with a yellow ring and a chrome muzzle."""
    muzzle = obj("Muzzle", (0, 0, 0.52), children=[
        obj("Flash", active=False, children=[
            part("Burst", "Sphere", "#F4FBFF", (0, 0, 0.06), (0.3, 0.3, 0.34), surface="Unlit")]),
        jet(),
    ])
    cannon = obj("Cannon", (0, -0.36, 0), rotation=(90, 0, 0), children=[
        part("Barrel", "Cylinder", CHROME, (0, 0, 0.2), (0.2, 0.3, 0.2), rotation=(90, 0, 0)),
        part("Ring", "Cylinder", YELLOW, (0, 0, 0.36), (0.25, 0.05, 0.25), rotation=(90, 0, 0)),
        part("Nozzle", "Cylinder", DARK, (0, 0, 0.46), (0.13, 0.12, 0.13), rotation=(90, 0, 0)),
        part("Hose", "Box", RED, (0, 0.1, 0.0), (0.12, 0.08, 0.3)),
        muzzle,
    ])
    return obj("ArmR", (0.5, HIP + 0.6, 0), children=[
        part("Shoulder", "Sphere", YELLOW, (0, 0, 0), (0.26, 0.26, 0.26)),
        part("Upper", "Box", CHROME, (0, -0.2, 0), (0.18, 0.36, 0.18)),
        cannon,
    ])


def torso():
    """Hips, chest and head hang on "Body", which leans into turns."""
    head = obj("Head", (0, 0.98, 0), children=[
        part("Skull", "Box", RED, (0, 0.14, 0), (0.42, 0.32, 0.38)),
        part("Visor", "Box", PALETTE["glass"], (0, 0.16, 0.19), (0.34, 0.13, 0.02), surface="Unlit"),
        part("EyeL", "Box", "#FFFFFF", (-0.08, 0.16, 0.205), (0.06, 0.05, 0.01), surface="Unlit"),
        part("EyeR", "Box", "#FFFFFF", (0.08, 0.16, 0.205), (0.06, 0.05, 0.01), surface="Unlit"),
        part("Helmet", "Box", YELLOW, (0, 0.33, -0.02), (0.46, 0.08, 0.44)),
        part("Beacon", "Cylinder", "#3B7BFF", (0, 0.42, 0), (0.1, 0.06, 0.1), surface="Unlit"),
        part("Neck", "Cylinder", DARK, (0, -0.02, 0), (0.14, 0.06, 0.14)),
    ])
    return obj("Body", (0, 0, 0), children=[
        part("Hips", "Box", DARK, (0, HIP, 0), (0.56, 0.18, 0.32)),
        part("Chest", "Box", RED, (0, HIP + 0.42, 0), (0.78, 0.62, 0.46)),
        part("Stripe", "Box", YELLOW, (0, HIP + 0.3, 0.232), (0.8, 0.08, 0.02)),
        part("Badge", "Cylinder", CHROME, (0, HIP + 0.5, 0.236), (0.16, 0.02, 0.16), rotation=(90, 0, 0)),
        part("Tank", "Cylinder", CHROME, (0, HIP + 0.44, -0.3), (0.3, 0.5, 0.3)),
        arm_left(),
        arm_right(),
        obj("HeadPivot", (0, HIP, 0), children=[head]),
    ])


def rot(path, keys, length):
    return dict(path=path, property="rotation", keys=[dict(time=t * length, value=list(v)) for t, v in keys])


def pos(path, keys, length):
    return dict(path=path, property="position", keys=[dict(time=t * length, value=list(v)) for t, v in keys])


def stride(name, length, legs, arms, bob, lean):
    """A walking cycle: legs swing opposite each other and each arm swings against its leg."""
    def swing(a):
        return [(0, (a, 0, 0)), (0.5, (-a, 0, 0)), (1, (a, 0, 0))]
    return dict(name=name, length=length, loop=True, tracks=[
        rot("LegL", swing(legs), length), rot("LegR", swing(-legs), length),
        rot("Body/ArmL", swing(-arms), length),
        rot("Body/ArmR", [(0, (arms * 0.5, 0, 0)), (0.5, (-arms * 0.5, 0, 0)), (1, (arms * 0.5, 0, 0))], length),
        pos("Body", [(0, (0, 0, 0)), (0.25, (0, bob, 0)), (0.5, (0, 0, 0)), (0.75, (0, bob, 0)), (1, (0, 0, 0))],
            length),
        rot("Body/HeadPivot", [(0, (lean, 0, 0)), (1, (lean, 0, 0))], length),
    ])


# The cannon arm raised straight ahead, the other hand steadying it.
AIM_ARM_R = (-90, 0, 0)
AIM_ARM_L = (-70, 28, 0)


def hold(name, length, tracks):
    return dict(name=name, length=length, loop=True, tracks=tracks)


def clips():
    stand = [rot("LegL", [(0, (0, 0, 0)), (1, (0, 0, 0))], 1), rot("LegR", [(0, (0, 0, 0)), (1, (0, 0, 0))], 1)]
    aim_arms = [rot("Body/ArmR", [(0, AIM_ARM_R), (1, AIM_ARM_R)], 1),
                rot("Body/ArmL", [(0, AIM_ARM_L), (1, AIM_ARM_L)], 1)]
    return [
        hold("Idle", 2.4, stand + [
            rot("Body/ArmL", [(0, (0, 0, 4)), (0.5, (3, 0, 6)), (1, (0, 0, 4))], 2.4),
            rot("Body/ArmR", [(0, (0, 0, -4)), (0.5, (3, 0, -6)), (1, (0, 0, -4))], 2.4),
            pos("Body", [(0, (0, 0, 0)), (0.5, (0, -0.015, 0)), (1, (0, 0, 0))], 2.4),
            rot("Body/HeadPivot", [(0, (0, -6, 0)), (0.5, (0, 6, 0)), (1, (0, -6, 0))], 2.4),
        ]),
        stride("Walk", 0.9, 26, 22, 0.035, 2),
        stride("Run", 0.6, 42, 38, 0.06, 6),
        hold("Airborne", 1, [rot("LegL", [(0, (-25, 0, 0)), (1, (-25, 0, 0))], 1),
                             rot("LegR", [(0, (10, 0, 0)), (1, (10, 0, 0))], 1),
                             rot("Body/ArmL", [(0, (-40, 0, 30)), (1, (-40, 0, 30))], 1),
                             rot("Body/ArmR", [(0, (-40, 0, -30)), (1, (-40, 0, -30))], 1)]),
        hold("Aim", 1, stand + aim_arms + [pos("Body", [(0, (0, 0, 0)), (1, (0, 0, 0))], 1)]),
        # Spraying: the arm shudders with the pressure and the muzzle flashes on each pulse.
        dict(name="Spray", length=0.3, loop=True, tracks=stand + [
            rot("Body/ArmR", [(0, AIM_ARM_R), (0.5, (-88, 1, 0)), (1, AIM_ARM_R)], 0.3),
            rot("Body/ArmL", [(0, AIM_ARM_L), (1, AIM_ARM_L)], 0.3),
            pos("Body", [(0, (0, 0, 0)), (0.5, (0, 0, -0.015)), (1, (0, 0, 0))], 0.3),
        ], events=[dict(time=0.0, function="Shoot")]),
    ]


def cond(parameter, mode, threshold=0):
    return dict(parameter=parameter, mode=mode, threshold=threshold)


IF, IFNOT, GREATER, LESS = 0, 1, 2, 3


def go(to, *conditions):
    return dict(to=to, conditions=list(conditions))


def states():
    moving = dict(rootVelocity=[0, 0, WALK_SPEED], rootVelocityParameter="Forward")
    airborne = go("Airborne", cond("OnGround", IFNOT))
    aim = go("Aim", cond("Aim", IF))
    return [
        dict(name="Idle", clip="Idle", transitions=[aim, airborne, go("Grounded", cond("Forward", GREATER, 0.12))],
             **moving),
        # Walking; its cycle runs with the forward speed so the feet keep to the ground.
        dict(name="Grounded", clip="Walk", speedParameter="Forward",
             transitions=[aim, airborne, go("Run", cond("Forward", GREATER, 0.72)),
                          go("Idle", cond("Forward", LESS, 0.08))], **moving),
        dict(name="Run", clip="Run", transitions=[aim, airborne, go("Grounded", cond("Forward", LESS, 0.62))],
             **moving),
        dict(name="Airborne", clip="Airborne", transitions=[go("Idle", cond("OnGround", IF))]),
        dict(name="Aim", clip="Aim", transitions=[go("Idle", cond("Aim", IFNOT)),
                                                   go("Spray", cond("Shooting", IF))], **moving),
        dict(name="Spray", clip="Spray", transitions=[go("Idle", cond("Aim", IFNOT)),
                                                       go("Aim", cond("Shooting", IFNOT))], **moving),
    ]


PARAMETERS = [("Forward", 0), ("Turn", 0), ("Jump", 0), ("JumpLeg", 0), ("Crouch", 2), ("OnGround", 2),
              ("Aim", 2), ("Shooting", 2), ("Shoot", 3)]


def robot(start):
    comps = [
        comp("Rigidbody", mass=90, drag=0, angularDrag=0.05, interpolation=1),
        comp("CapsuleCollider", center=[0, 0.97, 0], height=1.94, radius=0.42),
        comp("Animator", updateMode=1, parameters=[dict(name=n, type=t) for n, t in PARAMETERS], clips=clips(),
             states=states(), entryState="Idle"),
        comp("RobotCharacter", TPSCamera=ref(RIG), FpsCamera=ref(f"{RIG}/Pivot/AimCamera"),
             Flash=ref(f"{MUZZLE}/Flash")),
        comp("RobotInput", cam=ref(f"{RIG}/Pivot/TPSCamera")),
        comp("RCC_EnterExitPlayer", TPSCamera=ref(f"{RIG}/Pivot/TPSCamera"), playerType=1),
        comp("ParameterRotation", parameter="Turn", target=ref(f"{ROBOT}/Body"), axis=[0, 0, -1], degrees=9),
    ]
    return obj(ROBOT, start, components=comps, children=[torso(), leg(-1), leg(1), shadow()],
               active=False, layer=IGNORE_RAYCAST_LAYER)


def shadow():
    return part("Shadow", "Cylinder", "#00000059", (0, 0.03, 0), (0.9, 0.01, 0.9))


def rig(start):
    """Yaw on the rig, tilt on the pivot at head height; both cameras sit ahead of the pivot and look
    back across it, at the robot from behind: the orbiting one further out and higher, the aiming one
    over the robot's right shoulder."""
    def camera(name, position, tilt, fov, active=True):
        return obj(name, position, rotation=(tilt, 180, 0), tag="MainCamera", active=active, components=[
            comp("Camera", FieldOfView=fov, NearClipPlane=0.2, FarClipPlane=900,
                 LayerCullDistances=[0] * 8 + [520, 260, 220])])
    return obj(RIG, start, active=False, components=[
        comp("RobotOrbitCamera", target=ref(ROBOT), autoTargetPlayer=False, updateType=1, moveSpeed=12,
             turnSpeed=1.5, tiltMax=35, tiltMin=25, lockCursor=True),
        comp("AudioListener"),
    ], children=[obj("Pivot", (0, 1.7, 0), children=[
        camera("TPSCamera", (0, 0.9, 5.2), 9, 58),
        camera("AimCamera", (-1.05, 0.4, 3.3), 5, 50, active=False),
    ])])


def out_position(build):
    """Beside the driver's door, facing the way the truck does."""
    return obj("getOutPosition", (-(build["width"] / 2 + 1.2), 0.1, build["length"] / 2 - 1.3))


def objects(start):
    return [robot(start), rig(start)]
