// Marks a traffic vehicle; it carries nothing.
#pragma once

#include "platform/engine/engine.hpp"

class TrafficData : public stv::Component {};
