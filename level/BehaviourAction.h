#pragma once

// Which side a health or contact-damage component is on.
enum class BehaviourAction { player = 0, enemy = 1 };
