// Game objects of every kind in one small level: a walking hero and two
// patrolling boars (animated sprites), name tags and a title (texts), a camera
// that follows the hero, a camp fire (a particle system with a line emitter),
// rings circling a totem (circles) and a swinging lantern on a chain (lines).
// The level comes from a level factory with three layers (night sky, ground,
// front) and one viewport. Escape ends the demo.
//
//   objects_demo [--screenshot FILE]
//
// With --screenshot the demo saves an early frame as a PNG file and exits.

#include "Demo_Screenshot.h"
#include "Engine_Application.h"
#include "Input_Keyboard.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Text.h"
#include "Marrowgate_Viewport.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    // Builds a single side-view level out of small game objects that move themselves in their own
    // Update methods. The factory creates three layers and fills them from back to front; the hero
    // made for the ground layer is then passed to the name tag and the camera, which keep a plain
    // pointer to it and follow it. Movement is scaled by the elapsed time dt, and most of the
    // classes finish by calling the Update of their base class. The game class around it handles
    // the Escape key and the screenshot.
    constexpr int WindowWidth = 800;
    constexpr int WindowHeight = 600;
    constexpr int ScreenshotFrame = 45;
    // The common reference for heights: grass, walkers, totem and fire are all placed relative to
    // it, so changing it moves them together.
    constexpr float GroundTop = 50.0f;
    constexpr float WorldLeft = 0.0f;
    constexpr float WorldRight = 2000.0f;
    constexpr float TotemX = 960.0f;

    Core::String Resource(const char* relative)
    {
        // The two parts are joined without a separator, so the relative path has to begin with
        // one.
        return Marrowgate::Game::GetDirectory() + relative;
    }

    // One animation cut from a sheet of columns x rows cells, every frame
    // shown for the same time.
    Marrowgate::Sprite::AnimationList Animation(const char* sheet, int columns, int rows, int frames, float delay)
    {
        // The number of frames is given apart from the grid and sets the length of the delay list:
        // a sheet of 2 x 2 cells with 4 frames at 0.12 gets four equal entries, 0.48 seconds in
        // all.
        Core::SmartPtr<Marrowgate::SpriteAnimation> animation = new Marrowgate::SpriteAnimation(
            Resource(sheet), columns, rows, std::vector<float>(static_cast<std::size_t>(frames), delay));
        animation->SetName("main");
        return {animation};
    }

    // A still picture is a sprite whose sheet has a single cell. The caller has to add the
    // returned object to a layer.
    Marrowgate::Sprite* Picture(const char* sheet, float x, float y, float scale)
    {
        auto* sprite = new Marrowgate::Sprite(Animation(sheet, 1, 1, 1, 1.0f));
        sprite->SetPosition(x, y);
        sprite->SetScale(scale, scale);
        return sprite;
    }

    // A sprite that walks to and fro between two x values, facing its way.
    class Walker : public Marrowgate::Sprite
    {
    public:
        // The sign of speed sets the first direction, negative being left. The constructor sets no
        // position, so the caller must do that, best between from and to.
        Walker(const AnimationList& animations, float from, float to, float speed, bool facesRight)
            : Sprite(animations), left(from), right(to), velocity(speed), sheetFacesRight(facesRight)
        {
            SetLoop(true);
            Play(true);
        }

        void Update(float dt) override
        {
            float x = GetPositionX() + velocity * dt;
            // Turns round only when past a limit and still heading outward. A walker that has
            // turned but is still outside, perhaps because the next frame was shorter, would
            // otherwise flip back and get stuck at the edge.
            if ((x > right && velocity > 0.0f) || (x < left && velocity < 0.0f))
                velocity = -velocity;
            // The overshoot is kept: at 130 units a second and 0.02 seconds a frame, the hero may
            // go from 1879 to 1881.6 before he turns at 1880.
            SetPositionX(x);
            // Mirrors the picture when the walking direction differs from the one drawn. The boar
            // sheet is marked as facing left, so a boar going right is flipped; the hero is
            // flipped on his way left.
            SetFlipHorizontal((velocity > 0.0f) != sheetFacesRight);
            Sprite::Update(dt);
        }

    private:
        float left;
        float right;
        float velocity;
        bool sheetFacesRight;
    };

    // A text that floats above another object.
    class NameTag : public Marrowgate::Text
    {
    public:
        // Keeps the pointer without owning it, so the followed object must live at least as long
        // as the tag.
        NameTag(const char* text, Marrowgate::GameObject* followed, float height)
            : Text(text, Marrowgate::Text::FontPathFor("Font20")), target(followed), offset(height)
        {
        }

        void Update(float dt) override
        {
            // The position is taken anew at each update, starting with the first. The fixed 40
            // units to the left shift the text back over the object; they do not adapt to the
            // length of the text.
            SetPosition(target->GetPositionX() - 40.0f, target->GetPositionY() + offset);
            Text::Update(dt);
        }

    private:
        Marrowgate::GameObject* target;
        float offset;
    };

    // A camera that eases towards the object it follows, kept inside the
    // world's width. One world unit is one pixel at depth 0 (field of view
    // 45 degrees).
    class FollowCamera : public Marrowgate::Camera
    {
    public:
        explicit FollowCamera(Marrowgate::GameObject* followed) : Camera(45.0f), target(followed)
        {
            // Half the window height over the tangent of half the field of view: 300 / 0.4142,
            // about 724 units in front of depth 0.
            SetZOrder(static_cast<float>(WindowHeight / 2.0 / std::tan(22.5 * M_PI / 180.0)));
            // Starts right at the target, so the level does not open with the camera sliding in.
            // The target must therefore have its position before the camera is created.
            SetPosition(Clamped(target->GetPositionX()), WindowHeight / 2.0f);
        }

        void Update(float dt) override
        {
            const float wanted = Clamped(target->GetPositionX());
            // The share of the remaining distance covered in this frame: 0.05 at 60 frames a
            // second. The cap matters for frames longer than a third of a second, where the camera
            // would otherwise shoot past its goal.
            const float step = std::fmin(1.0f, 3.0f * dt);
            SetPositionX(GetPositionX() + (wanted - GetPositionX()) * step);
            Camera::Update(dt);
        }

    private:
        static float Clamped(float x)
        {
            // Keeps half a window between the camera and either end of the world, so x stays
            // within 400 and 1600. Nearer the ends the hero walks away from the middle of the
            // screen.
            return std::fmin(std::fmax(x, WorldLeft + WindowWidth / 2.0f), WorldRight - WindowWidth / 2.0f);
        }

        Marrowgate::GameObject* target;
    };

    // A ring that circles a centre point.
    class OrbitingRing : public Marrowgate::Circle
    {
    public:
        OrbitingRing(float radius, float cx, float cy, float distance, float phase, float speed)
            : Circle(radius), centreX(cx), centreY(cy), orbit(distance), angle(phase), angularSpeed(speed)
        {
            // Gives the ring its proper place before the first update.
            Place();
        }

        void Update(float dt) override
        {
            // The speed is in radians per second: the 1.4 used in this level makes one lap in
            // about 4.5 seconds.
            angle += angularSpeed * dt;
            Place();
            Circle::Update(dt);
        }

    private:
        // The height is pressed to 0.45 of the width, so the circle looks tilted: an orbit of 110
        // reaches 110 sideways and 49.5 up or down.
        void Place() { SetPosition(centreX + orbit * std::cos(angle), centreY + 0.45f * orbit * std::sin(angle)); }

        float centreX;
        float centreY;
        float orbit;
        float angle;
        float angularSpeed;
    };

    // A lantern hanging from a chain of lines that swings about its hook.
    class Pendulum : public Marrowgate::GameObject
    {
    public:
        // Adds its lines and the lantern to the given layer itself; the caller adds just the
        // pendulum. The pendulum then steers these parts through its own pointers, so they must
        // stay alive as long as it is updated.
        Pendulum(Marrowgate::Layer& layer, float hookX, float hookY, float length)
            : hook(hookX, hookY), chainLength(length)
        {
            // A reference to the array element, so the new line is stored in links and not in a
            // copy of the pointer.
            for (Marrowgate::Line*& link : links)
            {
                // Both ends start at the hook as a placeholder; the call to Place below gives the
                // real positions.
                link = new Marrowgate::Line(hook, hook);
                link->SetModulationColor(Math::Color(0.75f, 0.75f, 0.8f, 1.0f));
                layer.AddGameObject(link);
            }
            lantern = new Marrowgate::Circle(16.0f);
            lantern->SetModulationColor(Math::Color(1.0f, 0.85f, 0.3f, 1.0f));
            layer.AddGameObject(lantern);
            // Must come after the loop and the lantern, because Place uses all of these pointers.
            Place();
        }

        void Update(float dt) override
        {
            time += dt;
            Place();
            GameObject::Update(dt);
        }

    private:
        void Place()
        {
            // Swings up to 0.6 radians to either side, once in about 3.5 seconds. The added 0.8
            // starts it off centre, at about 0.43 radians.
            const float swing = 0.6f * std::sin(1.8f * time + 0.8f);
            // The step along the chain for one link, with y pointing up: a length of 200 over 6
            // links gives steps of 33.3 units.
            const float dx = std::sin(swing) * chainLength / Links;
            const float dy = -std::cos(swing) * chainLength / Links;
            Math::Point2D from = hook;
            for (int i = 0; i < Links; ++i)
            {
                // The links zig-zag a little, as a chain does.
                const float kink = (i % 2 == 0 ? 4.0f : -4.0f);
                // The kink is added at right angles to the chain, so the zig-zag turns along with
                // the swing.
                Math::Point2D to(from.x + dx + kink * std::cos(swing), from.y + dy + kink * std::sin(swing));
                // Pins the end to the straight line from the hook. With six links the kinks cancel
                // out anyway; with an odd number the end would sit 4 units to the side and take
                // the lantern with it.
                if (i == Links - 1)
                    to = Math::Point2D(hook.x + dx * Links, hook.y + dy * Links);
                links[i]->SetPointA(from);
                links[i]->SetPointB(to);
                // The next link starts where this one ended, which keeps the chain closed; after
                // the loop, from is the chain's end.
                from = to;
            }
            // Moves the centre on by the lantern's radius of 16 in the chain's direction, so the
            // chain ends at the rim. Hanging straight down from (440, 560), the centre is at (440,
            // 344).
            lantern->SetPosition(from.x + std::sin(swing) * 16.0f, from.y - std::cos(swing) * 16.0f);
        }

        static constexpr int Links = 6;
        Math::Point2D hook;
        float chainLength;
        float time = 0.0f;
        Marrowgate::Line* links[Links] = {};
        Marrowgate::Circle* lantern = nullptr;
    };

    Marrowgate::ParticleSystem* CampFire(float x, float y)
    {
        auto* fire = new Marrowgate::ParticleSystem(Resource("\\Resources\\ParticleSystems\\Fireball.png"), 160, 300.0f,
                                                    Math::Vector2D(0.0f, 60.0f));
        auto* emitter = new Marrowgate::LineEmitter();
        // The points are relative to the fire, whose own position is set below, and give a base 56
        // units wide around it.
        emitter->pointA = Math::Point2D(-28.0f, 0.0f);
        emitter->pointB = Math::Point2D(28.0f, 0.0f);
        fire->SetEmitter(emitter);
        fire->SetPosition(x, y);
        fire->emissionRateMin = 120.0f;
        fire->emissionRateMax = 160.0f;
        fire->lifeTimeMin = 0.6f;
        fire->lifeTimeMax = 1.2f;
        fire->speedMin = 40.0f;
        fire->speedMax = 90.0f;
        fire->startingScaleMin = Math::Vector2D(0.7f, 0.7f);
        fire->startingScaleMax = Math::Vector2D(1.0f, 1.0f);
        fire->endingScaleMin = Math::Vector2D(0.15f, 0.15f);
        fire->endingScaleMax = Math::Vector2D(0.3f, 0.3f);
        fire->particleDirection = 1;
        fire->rotationSpeedMin = -180.0f;
        fire->rotationSpeedMax = 180.0f;
        fire->SetParticleStartingColor(Math::Color(1.0f, 0.8f, 0.3f, 1.0f), Math::Color(1.0f, 0.95f, 0.5f, 1.0f));
        // Both ending colours have alpha 0. With the blend factors below, a flame at the end of
        // its life adds nothing and so does not vanish with a jump.
        fire->SetParticleEndingColor(Math::Color(0.8f, 0.1f, 0.0f, 0.0f), Math::Color(1.0f, 0.3f, 0.0f, 0.0f));
        fire->SetSrcBlendFactor(6);   // source alpha
        fire->SetDstBlendFactor(1);   // one: flames add up
        // Comes after the settings above, so that the particles made in advance use them.
        fire->WarmUp(1.0f);
        return fire;
    }

    class ObjectsFactory : public Marrowgate::LevelFactory
    {
    public:
        uint32_t GetLevelsCount() override { return 1; }

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            // Level 0 is the one level there is; for other numbers the caller gets null.
            if (index != 0)
                return nullptr;
            auto* level = new Marrowgate::Level();
            level->SetName("night camp");

            // At 600 units behind depth 0 the sky is about 1324 from the camera instead of 724, so
            // it scrolls at roughly 0.55 of the ground's speed.
            auto* sky = new Marrowgate::Layer(-600.0f);
            sky->SetName("sky");
            auto* ground = new Marrowgate::Layer(0.0f);
            ground->SetName("ground");
            auto* front = new Marrowgate::Layer(1.0f);
            front->SetName("front");
            level->AddLayer(sky);
            level->AddLayer(ground);
            level->AddLayer(front);

            BuildSky(*sky);
            // The ground must be built before the front layer and the camera, since both need the
            // hero it returns.
            Marrowgate::GameObject* hero = BuildGround(*ground);
            BuildFront(*front, *hero);

            auto* camera = new FollowCamera(hero);
            camera->SetName("camera");
            // The camera is a game object of the front layer as well as the viewport's camera.
            front->AddGameObject(camera);

            auto* viewport = new Marrowgate::Viewport(0, 0, WindowWidth, WindowHeight);
            viewport->SetName("main");
            viewport->SetCamera(camera);
            viewport->SetClearColor(Math::Color(0.07f, 0.08f, 0.18f, 1.0f));
            level->AddViewport(viewport);
            return level;
        }

        void ResetLevelData() override {}

        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            // Written even when the name does not match, so a caller must go by the return value.
            index = 0;
            return name == "night camp";
        }

    private:
        static void BuildSky(Marrowgate::Layer& sky)
        {
            sky.AddGameObject(Picture("\\Resources\\Animations\\NIGHTSKY.png", 700.0f, 300.0f, 1.3f));
        }

        // Returns the hero.
        static Marrowgate::GameObject* BuildGround(Marrowgate::Layer& ground)
        {
            // Runs from -300 to 2250, 52 tiles in all, so the grass goes on for 300 units beyond
            // both ends of the world. The position given is 25 units right of the tile's start and
            // 25 below the ground line.
            for (float x = WorldLeft - 300.0f; x < WorldRight + 300.0f; x += 50.0f)
                ground.AddGameObject(Picture("\\Resources\\Animations\\Grass.png", x + 25.0f, GroundTop - 25.0f, 1.0f));

            auto* totem = Picture("\\Resources\\Animations\\TOTEM.png", TotemX, GroundTop + 60.0f, 0.8f);
            ground.AddGameObject(totem);
            for (int i = 0; i < 5; ++i)
            {
                // Spaces the five rings evenly, 72 degrees apart. As they share one speed, the
                // gaps stay the same; their radii grow from 10 to 22.
                const float phase = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / 5.0f;
                auto* ring = new OrbitingRing(10.0f + 3.0f * static_cast<float>(i), TotemX, GroundTop + 110.0f, 110.0f,
                                              phase, 1.4f);
                ring->SetModulationColor(Math::Color(0.4f + 0.12f * static_cast<float>(i), 0.9f, 1.0f, 1.0f));
                ground.AddGameObject(ring);
            }

            ground.AddGameObject(CampFire(580.0f, GroundTop + 6.0f));
            // The constructor runs before AddGameObject is entered, so the lines and the lantern
            // are in the layer ahead of the pendulum itself.
            ground.AddGameObject(new Pendulum(ground, 440.0f, 560.0f, 200.0f));

            // Starts to the left because of the negative speed and turns at 1060; the second boar
            // starts to the right and a little slower.
            auto* boar = new Walker(Animation("\\Resources\\Animations\\Enemy.png", 2, 2, 4, 0.12f), 1060.0f, 1360.0f,
                                    -110.0f, false);
            boar->SetName("boar");
            boar->SetScale(0.6f, 0.6f);
            boar->SetPosition(1110.0f, GroundTop + 48.0f);
            ground.AddGameObject(boar);
            auto* second = new Walker(Animation("\\Resources\\Animations\\Enemy.png", 2, 2, 4, 0.15f), 1450.0f, 1850.0f,
                                      90.0f, false);
            second->SetName("boar");
            second->SetScale(0.6f, 0.6f);
            second->SetPosition(1500.0f, GroundTop + 48.0f);
            ground.AddGameObject(second);

            // May walk nearer to the ends of the world than the camera goes: 120 and 1880 against
            // 400 and 1600.
            auto* hero = new Walker(Animation("\\Resources\\Animations\\Walk.png", 2, 1, 2, 0.2f), 120.0f, 1880.0f,
                                    130.0f, true);
            hero->SetName("hero");
            // Has to be set before the hero is returned, because the camera reads it when created.
            hero->SetPosition(680.0f, GroundTop + 60.0f);
            ground.AddGameObject(hero);
            return hero;
        }

        static void BuildFront(Marrowgate::Layer& front, Marrowgate::GameObject& hero)
        {
            // The tag keeps the address of the hero, who therefore has to stay alive as long as it
            // does.
            auto* tag = new NameTag("Brevonia", &hero, 80.0f);
            tag->SetModulationColor(Math::Color(1.0f, 0.95f, 0.6f, 1.0f));
            front.AddGameObject(tag);

            auto* title = new Marrowgate::Text("Marrowgate game objects", Marrowgate::Text::FontPathFor("Font20"));
            title->SetHUDObject(true);
            // HUD texts are placed from the middle of the screen, y upward.
            title->SetPosition(-WindowWidth / 2.0f + 16.0f, WindowHeight / 2.0f - 30.0f);
            front.AddGameObject(title);
        }
    };

    Engine::ApplicationSettings DemoSettings()
    {
        Engine::ApplicationSettings settings;
        settings.width = WindowWidth;
        settings.height = WindowHeight;
        settings.fullScreen = false;
        return settings;
    }

    class DemoGame : public Marrowgate::Game
    {
    public:
        explicit DemoGame(const std::string& screenshotFile)
            : Game(new ObjectsFactory(), DemoSettings(), 0), screenshot(screenshotFile)
        {
            SetDesiredFrameRate(60.0);
            LockFrameRate(true);
            GetWindow().SetTitle("Marrowgate objects demo");
        }

        void OnUpdate(float dt) override
        {
            (void)dt;
            Input::Keyboard* keyboard = GetKeyboard().Get();
            // The keyboard may be null, so it is tested before the key is asked for.
            if (keyboard != nullptr && keyboard->IsTriggered(Input::KeyEscape))
                Exit();
        }

        void Update() override
        {
            // The base class runs its frame first, so the picture saved below already contains it.
            Game::Update();
            ++frame;
            // Without a file name the demo runs on until Escape. With one, the 45th update saves
            // the picture, about 0.75 seconds in at the desired rate, and ends the demo.
            if (!screenshot.empty() && frame == ScreenshotFrame)
            {
                const bool saved = Demo::SaveScreenshot(*GetRenderer(), WindowWidth, WindowHeight, screenshot);
                Demo::ReportScreenshot(saved, screenshot);
                Exit();
            }
        }

    private:
        std::string screenshot;
        int frame = 0;
    };
}

Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    return Core::SmartPtr<Engine::Application>(new DemoGame(Demo::ScreenshotArgument(commandLine)));
}

int main(int argc, char** argv)
{
    return Demo::Run(argc, argv);
}
