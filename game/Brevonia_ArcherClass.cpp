/*
 * Runs the player's frame: keys and mouse become flags, a push and a bow charge, and four state
 * machines turn these into forces, power-ups and an animation. Update fixes the order, and the
 * steps talk to each other only through the member fields and the counters in MyGame. Input is
 * read before the machines test it, rapid fire sets the charge before the bow steps use it, and
 * the animation is chosen last. The small condition methods only read state, while the action
 * methods add forces, change the charge or spend power-ups.
 */
#include "Brevonia_ArcherClass.h"

#include "Brevonia_ArrowClass.h"
#include "Brevonia_AuraEffect.h"
#include "Brevonia_CursorClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_PrayerEffect.h"
#include "Physics_ConstantForce.h"
#include "Physics_GravityForce.h"

BREVONIA_REGISTER_CLASS(ArcherClass)

namespace
{
    // The push of her keys lasts one frame at 60 frames per second.
    constexpr float MoveForceTime = 0.016666668f;
    // Her horizontal speed is divided by this every frame.
    constexpr float WalkDamping = 1.41f;
    // An arrow leaves the bow this far above her position.
    constexpr float ArrowRise = 17.0f;
    // The pointer's frame while rapid fire lasts.
    constexpr uint32_t RapidFireCursorFrame = 24;
    // Where the two glows wait while their power-up is off.
    constexpr float AuraParkX = -100.0f;
    constexpr float AuraParkY = 0.0f;
    constexpr float PrayerParkX = -78.0f;
    constexpr float PrayerParkY = 294.0f;

    // Without a mouse this is false, so a charge is then neither dropped by ChargeBow nor spent by
    // ShootArrow.
    bool LeftButtonReleased()
    {
        const Input::Mouse* mouse = Input::GetMouse();
        return mouse != nullptr && mouse->IsUp(Brevonia::Buttons::Left);
    }

    // Held anew every frame of rapid fire, so that the pointer shows it
    // although it updates after her.
    void ShowRapidFireCursor()
    {
        if (CursorClass* cursor = Brevonia::Find<CursorClass>("cursor"))
            cursor->HoldFrame(RapidFireCursorFrame);
    }

    // Puts a glow on her, where it rides along until it is parked again.
    void MountGlow(Marrowgate::GameObject& archer, Marrowgate::GameObject* glow)
    {
        // A level may lack the glow; the power-up then works without it.
        if (glow == nullptr)
            return;
        Brevonia::MoveWithoutSweep(*glow, archer.GetPositionX(), archer.GetPositionY());
        archer.Mount(glow);
    }

    void ParkGlow(Marrowgate::GameObject& archer, Marrowgate::GameObject* glow, float x, float y)
    {
        if (glow == nullptr)
            return;
        Brevonia::MoveWithoutSweep(*glow, x, y);
        archer.UnMount(glow);
    }
}

// The mouse and half-screen fields are left alone, since ShootArrow writes them before it reads
// them.
void ArcherClass::OnStart()
{
    velocityX = 0;
    velocityY = 0;
    walkSpeed = 300;
    gravity = 100;
    jumpSpeed = 2500;
    isWalking = false;
    jumpPressed = false;
    isAirborne = false;
    facingLeft = false;
    invulnerability = 0;
    charge = 0;
}

// Forces are dropped before movementSM runs, because its actions add gravity and the push again;
// without that they would pile up from frame to frame. The key flags and velocities are cleared
// first, so each holds for one frame only.
void ArcherClass::Update(float dt)
{
    // The stop form of the pause; she drops her forces too.
    if (Brevonia::PauseStop(*this))
    {
        RemoveAllForces();
        return;
    }
    velocityX = 0;
    velocityY = 0;
    isWalking = false;
    jumpPressed = false;
    // Comes before ReadKeys, so a turn made by A or D reaches the sprite's flip in the next frame.
    // While the left button is held, that next call sets the side from the mouse again, so the
    // mouse wins over the keys.
    FaceAim();
    RemoveAllForces();
    ReadKeys();
    movementSM().Update(dt);
    DampWalk();
    powerSM().Update(dt);
    prayerSM().Update(dt);
    ChargeBow();
    ShootArrow();
    Brevonia::Blink(*this, invulnerability);
    animationSM().Update(dt);
    // A hit counted since her last frame (the blink step has just lowered
    // the counter from 75).
    if (invulnerability >= Brevonia::HitInvulnerabilityFrames - 1)
        Brevonia::PlaySoundEffect("archerhit");
}

void ArcherClass::FaceAim()
{
    const Marrowgate::Camera* camera = Brevonia::Find<Marrowgate::Camera>("camera0");
    const Input::Mouse* mouse = Input::GetMouse();
    if (camera != nullptr && mouse != nullptr && mouse->IsPressed(Brevonia::Buttons::Left))
    {
        const auto halfWidth = static_cast<float>(MyGame::GetInstance()->GetResolutionWidth() / 2);
        // Turns the pointer's screen position into a level position, with the camera at the middle
        // of the screen. With a width of 1280, the pointer at 900 and the camera at 2000, aimX is
        // 900 + 2000 - 640 = 2260; an archer at 2300 gets -40 and faces left.
        const float aimX = static_cast<float>(mouse->GetPositionX()) + camera->GetPositionX() - halfWidth;
        facingLeft = aimX - GetPositionX() < 0.0f;
    }
    SetFlipHorizontal(facingLeft);
}

void ArcherClass::ReadKeys()
{
    // A and D add up: with both held velocityX is -300 + 300 = 0, yet isWalking is true and she
    // faces right, because D is read last.
    if (Brevonia::IsKeyPressed(Brevonia::Keys::A))
    {
        velocityX -= walkSpeed;
        isWalking = true;
        facingLeft = true;
    }
    if (Brevonia::IsKeyPressed(Brevonia::Keys::D))
    {
        velocityX += walkSpeed;
        isWalking = true;
        facingLeft = false;
    }
    const bool jumpKey =
        Brevonia::IsKeyTriggered(Brevonia::Keys::W) || Brevonia::IsKeyTriggered(Brevonia::Keys::Space);
    // The flag is set at once, so further presses do nothing until Land clears it. The push is
    // 2500 + 100 = 2600, the extra 100 being the strength of the gravity that Move adds along with
    // it.
    if (jumpKey && !isAirborne)
    {
        jumpPressed = true;
        velocityY = jumpSpeed + gravity;
        isAirborne = true;
    }
}

void ArcherClass::DampWalk()
{
    Math::Vector2D velocity(0.0f, 0.0f);
    if (!GetVelocity(velocity))
        return;
    // Only the horizontal part shrinks, so jumps and falls keep their speed. The step ignores dt:
    // a speed of 141 is 100 after one frame and about 71 after two.
    velocity.x = static_cast<float>(static_cast<double>(velocity.x) / static_cast<double>(WalkDamping));
    SetVelocity(velocity);
}

void ArcherClass::ChargeBow()
{
    // The counter rises only while the button is held, because the increment stands behind the &&
    // test. It gains one a frame, so from 0 a full charge of 70 takes 70 frames; the next would
    // give 71 and is set back.
    if (Brevonia::IsButtonPressed(Brevonia::Buttons::Left) && ++charge > MaximumCharge)
        charge = MaximumCharge;
    // Drops a press that was too short, such as one of 12 frames, so that short presses don't add
    // up to a shot. From 13 on the charge is left for ShootArrow, which runs next.
    if (charge < MinimumCharge && LeftButtonReleased())
        charge = 0;
}

// Looses an arrow at the mouse pointer with the charge as its speed. The
// release spends the charge even when the level lacks the arrow template or
// the camera: then nothing is shot.
void ArcherClass::ShootArrow()
{
    if (charge < MinimumCharge || !LeftButtonReleased())
        return;
    const ArrowClass* arrow = Brevonia::Find<ArrowClass>("arrow");
    const Marrowgate::Camera* camera = Brevonia::Find<Marrowgate::Camera>("camera0");
    const Input::Mouse* mouse = Input::GetMouse();
    if (arrow == nullptr || camera == nullptr || mouse == nullptr)
    {
        charge = 0;
        return;
    }
    mouseX = mouse->GetPositionX();
    mouseY = mouse->GetPositionY();
    const MyGame& game = *MyGame::GetInstance();
    halfScreenWidth = static_cast<int32_t>(game.GetResolutionWidth() / 2);
    halfScreenHeight = static_cast<int32_t>(game.GetResolutionHeight() / 2);
    const float aimX = static_cast<float>(mouseX) + camera->GetPositionX() - static_cast<float>(halfScreenWidth);
    const float aimY = static_cast<float>(mouseY) + camera->GetPositionY() - static_cast<float>(halfScreenHeight);
    // The direction is scaled to length 1 and then by the charge, so the pointer's distance
    // doesn't matter. An offset of (300, 400) becomes (0.6, 0.8), and with a charge of 50 the
    // arrow flies at (30, 40). The offset is taken from her position, although the arrow starts
    // ArrowRise above it.
    Math::Vector2D flight(aimX - GetPositionX(), aimY - GetPositionY());
    Math::Normalize(flight);
    flight.ScaleComponents(static_cast<float>(charge), static_cast<float>(charge));

    Marrowgate::GameObject* shot = Brevonia::CloneAt(arrow, GetPositionX(), GetPositionY() + ArrowRise);
    if (shot != nullptr)
        shot->SetVelocity(flight);
    charge = 0;
    Brevonia::AddToPlayField(shot);
    Brevonia::PlaySoundEffect("shot");
}

void ArcherClass::AddGravity()
{
    AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), static_cast<float>(gravity)));
}

void ArcherClass::AddMoveForce()
{
    // The two velocity fields serve as a force here, not as a speed. velocityY is nonzero only in
    // the frame of a jump.
    const Math::Vector2D push(static_cast<float>(velocityX), static_cast<float>(velocityY));
    AddForce(MARROW_NEW Physics2D::ConstantForce(push, MoveForceTime));
}

// ------------------------------------------------------------- movementSM

void ArcherClass::Land(float dt)
{
    (void)dt;
    // Allows the next jump in ReadKeys. Gravity has to be added here as well, since Update has
    // already dropped last frame's forces.
    isAirborne = false;
    AddGravity();
}

void ArcherClass::TakeOff(float dt)
{
    (void)dt;
    isAirborne = true;
    AddGravity();
}

void ArcherClass::Move(float dt)
{
    (void)dt;
    AddGravity();
    AddMoveForce();
}

bool ArcherClass::JumpPressed(float dt)
{
    (void)dt;
    return jumpPressed;
}

bool ArcherClass::OnGround(float dt)
{
    (void)dt;
    return Brevonia::IsOnSegment(*this, Brevonia::GroundId);
}

bool ArcherClass::OffGround(float dt)
{
    return !OnGround(dt);
}

bool ArcherClass::OnMovingPlatform(float dt)
{
    (void)dt;
    return Brevonia::IsTouching(*this, "moveplat");
}

bool ArcherClass::OnTravelator(float dt)
{
    (void)dt;
    return Brevonia::IsTouching(*this, "travelator");
}

bool ArcherClass::OffPlatforms(float dt)
{
    return !OnTravelator(dt) && !OnMovingPlatform(dt);
}

// ------------------------------------------------------------ animationSM

bool ArcherClass::Walking(float dt)
{
    (void)dt;
    return isWalking;
}

bool ArcherClass::Airborne(float dt)
{
    (void)dt;
    // Reads the flag, not the ground contact, so it is already true in the frame of the jump key.
    return isAirborne;
}

bool ArcherClass::Landed(float dt)
{
    return !Airborne(dt);
}

bool ArcherClass::Hit(float dt)
{
    (void)dt;
    // True for the whole countdown, not just in the frame of the hit.
    return invulnerability > 0;
}

// A charge of exactly MinimumCharge is neither charging nor not charging.
bool ArcherClass::Charging(float dt)
{
    (void)dt;
    return charge > MinimumCharge;
}

bool ArcherClass::NotCharging(float dt)
{
    (void)dt;
    return charge < MinimumCharge;
}

bool ArcherClass::ChargingStill(float dt)
{
    // At a charge of exactly 13 this condition and the three below it are all false, whether she
    // walks or not.
    return Charging(dt) && !isWalking;
}

bool ArcherClass::ChargingWalking(float dt)
{
    return Charging(dt) && isWalking;
}

bool ArcherClass::WalkingNotCharging(float dt)
{
    return NotCharging(dt) && isWalking;
}

bool ArcherClass::IdleNotCharging(float dt)
{
    return NotCharging(dt) && !isWalking;
}

// ---------------------------------------------------------------- powerSM

bool ArcherClass::RapidFireRequested(float dt)
{
    (void)dt;
    return Brevonia::IsKeyTriggered(Brevonia::Keys::Number1) && MyGame::GetInstance()->rapidfires > 0;
}

void ArcherClass::StartRapidFire(float dt)
{
    (void)dt;
    // Takes one without testing the count; RapidFireRequested is what keeps it from going below
    // zero.
    MyGame::GetInstance()->rapidfires -= 1;
    ShowRapidFireCursor();
    MountGlow(*this, Brevonia::Find<AuraEffect>("aura"));
}

void ArcherClass::KeepRapidFire(float dt)
{
    (void)dt;
    // ChargeBow runs later in the frame and may raise this to 51 while the button is held; the
    // next call sets it back to 50. Any release then shoots without drawing the bow first.
    charge = RapidFireCharge;
    ShowRapidFireCursor();
}

void ArcherClass::EndRapidFire(float dt)
{
    (void)dt;
    ParkGlow(*this, Brevonia::Find<AuraEffect>("aura"), AuraParkX, AuraParkY);
}

void ArcherClass::ResetCharge(float dt)
{
    (void)dt;
    // A charge of 50 left over from rapid fire would otherwise still be enough for a shot.
    charge = 0;
}

// --------------------------------------------------------------- prayerSM

bool ArcherClass::PrayerRequested(float dt)
{
    (void)dt;
    // A held key counts, unlike in RapidFireRequested, so keeping 2 down can start another prayer
    // as soon as this is tested again.
    return MyGame::GetInstance()->prayers > 0 && Brevonia::IsKeyPressed(Brevonia::Keys::Number2);
}

void ArcherClass::StartPrayer(float dt)
{
    MyGame::GetInstance()->prayers -= 1;
    // Fills her hit points in the very frame the prayer starts.
    KeepPrayer(dt);
    MountGlow(*this, Brevonia::Find<PrayerEffect>("Prayer"));
}

void ArcherClass::KeepPrayer(float dt)
{
    (void)dt;
    // Hits are not blocked; what they take is put back at the next call.
    MyGame::GetInstance()->hp = FullHitPoints;
}

void ArcherClass::EndPrayer(float dt)
{
    (void)dt;
    ParkGlow(*this, Brevonia::Find<PrayerEffect>("Prayer"), PrayerParkX, PrayerParkY);
}
