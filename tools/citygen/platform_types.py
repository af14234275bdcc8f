"""Components of the platform layer, as the scene files name them: the stock car, the flying truck's
sound and animators, particles and clips."""
from common import comp, obj, ref

TRUCK_LAYER = 9
# Suspension per kilogram of truck: at rest a wheel sits a third into its travel, and fully compressed
# it holds three times the truck's weight, so a landing from the air does not bottom it out.
SPRING_PER_KG = 25
DAMPER_PER_KG = 3


def wheel_collider(build):
    return comp("WheelCollider", mass=40, radius=build["wheel"], suspensionDistance=0.3, forceAppPointDistance=0.5,
                suspensionSpring=dict(spring=build["mass"] * SPRING_PER_KG, damper=build["mass"] * DAMPER_PER_KG,
                                      targetPosition=0),
                forwardFriction=dict(grip=1.5, slideGrip=1.1, stiffness=1),
                sidewaysFriction=dict(grip=1.6, slideGrip=1.1, stiffness=1))


def car_components(build, root, wheel_paths, mesh_paths):
    return [
        comp("CarController", wheelColliders=[ref(p) for p in wheel_paths], wheelMeshes=[ref(p) for p in mesh_paths],
             driveType=2, maxMotorTorque=build["torque"], maxSteerAngle=28, topSpeed=build["top"],
             brakeTorque=build["mass"] * 2.2, reverseTorque=build["torque"] * 0.6, maxHandbrakeTorque=build["mass"] * 5,
             steerHelper=0.6, downforce=build["mass"] * 0.05),
        comp("CarUserControl"),
        comp("CarAudio", volume=0.6),
        comp("AeroplaneAudio", enabled=False, engineMaxVolume=0.7, windMaxVolume=0.6),
        comp("ControlSurfaceAnimator", enabled=False),
    ]


def propeller(name, position):
    return obj(name, position, components=[comp("PropellerAnimator", propeller=None, idleRpm=400, maxRpm=3000)],
               children=[obj("Fan", components=[comp("MeshRenderer", Mesh="Box", Color="#C0C7CF")],
                             scale=(0.9, 0.08, 0.08), layer=TRUCK_LAYER)])


# Particle looks by use; exhaust and flames point backwards from the truck (their cone runs along the
# object's forward axis).
PARTICLES = {
    "exhaust": dict(rateOverTime=40, startLifetime=1, startSpeed=5, startSize=0.45, startColor="#9FD8FF",
                    coneAngle=8, coneRadius=0.15, additive=True, maxParticles=80),
    "boost": dict(rateOverTime=90, startLifetime=0.5, startSpeed=9, startSize=0.8, startColor="#4CC9F0",
                  coneAngle=6, coneRadius=0.3, additive=True, maxParticles=80),
    "brake": dict(rateOverTime=0, burst=24, looping=False, duration=0.6, startLifetime=0.8, startSpeed=3,
                  startSize=0.9, startColor="#F1F1F1B0", coneAngle=80, coneRadius=1.2, maxParticles=40),
    "sparks": dict(rateOverTime=0, burst=18, looping=False, duration=0.3, startLifetime=0.35, startSpeed=6,
                   startSize=0.12, startColor="#FFD23F", coneAngle=70, coneRadius=0.1, gravityModifier=0.8,
                   additive=True, maxParticles=30),
    # A picked-up coin: a shower of gold thrown upwards.
    "coin": dict(rateOverTime=0, burst=30, looping=False, duration=0.4, startLifetime=0.6, startSpeed=7,
                 startSize=0.3, startColor="#FFD23F", coneAngle=40, coneRadius=0.4, gravityModifier=1.2,
                 additive=True, maxParticles=40),
}


def particles(name, position, kind, playing=True, backwards=True):
    fields = dict(PARTICLES[kind])
    fields["playOnAwake"] = playing
    return obj(name, position, rotation=(0, 180, 0) if backwards else (-90, 0, 0),
               components=[comp("ParticleSystem", **fields)])


# A folded half wing lies along the body with its span drawn in, so it stays within the truck.
FOLDED_SCALE = (0.45, 1, 1)


def wing_animation(hinges, seconds=0.8):
    """The wing set's two clips: "WingsOn" swings each half wing out from along the body to straight
    out from the side; "WingsOff" folds it back. `hinges` are (child name, side) with side -1 left."""
    def clip(name, opening):
        tracks = []
        for hinge, side in hinges:
            folded, out = [0, side * 90, 0], [0, 0, 0]
            keys = [dict(time=0, value=folded if opening else out),
                    dict(time=seconds * 0.7, value=[0, side * -6, 0] if opening else [0, side * 60, 0]),
                    dict(time=seconds, value=out if opening else folded)]
            tracks.append(dict(path=hinge, property="rotation", keys=keys))
            small, full = list(FOLDED_SCALE), [1, 1, 1]
            tracks.append(dict(path=hinge, property="scale", keys=[
                dict(time=0, value=small if opening else full), dict(time=seconds, value=full if opening else small)]))
        return dict(name=name, length=seconds, loop=False, tracks=tracks)
    return comp("Animation", clips=[clip("WingsOn", True), clip("WingsOff", False)])


def driver_components(root):
    """The seated driver: an animator that only sits (one state, no clip) and pins the limbs, and the
    hands-and-wheel handler that feeds its goals."""
    def chain(name, hint):
        return dict(upper=ref(f"{root}/{name}Upper"), middle=ref(f"{root}/{name}Upper/{name}Lower"),
                    end=ref(f"{root}/{name}Upper/{name}Lower/{name}End"), bendHint=hint)
    return [
        comp("Animator", states=[dict(name="Sit", length=1, loop=True)], applyRootMotion=False, ikPass=True,
             leftHand=chain("LeftArm", [-1, -1, 0]), rightHand=chain("RightArm", [1, -1, 0]),
             leftFoot=chain("LeftLeg", [0, 1, 1]), rightFoot=chain("RightLeg", [0, 1, 1])),
        comp("CarDriverHandler", IkActive=True, hands=ref(f"{root}/Hands"),
             SteeringWheel=ref(f"{root}/SteeringWheel"),
             IKPoints=dict(RightHand=ref(f"{root}/Hands/IK_RightHand"), LeftHand=ref(f"{root}/Hands/IK_LeftHand"),
                           RightFoot=ref(f"{root}/PedalGas/IK_RightFoot"),
                           LeftFoot=ref(f"{root}/PedalBrake/IK_LeftFoot"))),
    ]


def auto_deactivate(seconds):
    return comp("AutoDeactivate", seconds=seconds)


def view_camera():
    return comp("Camera", enabled=False, FieldOfView=60, NearClipPlane=0.2, FarClipPlane=900, Depth=5)
