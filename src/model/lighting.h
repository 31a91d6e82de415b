// The keyboard's lighting: the byte layouts (lighting_record.h), the in-memory model
// (lighting_model.h) and the transfers to and from the keyboard (lighting_writer.h).
#pragma once

#include "model/lighting_model.h"
#include "model/lighting_record.h"
#include "model/lighting_writer.h"
