#pragma once

#include "platform/Component.h"

// A front-end component without behaviour.
class VideoPlay : public eng::Component {};
