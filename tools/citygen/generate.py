#!/usr/bin/env python3
"""Writes the gameplay scene: the district (assets/city/district.json), the truck templates
(assets/templates/trucks.json) and the scene that ties them to the controller, cameras and screens
(assets/scenes/gameplay.json); and the game's icons for the desktop (packaging/linux/icons) and
Android (the launcher mipmaps). The output is committed; run this after changing the layout."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import captions  # noqa: E402
import city  # noqa: E402
import districts  # noqa: E402
import platform_types as pt  # noqa: E402
import garage  # noqa: E402
import icon  # noqa: E402
import life  # noqa: E402
import missions  # noqa: E402
import robot  # noqa: E402
import focus  # noqa: E402
import options  # noqa: E402
import accessibility  # noqa: E402
import texts  # noqa: E402
import trucks  # noqa: E402
import tutorial  # noqa: E402
import ui  # noqa: E402
from common import comp, obj, ref  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
C = ui.CANVAS


def controller_fields():
    gp = f"{C}/GamePlay"
    return dict(
        Player_to_creat=[{"template": f"Truck{i}"} for i in range(len(trucks.TRUCKS))],
        position_to_creat=ref("position_to_creat"),
        MainCamera=ref("MainCamera"),
        CameraOrbit=ref("MainCamera/Pivot"),
        CamSwitch=ref("CamSwitch"),
        MiniMap=ref(f"{gp}/MiniMap"),
        MiniMapView=ref(f"{gp}/MiniMap/MapView"),
        MiniMapDisplay=ref(f"{gp}/MiniMap/MapDisplay"),
        Respawn_Objects=[ref(f"Respawn_Objects/Point{i}") for i in range(len(RESPAWN_POINTS))],
        robotButton=ref(f"{gp}/mobile_controls/robotButton"),
        WingsNameString=trucks.WING_NAMES,
        MainMenuPanel=ref(f"{C}/MainMenuPanel"),
        GamePlay=ref(gp),
        VehicleSelectionPanel=ref(f"{C}/VehicleSelectionPanel"),
        GarageObj=ref("GarageObj"),
        Pause_Panel=ref(f"{C}/Pause_Panel"),
        Quit_Panel=ref(f"{C}/Quit_Panel"),
        LoadingPanel=ref(f"{C}/LoadingPanel"),
        loading_advert_panel=ref(f"{C}/loading_advert_panel"),
        blackScreen=ref(f"{C}/blackScreen"),
        fuelEndPanel=ref(f"{C}/fuelEndPanel"),
        FuelFillButton=ref(f"{C}/fuelEndPanel/FillButton"),
        FuelPanel1=ref(f"{gp}/FuelPanel1"),
        FuelPanel2=ref(f"{gp}/FuelPanel2"),
        VideoIconFor2xFuel=ref(f"{gp}/FuelPanel2/VideoIconFor2xFuel"),
        LowFuelSign=ref(f"{gp}/FuelPanel1/LowFuelSign"),
        SoundOnPng=ref(f"{C}/MainMenuPanel/SoundButton/SoundOnPng"),
        LeftControls=ref(f"{gp}/mobile_controls/LeftControls"),
        RightControls=ref(f"{gp}/mobile_controls/RightControls"),
        HealthBar=ref(f"{gp}/HealthBar"),
        BoosterBtn=ref(f"{gp}/mobile_controls/BoosterBtn"),
        SelectedFly=ref(f"{gp}/mobile_controls/FlyButton/SelectedFly"),
        TakeOffHint=ref(f"{gp}/mobile_controls/TakeOffHint"),
        SpeedText=ref(f"{gp}/mobile_controls/Dashboard/SpeedText"),
        AltitudeText=ref(f"{gp}/mobile_controls/Dashboard/AltitudeText"),
        CoinBurst=ref("CoinBurst"),
        Source=ref(f"{C}/Source"),
        MusicSource=ref(f"{C}/MusicSource"),
        CashText=ref(f"{C}/MainMenuPanel/CoinBadge/CashText"),
        CashTextGamePlay=ref(f"{gp}/CoinBadge/CashTextGamePlay"),
        BoostImg=ref(f"{gp}/mobile_controls/BoosterBtn/BoostImg"),
        fill_Image=ref(f"{gp}/FuelPanel1/Gauge/fill_Image"),
        fill_img_on_panel=ref(f"{C}/fuelEndPanel/Backdrop/Card/Gauge/fill_img_on_panel"),
        extraFuelFillImg=ref(f"{gp}/FuelPanel2/ExtraGauge/extraFuelFillImg"),
        HealthFillImg=ref(f"{gp}/HealthBar/HealthFillImg"),
        fps_Object=ref(robot.ROBOT),
        freeCam=ref(robot.RIG),
        mobile_controls=ref(f"{gp}/mobile_controls"),
        joystick_controls=ref(f"{gp}/joystick_controls"),
        fire_man=ref(f"{gp}/fire_man"),
        in_out=ref(f"{gp}/in_out"),
        robotScreen=ref(f"{C}/robotScreen"),
        CrossHair=ref(f"{gp}/joystick_controls/CrossHair"),
        JoyStick=ref(f"{gp}/joystick_controls/JoyStick"),
        water_Object=ref(robot.JET),
        **garage.controller_fields(),
    )


# Where a truck that fell into water comes back: on the roads next to the river and the lake.
RESPAWN_POINTS = [(160, 1.5, 36), (160, 1.5, 324), (0, 1.5, 180), (0, 1.5, -60), (0, 1.5, 400),
                  (300, 1.5, 60), (300, 1.5, 300), (-250, 1.5, 180)]


def cameras():
    # The driving camera starts framing the fire station, where the menu shows the first truck.
    main = obj("MainCamera", (-12.5, 3.4, -53), rotation=(6, 58, 0), components=[
        comp("RCC_Camera", TPSDistance=12, TPSHeight=3.65), comp("AudioListener")], children=[
        obj("Pivot", components=[comp("CamRotateAround")], children=[
            obj("Camera", tag="MainCamera", components=[
                comp("Camera", FieldOfView=55, NearClipPlane=0.3, FarClipPlane=900),
                comp("LimitRenderDistance", RenderLimitData=[
                    dict(LayerName="City", RenderDistance=560), dict(LayerName="Truck", RenderDistance=260),
                    dict(LayerName="Props", RenderDistance=220)])]),
        ]),
    ])
    switch = obj("CamSwitch", components=[comp("CameraSwitch", CH=ref(C),
                                                  objects=[None] * 4, cams=[None] * 4)])
    return [main, switch]


def world_objects():
    return [
        # The haze is full just beyond where the driving camera stops drawing the city, so the far
        # city fades out instead of popping.
        obj("Sky", components=[comp("RenderSettings", FogStart=0.3, FogEnd=0.64)]),
        obj("position_to_creat", (0, 1.2, -60)),
        obj("Respawn_Objects", children=[obj(f"Point{i}", p) for i, p in enumerate(RESPAWN_POINTS)]),
        pt.particles("CoinBurst", (0, -50, 0), "coin", playing=False, backwards=False),
        garage.garage_set(),
        life.police_cars(),
        life.props(),
        obj("CrossPromotion", components=[comp("IAS_Manager", IAS_AdURL="promo/1.json", IAS_AdURL_Backscreen="promo/1.json",
                                                isAd1=True, isAd2=True, isAd3=True)]),
        # The selected truck turns by the fire station while the main menu is up.
        obj("Showcase", (-1, 0, -42), rotation=(0, 215, 0), children=[
            obj("Models", children=[trucks.showcase(i) for i in range(len(trucks.TRUCKS))], components=[
                comp("SelectedTruckModel", Models=[ref(f"Showcase/Models/Truck{i}") for i in range(len(trucks.TRUCKS))])]),
        ], components=[comp("ShowWithPanel", Panel=ref(f"{C}/MainMenuPanel"), Target=ref("Showcase/Models"))]),
    ]


# Ad units of each slot. These are the ad network's published test units; a release build sets its own.
AD_UNITS = {
    "ANDROID_BannerId": "ca-app-pub-3940256099942544/6300978111",
    "ANDROID_InterstitialId": "ca-app-pub-3940256099942544/1033173712",
    "ANDROID_RewardedIdMy": "ca-app-pub-3940256099942544/5224354917",
    "ANDROID_RewardedInterstitialId": "ca-app-pub-3940256099942544/5354046379",
}


def ad_objects():
    """The ad manager (it outlives the scene, so its two panels are its own children, on its own
    canvas) and the consent-form flow."""
    units = {f"{field}{slot}": unit for field, unit in AD_UNITS.items() for slot in range(3)}
    panel = lambda name, title, caption: ui.card(name, title, (560, 260), [
        ui.label("Caption", caption, ui.rect((0.5, 0.5), (0, -20), (500, 50)), 26)])
    manager = obj("AdmobManager", components=[
        comp("Canvas", sortOrder=50),
        comp("AdmobManager", bannerAdsize=0, bannerAdPosition=1, loadBannerInStart=True, testAds=False,
             congratesPanel=ref("AdmobManager/congratesPanel"),
             RewardcongratesPanel=ref("AdmobManager/RewardcongratesPanel"), **units)], children=[
        panel("congratesPanel", "WELL DONE!", "Thanks for watching."),
        panel("RewardcongratesPanel", "REWARD EARNED!", "Your reward is waiting in the game."),
    ])
    consent_flow = obj("ConsentFlow", components=[
        comp("GDPRScript", TestDeviceHashedId="2077EF9A-63D2-4D3A-8F1C-5B6E0C9D4A17")])
    return [manager, consent_flow]


def scene():
    objects = [{"include": "../city/district.json"}, {"include": "../city/surroundings.json"}]
    objects += world_objects() + cameras() + robot.objects((0, 0.2, -60)) + ad_objects()
    canvas = ui.canvas(controller_fields(), [garage.screen()])
    handler = next(c for c in canvas["components"] if c["type"] == "canvas_handler")
    handler["fields"].update(tutorial.add_to(canvas))
    handler["fields"].update(missions.add_to(canvas))
    captions.add_to(canvas, len(life.POLICE))
    handler["fields"].update(focus.add_to(canvas))
    handler["fields"].update(options.add_to(canvas))
    handler["fields"].update(accessibility.add_to(canvas))
    ui.add_focus_groups(canvas)
    objects.append(canvas)
    return {"name": "Brightholm 3", "templateFiles": ["../templates/trucks.json", "../templates/missions.json"],
            "objects": objects}


def rounded(value):
    """The document with every number rounded to 6 decimals, so sums such as 0.1 * 29 are written as
    2.9 and not 2.9000000000000004; the engine reads them as 32-bit floats anyway."""
    if isinstance(value, float):
        return round(value, 6) + 0.0  # + 0.0 turns -0.0 into 0.0
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    if isinstance(value, list):
        return [rounded(v) for v in value]
    return value


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(rounded(doc), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", rel)


def write_bytes(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", rel)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else None
    if out:
        ROOT = os.path.abspath(out)
    write("assets/city/district.json", city.district())
    write("assets/city/surroundings.json", {"objects": [obj("Surroundings", children=districts.city_around())]})
    write("assets/templates/trucks.json", trucks.templates())
    write("assets/templates/missions.json", missions.templates())
    write("assets/scenes/gameplay.json", scene())
    texts.write_template(ROOT)
    for rel, data in icon.files():
        write_bytes(rel, data)
