// The fortune wheel panel, the daily reward calendar, the gameplay spin offer and the rating prompts.
// Objects are named after the component fields that hold them; a button bound to one operation is named
// after it, followed by "Btn", unless a field already names it.
#pragma once

#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

class FortuneWheel;
class RewardTimer;
struct MenuBuild;

// The wheel panel with its prize table (inactive until opened), under `parent`.
FortuneWheel& build_fortune_wheel(MenuBuild& b, stv::SceneObject* parent);

// The reward calendar (its panel inactive until a slot unlocks or it is opened) and the button that opens
// it, under `parent`.
RewardTimer& build_reward_calendar(MenuBuild& b, stv::SceneObject& parent);

// The main menu's wheel panel and reward calendar with the buttons that open them.
void build_main_menu_rewards(stv::Engine& engine, const GameContent& content);

// The gameplay spin countdown with its offer panel, the wheel it offers, and the rating prompt.
// `pause_button` is the HUD element the offer hides besides its own coin display.
void build_gameplay_rewards(stv::Engine& engine, const GameContent& content, stv::SceneObject* pause_button);

// The older rating-prompt holder that lives for the whole process; a second call adds nothing.
void build_rate_us_holder(stv::Engine& engine, const GameContent& content);
