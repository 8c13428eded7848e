#pragma once

// Game classes that share all their behaviour with others are written as a
// class template, the kind (a menu button, a pause button, a HUD line, ...),
// which derives from Brevonia::GameClass and gives the creator; the class
// itself only names itself, its kind and what the kind asks of it:
//
//   class GoldValue : public Brevonia::HudLine<GoldValue>
//   {
//   public:
//       BREVONIA_KIND_CLASS(GoldValue, HudLine)
//       static constexpr const char* Label = "Gold: ";
//       static constexpr int32_t MyGame::*Value = &MyGame::gold;
//   };
//
// and registers itself in its .cpp with BREVONIA_REGISTER_CLASS(GoldValue).

// The registered name of class X and the constructors of its kind.
#define BREVONIA_KIND_CLASS(X, Kind)                                                                             \
    static constexpr const char* ClassName = #X;                                                                \
    using Kind::Kind;
