// The JSON layers in one include: reader, writer, document model.
#pragma once

#include "game/core/jarray.h"
#include "game/core/jcollection.h"
#include "game/core/jobject.h"
#include "game/core/json_exception.h"
#include "game/core/json_text.h"
#include "game/core/jtoken.h"
#include "game/core/jvalue.h"
