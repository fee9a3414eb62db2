/*
 * Builds the gamepad's input actions from a JSON text embedded in the program. The constructor
 * parses the text into an asset, finds the "GamePlay" map in it, then finds the three actions in
 * that map. It keeps plain pointers to them, and the view returned by GamePlay() reaches the map
 * and actions through those pointers. In the JSON, a binding is tied to its action by name, so
 * renaming an action means changing its binding and the lookup here as well.
 */
#include "game/player/player_controls.h"

namespace rr {

namespace {

// The gamepad actions of play: the left stick moves, the west and south face buttons fire.
constexpr const char* kAsset = R"json({
    "name": "PlayerControls",
    "maps": [
        {
            "name": "GamePlay",
            "id": "6f0c2d4e-8b1a-4c3e-9d57-2a7e1b40c9f3",
            "actions": [
                {
                    "name": "Move",
                    "type": "Button",
                    "id": "b3e9a7c1-52d4-4f6a-8e0b-d17c3a95e246",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": ""
                },
                {
                    "name": "AttackA",
                    "type": "Button",
                    "id": "4a8d1f62-e0c7-4b39-a5f1-90c6e2d7b814",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": ""
                },
                {
                    "name": "AttackB",
                    "type": "Button",
                    "id": "e71c5b09-3d2a-4e86-b4f0-5c9a8d16f37e",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": ""
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "9d2f6a3b-c481-4e07-a6d5-3b8e0f7c2a19",
                    "path": "<Gamepad>/leftStick",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2c7e4d90-1b5f-4a3c-8f62-e9a0d3b7c51d",
                    "path": "<Gamepad>/buttonWest",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "AttackA",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "f05a8c3e-7d16-4b92-9e4a-61c2b8f0d7a3",
                    "path": "<Gamepad>/buttonSouth",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "AttackB",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

}  // namespace

// The asset is parsed in the initializer list because the lookups in the body need it. It owns the
// map and actions and is a const member, so it is not replaced and the pointers hold as long as
// this object lives. If a lookup throws, the already built asset is released by its unique_ptr.
PlayerControls::PlayerControls(InputSystem& system)
    : asset(InputActionAsset::fromJson(kAsset, system)) {
  m_GamePlay = &asset->findActionMap("GamePlay");
  // The actions are looked up inside the map, so m_GamePlay must be set first.
  m_GamePlay_Move = &m_GamePlay->findAction("Move");
  m_GamePlay_AttackA = &m_GamePlay->findAction("AttackA");
  m_GamePlay_AttackB = &m_GamePlay->findAction("AttackB");
}

// Returns the string constant itself, which lives as long as the program; the caller must not free
// it.
const char* PlayerControls::assetJson() { return kAsset; }

}  // namespace rr
