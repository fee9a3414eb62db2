// The gamepad actions of the cockroach: the input-action asset "PlayerControls" (embedded in
// player_controls.cpp) with its one map "GamePlay" and the actions "Move", "AttackA", "AttackB".
#pragma once

#include <memory>

#include "platform/input/actions.h"

namespace rr {

class PlayerControls {
 public:
  // A light view on the "GamePlay" map.
  struct GamePlayActions {
    PlayerControls* m_Wrapper;
    InputAction& Move() const { return *m_Wrapper->m_GamePlay_Move; }
    InputAction& AttackA() const { return *m_Wrapper->m_GamePlay_AttackA; }
    InputAction& AttackB() const { return *m_Wrapper->m_GamePlay_AttackB; }
    void Enable() const { m_Wrapper->m_GamePlay->enable(); }
    void Disable() const { m_Wrapper->m_GamePlay->disable(); }
    bool enabled() const { return m_Wrapper->m_GamePlay->enabled(); }
  };

  // Parses the embedded asset; throws InputError when the map or an action is missing.
  explicit PlayerControls(InputSystem& system);
  PlayerControls(const PlayerControls&) = delete;
  PlayerControls& operator=(const PlayerControls&) = delete;

  GamePlayActions GamePlay() { return GamePlayActions{this}; }

  // The embedded asset's JSON text.
  static const char* assetJson();

  const std::unique_ptr<InputActionAsset> asset;

 private:
  InputActionMap* m_GamePlay = nullptr;
  InputAction* m_GamePlay_Move = nullptr;
  InputAction* m_GamePlay_AttackA = nullptr;
  InputAction* m_GamePlay_AttackB = nullptr;
};

}  // namespace rr
