// The JSON layers in one include: reader, writer, document model.
#pragma once

#include "game/foundation/jarray.h"
#include "game/foundation/jcollection.h"
#include "game/foundation/jobject.h"
#include "game/foundation/json_exception.h"
#include "game/foundation/json_text.h"
#include "game/foundation/jtoken.h"
#include "game/foundation/jvalue.h"
