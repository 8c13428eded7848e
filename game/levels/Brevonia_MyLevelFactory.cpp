/*
 * Turns a level index into a built level. The same index picks a shape (names, classes, grids), a
 * row of three functions that fill the layers, and the slots where the factory keeps the level and
 * its camera. A build makes the collision actors first, then the empty level with its layers,
 * camera and viewport, and then runs the layer functions. Those take no arguments, so the layer
 * fields must already be set when they run. The fields describe one level at a time, and each
 * build overwrites them.
 */
#include "Brevonia_MyLevelFactory.h"

#include "Brevonia_ContentClasses.h"
#include "Brevonia_LevelContent.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

namespace
{
    using Entry = void (MyLevelFactory::*)();
    using Shape = MyLevelFactory::LevelShape;

    constexpr int32_t CellSize = 100;
    // The single-precision value written 927.058: the distance at which the
    // 45-degree camera shows one world unit per pixel of the 768-pixel view.
    constexpr float FrontZ = 927.0579834f;

// Expands to one row of levelEntries, where the column is the layer index. The index argument is
// not part of the expansion, so a row's place comes from the order of BREVONIA_LEVELS alone.
#define BREVONIA_ENTRIES(name, index)                                                                            \
    {&MyLevelFactory::CreateObjects_##name##_layer0, &MyLevelFactory::CreateObjects_##name##_layer1,              \
     &MyLevelFactory::CreateObjects_##name##_layer2},

    // The order must match BREVONIA_LEVELS, because BuildLevel uses one index for this table and
    // levelEntries: index 5 pairs the "LastLevel" shape with CreateObjects_LastLevel_layer0 to
    // layer2.
    const Shape levelShapes[MyLevelFactory::LevelsCount] = {
        {"level0", "SecondLevelClass", "CameraClass", {-400, -300, 805, 691}, {-1515, -385, 9182, 136547}, FrontZ,
         {-400, -300, 800, 600}},
        {"menu", "menulevel", "Marrowgate::Camera", {-1527, -320, 2039, 640}, {-1440, -396, 1967, 833}, 800.0f,
         {-512, -320, 1024, 640}},
        {"Howto", "HowToLevelClass", "Marrowgate::Camera", {-512, -320, 1024, 640}, {-659, -638, 1299, 1022}, FrontZ,
         {-512, -320, 1024, 640}},
        {"Gameover", "GameOverLevel", "Marrowgate::Camera", {-512, -320, 1024, 640}, {-512, -452, 1024, 772}, FrontZ,
         {-512, -320, 1024, 640}},
        {"LevelClear", "LevelclearLevel", "Marrowgate::Camera", {-512, -320, 1024, 640}, {-640, -464, 1280, 848},
         FrontZ, {-512, -320, 1024, 640}},
        {"LastLevel", "LastlevelClass", "CameraClass", {-1123, -127367, 1635, 129187}, {-3745, -135037, 11608, 155143},
         FrontZ, {-512, -135009, 1024, 135329}},
        {"intermediate", "IntermediateLevel", "Marrowgate::Camera", {-512, -384, 1024, 768}, {-640, -514, 1280, 972},
         FrontZ, {-512, -384, 1024, 768}},
        {"firstlevel", "FirstLevelClass", "CameraClassfirstlevel", {-512, -384, 1024, 768},
         {-1499, -133914, 15904, 136198}, FrontZ, {-512, -133406, 1024, 133790}},
        {"opening", "OpeningClass", "Marrowgate::Camera", {-512, -384, 1024, 768}, {-750, -500, 1500, 1000}, FrontZ,
         {-512, -384, 1024, 768}},
        {"credits", "Credits", "Marrowgate::Camera", {-512, -384, 1024, 768}, {-640, -384, 1280, 768}, FrontZ,
         {-512, -384, 1024, 768}},
        {"gameclear", "GameClearLevel", "Marrowgate::Camera", {-512, -384, 1024, 768}, {-640, -384, 1280, 768},
         FrontZ, {-512, -384, 1024, 768}},
    };

    const Entry levelEntries[MyLevelFactory::LevelsCount][MyLevelFactory::LayersCount] = {
        BREVONIA_LEVELS(BREVONIA_ENTRIES)};

#undef BREVONIA_ENTRIES

    using Brevonia::Content::ReportMissingClass;

    // A null from Brevonia::CreateLevel is reported and replaced by a plain Marrowgate::Level, so
    // the build goes on with an object it can name and fill.
    Marrowgate::Level* MakeLevel(const Shape& shape)
    {
        if (Marrowgate::Level* level = Brevonia::CreateLevel(shape.levelClass))
            return level;
        ReportMissingClass(shape.levelClass, "Marrowgate::Level");
        return MARROW_NEW Marrowgate::Level();
    }

    // Both paths pass 45 degrees, the angle FrontZ depends on: half the view height over the
    // tangent of half the angle is 384 / tan(22.5) = 927.058. Changing the angle here means
    // working out FrontZ again.
    Marrowgate::Camera* MakeCamera(const Shape& shape)
    {
        if (Marrowgate::Camera* camera = Brevonia::CreateCamera(shape.cameraClass, 45.0f))
            return camera;
        ReportMissingClass(shape.cameraClass, "Marrowgate::Camera");
        return MARROW_NEW Marrowgate::Camera(45.0f);
    }

    // With placed false, as for the HUD, scale and rotation stay as the Layer constructor left
    // them.
    Marrowgate::Layer* MakeLayer(const char* name, float z, const MyLevelFactory::Grid& grid, bool placed)
    {
        auto* layer = MARROW_NEW Marrowgate::Layer(z);
        layer->SetName(name);
        if (placed)
        {
            layer->SetScale(1.0f, 1.0f);
            layer->SetRotation(0.0f);
        }
        layer->SetCollisionProperties(Math::Point2D(grid.x, grid.y), grid.width, grid.height, CellSize);
        return layer;
    }
}

// The actors are made before the range check, so an index of 11 or more still runs
// CreateCollisionActors and only then returns null.
Marrowgate::Level* MyLevelFactory::CreateLevel(uint32_t index)
{
    CreateCollisionActors();
    if (index >= LevelsCount)
        return nullptr;
    return BuildLevel(index);
}

// Indexes both tables without a check; CreateLevel has already turned away an index past the end.
Marrowgate::Level* MyLevelFactory::BuildLevel(uint32_t index)
{
    Marrowgate::Level* level = BuildLevelShape(index, levelShapes[index]);
    for (Entry entry : levelEntries[index])
        (this->*entry)();
    // Must follow the entries, since it looks up objects that the HUD entry has built.
    if (index == 0)
        MountHudTexts();
    OnLevelCreated(index);
    return level;
}

// An index past the table gives the shape of "level0", whereas GetLevelName answers null for it.
const MyLevelFactory::LevelShape& MyLevelFactory::GetLevelShape(uint32_t index)
{
    return levelShapes[index < LevelsCount ? index : 0];
}

Marrowgate::Level* MyLevelFactory::BuildLevelShape(uint32_t index, const LevelShape& shape)
{
    Marrowgate::Level* level = MakeLevel(shape);
    // The index guards just the stores into levels and levelCameras; a larger one still builds a
    // complete level from the shape, which the factory then does not remember.
    if (index < LevelsCount)
        levels[index] = level;
    level->SetName(shape.name);
    level->SetClearBackBuffer(false);

    const Core::String hudName = Core::String(shape.name) + "_HUD";
    hudLayer = MakeLayer(hudName.c_str(), 0.0f, shape.hudGrid, false);
    layer1 = MakeLayer("layer1", 0.0f, shape.layer1Grid, true);
    layer2 = MakeLayer("layer2", shape.layer2Z, shape.layer2Grid, true);

    Marrowgate::Camera* camera = MakeCamera(shape);
    if (index < LevelsCount)
        levelCameras[index] = camera;
    camera->SetName("camera0");
    camera->SetPosition(0.0f, 0.0f);
    layer2->AddGameObject(camera, false, nullptr);

    viewport = MARROW_NEW Marrowgate::Viewport(0, 0, 1024, 768);
    const float grey = 64.0f / 255.0f;
    viewport->SetClearColor(Math::Color(grey, grey, grey, 1.0f));
    viewport->SetCamera(camera);

    level->AddLayer(hudLayer);
    level->AddLayer(layer1);
    level->AddLayer(layer2);
    level->AddViewport(viewport);
    return level;
}

// The HUD texts of "level0" ride on their icons.
void MyLevelFactory::MountHudTexts()
{
    const Brevonia::Content::LayerTable* hud = Brevonia::Content::FindLayerTable(0, 0);
    if (hud == nullptr)
        return;
    // Icon name first, text name second. The row type separates the two lookups, so "Lives" can
    // name both a sprite and a text.
    const char* const pairs[][2] = {{"Hp", "HP"}, {"Lives", "Lives"}, {"Gold", "Gold"}};
    for (const auto& pair : pairs)
    {
        using namespace Brevonia::Content;
        Marrowgate::GameObject* icon = FindBuiltObject<SpriteRow>(*hud, pair[0]);
        Marrowgate::GameObject* text = FindBuiltObject<TextRow>(*hud, pair[1]);
        if (icon != nullptr && text != nullptr)
            icon->Mount(text);
    }
}

void MyLevelFactory::ResetLevelData()
{
    ClearGlobals();
}

const char* MyLevelFactory::GetLevelName(uint32_t index)
{
    return index < LevelsCount ? levelShapes[index].name : nullptr;
}

bool MyLevelFactory::GetLevelIndex(const Core::String& name, uint32_t& index)
{
    for (uint32_t i = 0; i < LevelsCount; ++i)
    {
        if (name == levelShapes[i].name)
        {
            index = i;
            return true;
        }
    }
    return false;
}

// Answers from the fields of the latest build, so after ClearGlobals it gives null for 0, 1 and 2
// as well.
Marrowgate::Layer* MyLevelFactory::GetBuildLayer(uint32_t layerIndex) const
{
    switch (layerIndex)
    {
    case 0:
        return hudLayer;
    case 1:
        return layer1;
    case 2:
        return layer2;
    default:
        return nullptr;
    }
}

void MyLevelFactory::ClearGlobals()
{
    Brevonia::Content::ClearBuiltObjects();
    // The loop variable is a reference to the pointer; a plain pointer would clear a copy and
    // leave the array as it was.
    for (Marrowgate::Camera*& camera : levelCameras)
        camera = nullptr;
    for (Marrowgate::Level*& level : levels)
        level = nullptr;
    viewport = nullptr;
    hudLayer = nullptr;
    layer1 = nullptr;
    layer2 = nullptr;
}
